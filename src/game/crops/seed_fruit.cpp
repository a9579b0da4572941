/*
 * Ties an orchard tree to its controller and builds its rules from LevelName, the one field
 * registered beyond CropPatch's.
 */
#include "game/crops/seed_fruit.h"

#include "game/crops/main_frt_controller.h"

namespace game {

void SeedFruit::describe(engine::Describe<SeedFruit>& d) {
    d.base<CropPatch>().field("LevelName", &SeedFruit::LevelName);
}

CropRules SeedFruit::makeRules() const { return orchardRulesFor(LevelName); }

CropField* SeedFruit::field() const { return MainFrtController::instance.get(); }

}  // namespace game
