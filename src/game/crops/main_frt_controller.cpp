/*
 * Gives the shared crop machine its orchard rules, picked by LevelName, and makes the inherited
 * fields part of this component's description.
 */
#include "game/crops/main_frt_controller.h"

#include "engine/log.h"

namespace game {

engine::Ref<MainFrtController> MainFrtController::instance;

void MainFrtController::describe(engine::Describe<MainFrtController>& d) {
    d.base<CropField>().field("LevelName", &MainFrtController::LevelName);
}

CropRules MainFrtController::makeRules() const { return orchardRulesFor(LevelName); }

CropRules orchardRulesFor(const std::string& levelName) {
    // A name such as "Pear" is passed on unchanged.
    if (!levelName.empty()) return CropRules::orchard(levelName);
    engine::log::info("orchard without a LevelName: using \"Orchard\"");
    return CropRules::orchard("Orchard");
}

}  // namespace game
