#include "game/shell/touch_sound.h"

#include <cmath>

#include "engine/camera_math.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "game/shell/audio_control.h"

namespace game {
using namespace engine;

void TouchSound::describe(Describe<TouchSound>& d) {
    d.field("Clip", &TouchSound::Clip).field("WhenShown", &TouchSound::WhenShown);
}

bool TouchSound::touchedNow() const {
    const EventSystem& ev = Engine::current().events();
    if (!ev.pressBeganThisFrame()) return false;
    const Obj self = gameObject();
    const Obj hit = ev.pressedThisFrame();
    if (hit && (hit == self || hit->isChildOf(self))) return true;
    // An animal that takes no drag right now still answers a finger on it, unless the touch
    // went to something that acts on it.
    if (hit && EventSystem::takesTouches(*hit)) return false;
    const Engine& e = Engine::current();
    const Vec2 p = screenToWorld2D(ev.pressPosition(), e.outputWidth(), e.outputHeight());
    const Vec2 local = go().worldMatrix().inverse().apply(p);
    const Vec2 half = go().size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

void TouchSound::onDisable() {
    // Watching itself: it is out of view now, so its next showing plays again.
    if (WhenShown == gameObject()) wasShown_ = false;
}

void TouchSound::update() {
    if (touchedNow()) AudioControl::playClip(Clip);
    if (!WhenShown) return;
    const bool shown = WhenShown->activeInHierarchy();
    if (shown && !wasShown_) AudioControl::playClip(Clip);
    wasShown_ = shown;
}

}  // namespace game
