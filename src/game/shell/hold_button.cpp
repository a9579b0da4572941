/*
 * Counts real time between Press and Release and raises OnHold once the count reaches holdSeconds.
 * Press starts the count, update advances it and draws the progress through show, and Release or
 * disabling resets it. awake has to record the rest scale before show is first used.
 */
#include "game/shell/hold_button.h"

#include <algorithm>

#include "engine/engine.h"

namespace game {
using namespace engine;

void HoldButton::describe(Describe<HoldButton>& d) {
    d.field("holdSeconds", &HoldButton::holdSeconds)
        .field("Fill", &HoldButton::Fill)
        .state("isHeld", &HoldButton::isHeld)
        .state("heldFor", &HoldButton::heldFor)
        .handler("Press", &HoldButton::Press)
        .handler("Release", &HoldButton::Release);
}

bool HoldButton::loadCustom(std::string_view key, const yaml::Node& value, SceneLoadContext& ctx) {
    if (key != "OnHold") return false;
    OnHold.load(value, ctx, gameObject());
    return true;
}

void HoldButton::copyCustom(const Component& from, const CloneMap& map) {
    OnHold.copyFrom(static_cast<const HoldButton&>(from).OnHold, map);
}

void HoldButton::awake() {
    restScale_ = go().localScale();
}

void HoldButton::onDisable() {
    // A popup closed under the finger must not finish the hold later.
    isHeld = false;
    heldFor = 0;
    if (gameObject()) show(0);
}

void HoldButton::show(float progress) {
    if (Image* f = Fill.get()) f->fillAmount = progress;
    // Scaled from the recorded rest size, not the current one, so frames do not compound: progress
    // 0.5 gives 1.06 times rest.
    const float s = 1.0f + 0.12f * progress;
    go().setLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
}

void HoldButton::Press() {
    isHeld = true;
    heldFor = 0;
    show(0);
}

void HoldButton::Release() {
    isHeld = false;
    heldFor = 0;
    show(0);
}

void HoldButton::update() {
    if (!isHeld) return;
    heldFor += time().unscaledDeltaTime;
    if (heldFor < holdSeconds) {
        show(std::clamp(heldFor / holdSeconds, 0.0f, 1.0f));
        return;
    }
    // Cleared before the event is raised, so a listener that presses or disables this button finds
    // it at rest.
    isHeld = false;
    heldFor = 0;
    show(0);
    OnHold.raise();
}

}  // namespace game
