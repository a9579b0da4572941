/*
 * Opens a panel on the back key and quits the game once the leave button has been held long
 * enough. LeaveDown and LeaveUp only set timers, and update() advances them in real time, fills
 * the ring and asks for the quit. Panel and BlockPanel must be wired, whereas LeaveRing may be
 * missing.
 */
#include "game/shell/exit_panel.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/shell/audio_control.h"
#include "engine/log.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;

void ExitPanel::describe(Describe<ExitPanel>& d) {
    d.field("Panel", &ExitPanel::Panel)
        .field("BlockPanel", &ExitPanel::BlockPanel)
        .field("LeaveRing", &ExitPanel::LeaveRing)
        .field("HoldSeconds", &ExitPanel::HoldSeconds)
        .state("isPanelIn", &ExitPanel::isPanelIn)
        .state("LeaveHeld", &ExitPanel::LeaveHeld)
        .handler("PanelIn", &ExitPanel::PanelIn)
        .handler("ClosePanel", &ExitPanel::ClosePanel)
        .handler("ExitApplication", &ExitPanel::ExitApplication)
        .handler("LeaveDown", &ExitPanel::LeaveDown)
        .handler("LeaveUp", &ExitPanel::LeaveUp);
}

void ExitPanel::awake() {
    world().keepAcrossLoads(gameObject());
    if (world().findAllWithTag("GameController").size() >= 2) world().destroy(gameObject());
}

void ExitPanel::update() {
    // A copy that removed itself lives until the end of the frame; only the first one answers.
    if (go().isBeingDestroyed()) return;
    if (input().backKeyDown() && !isPanelIn) {
        // Stays set until ClosePanel, so further presses of the back key don't restart the
        // animation.
        isPanelIn = true;
        PanelIn();
    }
    // Runs down the time left after a release and hides the ring once, on the frame that reaches
    // zero.
    if (ringLinger_ > 0 && (ringLinger_ -= time().unscaledDeltaTime) <= 0 && LeaveRing) LeaveRing->setActive(false);
    if (LeaveHeld < 0) return;
    LeaveHeld += time().unscaledDeltaTime;
    showRing(LeaveHeld / HoldSeconds);
    if (LeaveHeld >= HoldSeconds) {
        // Reset first, so one hold asks for only one quit.
        LeaveHeld = -1;
        ExitApplication();
    }
}

void ExitPanel::LeaveDown() {
    AudioControl::click();
    LeaveHeld = 0;
    // A new press cancels the countdown of an earlier tap, which would otherwise hide the ring in
    // mid-hold.
    ringLinger_ = 0;
    showRing(0);
}

void ExitPanel::LeaveUp() {
    // The hold has already ended, by quitting or by ClosePanel, so no linger starts.
    if (LeaveHeld < 0) return;
    LeaveHeld = -1;
    ringLinger_ = 0.6f;  // long enough to be seen after a quick tap
}

void ExitPanel::showRing(float fraction) {
    GameObject* ring = LeaveRing.get();
    if (!ring) return;
    ring->setActive(true);
    if (ring->childCount() < 2) return;
    GameObject& segments = *ring->child(1);
    const size_t n = segments.childCount();
    // Rounds to the nearest segment: with 10 segments, 0.5 of 1.5 seconds gives 3.33 + 0.5, so 3
    // light up. The clamp covers the last frame, which can overshoot HoldSeconds.
    const size_t lit = static_cast<size_t>(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(n) + 0.5f);
    for (size_t i = 0; i < n; ++i) segments.child(i)->setActive(i < lit);
}

void ExitPanel::PanelIn() {
    BlockPanel->setActive(true);
    ExtensionMethods::Play(Panel, "movein", true);
}

void ExitPanel::ClosePanel() {
    isPanelIn = false;
    LeaveHeld = -1;
    if (LeaveRing) LeaveRing->setActive(false);
    BlockPanel->setActive(false);
    ExtensionMethods::Play(Panel, "moveout", true);
}

void ExitPanel::ExitApplication() {
    log::info("the player left the game from the exit panel");
    Engine::current().requestQuit();
}

}  // namespace game
