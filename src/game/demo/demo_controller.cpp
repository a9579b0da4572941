/*
 * Runs a drag-and-drop loop: start records the ball's home and the saved score, the drag handlers
 * move the ball, and OnEndDrag either slides it home or scores, hides it and schedules Respawn.
 * Respawn glides it from Spawn to home_, ready for the next drag. Alongside, wobble squashes the
 * basket at intervals when no tween holds it.
 */
#include "game/demo/demo_controller.h"

#include "engine/components/camera.h"
#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"

namespace game {
using namespace engine;

void DemoController::describe(Describe<DemoController>& d) {
    d.field("Ball", &DemoController::Ball)
        .field("Basket", &DemoController::Basket)
        .field("Spawn", &DemoController::Spawn)
        .field("ScoreText", &DemoController::ScoreText)
        .field("Stars", &DemoController::Stars)
        .field("DropDistance", &DemoController::DropDistance)
        .state("Score", &DemoController::Score)
        .handler("OnBeginDrag", &DemoController::OnBeginDrag)
        .handler("OnDrag", &DemoController::OnDrag)
        .handler("OnEndDrag", &DemoController::OnEndDrag)
        .handler("Respawn", &DemoController::Respawn)
        .handler("OnBasketPopped", &DemoController::OnBasketPopped);
}

void DemoController::start() {
    // Taken before any drag, since misses and respawns both tween back to this place.
    home_ = Ball->position();
    Score = store().getInt("DemoScore");
    if (auto* t = ScoreText->getComponent<Text>()) t->setText(std::to_string(Score));
    startRoutine(wobble());
}

// A slide home or respawn glide may still be moving the ball; left running, it would pull against
// the pointer.
void DemoController::OnBeginDrag(Obj ball) { tweens().stopAll(ball); }

void DemoController::OnDrag() {
    if (Camera* cam = Camera::main()) {
        const Vec3 p = cam->screenToWorld(input().pointer(), 100);
        // Only x and y follow the pointer; the ball keeps its own depth.
        Ball->setPosition({p.x, p.y, Ball->position().z});
    }
}

void DemoController::OnEndDrag() {
    const Vec2 d = Ball->position().xy() - Basket->position().xy();
    // A distance equal to DropDistance still counts as a hit: with 1.5, 1.5 scores and 1.6 slides
    // back.
    if (d.length() > DropDistance) {
        // Missed: slide back home.
        TweenRequest back{Ball, TweenKind::Move, home_};
        back.duration = 0.3f;
        tweens().start(back);
        return;
    }
    ++Score;
    store().setInt("DemoScore", Score);
    if (auto* t = ScoreText->getComponent<Text>()) t->setText(std::to_string(Score));
    if (GameObject* s = Stars.get())
        if (auto* ps = s->getComponent<ParticleSystem>()) ps->emit(25);
    Ball->setActive(false);
    // Shrunk first so the spring has something to grow from, 0.7 to 1.
    Basket->setLocalScale({0.7f, 0.7f, 1});
    TweenRequest pop{Basket, TweenKind::Scale, {1, 1, 1}};
    pop.duration = 0.6f;
    pop.ease = Ease::Spring;
    pop.onComplete = "OnBasketPopped";
    pop.completeTarget = gameObject();
    tweens().start(pop);
    invoke("Respawn", 1.0f);
}

void DemoController::OnBasketPopped() {}

void DemoController::Respawn() {
    Ball->setPosition(Spawn->position());
    Ball->setActive(true);
    TweenRequest in{Ball, TweenKind::Move, home_};
    in.duration = 0.5f;
    tweens().start(in);
}

Routine DemoController::wobble() {
    // A gentle idle wobble of the basket, to show a routine waiting on game time.
    for (;;) {
        co_await seconds(2.0f);
        // Skipped while the scoring pop runs, so the squash does not overwrite the scale being
        // tweened.
        if (!tweens().isTweening(Basket)) {
            Basket->setLocalScale({1.06f, 0.94f, 1});
            TweenRequest r{Basket, TweenKind::Scale, {1, 1, 1}};
            r.duration = 0.4f;
            r.ease = Ease::Spring;
            tweens().start(r);
        }
    }
}

}  // namespace game
