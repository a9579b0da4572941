/*
 * Switches between the clean-up and the orchard by one stored flag, at start and again whenever
 * ShowStage is called.
 */
#include "game/crops/manager.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;

void Manager::describe(Describe<Manager>& d) {
    d.field("Cleaning", &Manager::Cleaning).field("FruitPlant", &Manager::FruitPlant).handler("ShowStage", &Manager::ShowStage);
}

void Manager::start() {
    TopPanel::showWallet();
    ShowStage();
}

void Manager::ShowStage() {
    // Any value other than 1 keeps the clean-up on screen.
    const bool cleaned = store().getInt("CleanProcess") == 1;
    Cleaning->setActive(!cleaned);
    FruitPlant->setActive(cleaned);
}

}  // namespace game
