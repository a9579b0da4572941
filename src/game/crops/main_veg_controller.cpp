/*
 * Defines the vegetable field's shared instance handle and adds ValCheck to CropField's
 * description.
 */
#include "game/crops/main_veg_controller.h"

namespace game {

engine::Ref<MainVegController> MainVegController::instance;

void MainVegController::describe(engine::Describe<MainVegController>& d) {
    d.base<CropField>().state("ValCheck", &MainVegController::ValCheck);
}

}  // namespace game
