/*
 * Turns queued pointer events into hits on scene objects and calls to their handlers. process
 * drains the queue, holds back touches from before a scene change and passes the rest to down,
 * move and up. A press finds its object by raycast, then climbs the parents to find who takes the
 * drag, the click and the pointer-down; these handles are kept until release or cancel. Starting a
 * drag gives up the click, so a touch ends as one or the other.
 */
#include "engine/input.h"

#include "engine/camera_math.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/world.h"

namespace engine {

std::vector<PointerEvent> Input::takeQueue() {
    std::vector<PointerEvent> q;
    // The swap leaves queue_ empty, so events queued while handlers run wait for the next call.
    q.swap(queue_);
    return q;
}

void Input::beginFrame() {
    // The pending flag moves into backDown_ and is cleared, so a back press reads as down for one
    // frame only.
    backDown_ = backPending_;
    backPending_ = false;
    guiClicks_.clear();
}

// ---- hit testing -------------------------------------------------------------------------------

bool EventSystem::groupsAllowRaycast(const GameObject& g) {
    // The nearest groups decide first: one that blocks ends the walk with false, and one that
    // ignores its parents ends it with true, so blocks higher up no longer count.
    // groupsInteractable works the same way on its own flag.
    for (const GameObject* x = &g; x; x = x->parent().get()) {
        for (auto& c : x->components())
            if (c->role() == Component::Role::Group && c->enabled()) {
                auto* cg = static_cast<const CanvasGroup*>(c.get());
                if (!cg->blocksRaycasts) return false;
                if (cg->ignoreParentGroups) return true;
            }
    }
    return true;
}

bool EventSystem::groupsInteractable(const GameObject& g) {
    for (const GameObject* x = &g; x; x = x->parent().get()) {
        for (auto& c : x->components())
            if (c->role() == Component::Role::Group && c->enabled()) {
                auto* cg = static_cast<const CanvasGroup*>(c.get());
                if (!cg->interactable) return false;
                if (cg->ignoreParentGroups) return true;
            }
    }
    return true;
}

Obj EventSystem::raycast(Vec2 screen) const {
    Engine& e = Engine::current();
    const Vec2 world = screenToWorld2D(screen, e.outputWidth(), e.outputHeight());
    Obj hit;
    e.world().forEach([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        bool target = false;
        for (auto& c : g.components())
            if (c->role() == Component::Role::Image && c->enabled() && static_cast<Image*>(c.get())->raycastTarget)
                target = true;
        if (!target) return;
        // Flattened to nothing (scale 0, as at the start of a pop-in): nothing to touch.
        const Affine2 m = g.worldMatrix();
        if (!m.invertible()) return;
        // In local space the rect is centred on the origin: a size of 100 x 60 accepts x from -50
        // to 50 and y from -30 to 30, edges included, whatever the rotation.
        const Vec2 local = m.inverse().apply(world);
        const Vec2 half = g.size() * 0.5f;
        if (local.x < -half.x || local.x > half.x || local.y < -half.y || local.y > half.y) return;
        if (!groupsAllowRaycast(g)) return;
        hit = g.self();  // later in draw order is on top
    });
    return hit;
}

// Answers without a pointer position whether touching this object could have an effect. It does
// not consider what may lie on top of it.
bool EventSystem::takesTouches(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    bool target = false;
    for (auto& c : g.components())
        if (c->role() == Component::Role::Image && c->enabled() && static_cast<Image*>(c.get())->raycastTarget)
            target = true;
    if (!target || !groupsAllowRaycast(g)) return false;
    // The hit test's rules: a rect shrunk to nothing cannot be hit, ...
    if (g.size().x <= 0 || g.size().y <= 0 || !g.worldMatrix().invertible()) return false;
    // ... and something must answer: a drag where input is on, a pointer or click binding, or a
    // button that can be clicked.
    for (const GameObject* x = &g; x; x = x->parent().get()) {
        if ((x->hasBinding(EventKind::BeginDrag) || x->hasBinding(EventKind::Drag)) && groupsInteractable(*x))
            return true;
        // These bindings count even where a group switched input off, because down and up fire
        // them without that test.
        for (EventKind k : {EventKind::PointerDown, EventKind::PointerUp, EventKind::Click})
            if (x->hasBinding(k)) return true;
        if (auto* b = x->getComponent<Button>(); b && b->enabled() && b->interactable && groupsInteractable(*x))
            return true;
    }
    return false;
}

Obj EventSystem::handlerFor(Obj hit, EventKind k) const {
    for (GameObject* g = hit.get(); g; g = g->parent().get())
        if (g->hasBinding(k)) return g->self();
    return {};
}

Obj EventSystem::dragHandlerFor(Obj hit) const {
    // BeginDrag is searched up to the root before Drag is tried, so a distant BeginDrag binding
    // wins over a nearer Drag one.
    Obj d = handlerFor(hit, EventKind::BeginDrag);
    if (!d) d = handlerFor(hit, EventKind::Drag);
    // As for buttons: a group that switched input off takes no drags, even when the picture that
    // was hit sits in a group of its own that ignores its parents.
    if (GameObject* g = d.get(); g && !groupsInteractable(*g)) return {};
    return d;
}

Obj EventSystem::clickTarget(Obj hit) const {
    for (GameObject* g = hit.get(); g; g = g->parent().get()) {
        // A disabled Button still takes the click here, and up then refuses to run it, so the
        // click does not pass to a parent instead.
        if (g->hasBinding(EventKind::Click) || g->getComponent<Button>()) return g->self();
    }
    return {};
}

void EventSystem::fire(GameObject& g, EventKind k) { fire(g, k, Arg()); }

void EventSystem::fire(GameObject& g, EventKind k, const Arg& value) {
    World& w = World::current();
    // Copy: a handler may change the bindings (clones, loads).
    const std::vector<EventBinding> bindings = g.bindings();
    for (const EventBinding& b : bindings) {
        if (b.kind != k) continue;
        w.sendMessage(b.target, b.handler, b.arg.isNone() ? value : b.arg, b.cls);
    }
}

// ---- dispatch ----------------------------------------------------------------------------------

void EventSystem::down(Vec2 p) {
    pressPos_ = p;
    dragging_ = false;
    press_ = raycast(p);
    pressedNow_ = press_;
    pressBegan_ = true;
    drag_ = dragHandlerFor(press_);
    click_ = clickTarget(press_);
    if (GameObject* c = click_.get())
        if (auto* b = c->getComponent<Button>()) b->pressed = true;
    downObj_ = handlerFor(press_, EventKind::PointerDown);
    // Fired once the press state is complete, so a handler that calls cancel() is not overwritten
    // afterwards.
    if (GameObject* d = downObj_.get()) fire(*d, EventKind::PointerDown);
}

void EventSystem::move(Vec2 p) {
    if (!press_.isNullHandle() || drag_) {
        // The distance is measured from the press point, so slow small moves add up: with a
        // threshold of 10, an offset of (6, 8) starts the drag.
        if (!dragging_ && drag_ && (p - pressPos_).length() >= dragThreshold) {
            dragging_ = true;
            if (GameObject* c = click_.get())
                if (auto* b = c->getComponent<Button>()) b->pressed = false;
            click_ = Obj();
            if (GameObject* d = drag_.get()) fire(*d, EventKind::BeginDrag);
        }
        // The move that starts the drag fires Drag as well; the handle is resolved again because
        // the BeginDrag handler may have destroyed the object.
        if (dragging_)
            if (GameObject* d = drag_.get()) fire(*d, EventKind::Drag);
    }
}

void EventSystem::up(Vec2 p) {
    // The object that took the pointer-down gets the pointer-up wherever the release happens;
    // without one, the search climbs from the pressed object.
    if (GameObject* d = downObj_.get()) {
        if (d->hasBinding(EventKind::PointerUp)) fire(*d, EventKind::PointerUp);
    } else if (Obj u = handlerFor(press_, EventKind::PointerUp)) {
        fire(*u, EventKind::PointerUp);
    }
    if (dragging_) {
        if (GameObject* d = drag_.get()) fire(*d, EventKind::EndDrag);
    } else if (GameObject* c = click_.get()) {
        // A click needs the release over the same object.
        if (clickTarget(raycast(p)) == click_) {
            if (c->hasBinding(EventKind::Click)) fire(*c, EventKind::Click);
            // The Click handler may have destroyed the object, so the handle is resolved again
            // before its button is used.
            if (GameObject* still = click_.get())
                if (auto* b = still->getComponent<Button>()) {
                    b->pressed = false;
                    if (b->interactable && b->enabled() && groupsInteractable(*still)) b->click();
                }
        }
    }
    if (GameObject* c = click_.get())
        if (auto* b = c->getComponent<Button>()) b->pressed = false;
    press_ = drag_ = click_ = downObj_ = Obj();
    dragging_ = false;
}

// Drops the touch without firing EndDrag, PointerUp or Click; with the handles null, later moves
// and the release find nothing to act on.
void EventSystem::cancel() {
    if (GameObject* c = click_.get())
        if (auto* b = c->getComponent<Button>()) b->pressed = false;
    press_ = drag_ = click_ = downObj_ = Obj();
    dragging_ = false;
}

void EventSystem::process(Input& input) {
    pressedNow_ = Obj();
    pressBegan_ = false;
    for (const PointerEvent& e : input.takeQueue()) {
        // A touch that began before the latest scene change belongs to the scene that is gone:
        // none of its events reach the new one (fast taps during a load must not go on to the
        // next screen). The pointer position still follows.
        if (e.type == PointerEvent::Down) input.touchEpoch_ = e.epoch;
        // Both the event and the Down that began its touch must match the current epoch. At epoch
        // 3, an Up stamped 3 is still stale when its Down was stamped 2.
        const bool stale = e.epoch != input.epoch_ || input.touchEpoch_ != input.epoch_;
        if (stale) {
            input.setPointer(e.screen, e.type == PointerEvent::Up ? false : input.held_);
            if (e.type == PointerEvent::Up) input.touchEpoch_ = -1;
            continue;
        }
        switch (e.type) {
            case PointerEvent::Down:
                input.setPointer(e.screen, true);
                input.guiDown_ = e.screen;
                // A shielded press is kept from scene objects only; guiDown_ is already stored, so
                // the release still records a GUI click.
                if (!input.shielded(e.screen)) down(e.screen);
                break;
            case PointerEvent::Move:
                input.setPointer(e.screen, input.held_);
                move(e.screen);
                break;
            case PointerEvent::Up:
                input.setPointer(e.screen, false);
                if (input.guiDown_) input.guiClicks_.push_back({*input.guiDown_, e.screen});
                input.guiDown_.reset();
                input.touchEpoch_ = -1;
                up(e.screen);
                break;
        }
    }
}

}  // namespace engine
