#include "game/shell/exit_panel.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;

void ExitPanel::describe(Describe<ExitPanel>& d) {
    d.field("Panel", &ExitPanel::Panel)
        .field("BlockPanel", &ExitPanel::BlockPanel)
        .state("isPanelIn", &ExitPanel::isPanelIn)
        .handler("PanelIn", &ExitPanel::PanelIn)
        .handler("ClosePanel", &ExitPanel::ClosePanel)
        .handler("ExitApplication", &ExitPanel::ExitApplication);
}

void ExitPanel::awake() {
    world().keepAcrossLoads(gameObject());
    if (world().findAllWithTag("GameController").size() >= 2) world().destroy(gameObject());
}

void ExitPanel::update() {
    // A copy that removed itself lives until the end of the frame; only the first one answers.
    if (go().isBeingDestroyed()) return;
    if (input().backKeyDown() && !isPanelIn) {
        isPanelIn = true;
        PanelIn();
    }
}

void ExitPanel::PanelIn() {
    BlockPanel->setActive(true);
    ExtensionMethods::Play(Panel, "movein", true);
}

void ExitPanel::ClosePanel() {
    isPanelIn = false;
    BlockPanel->setActive(false);
    ExtensionMethods::Play(Panel, "moveout", true);
}

void ExitPanel::ExitApplication() {
    log::info("the player left the game from the exit panel");
    Engine::current().requestQuit();
}

}  // namespace game
