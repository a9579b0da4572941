/*
 * Binds the vegetable patch to the field controller's current instance.
 */
#include "game/crops/seed.h"

#include "game/crops/main_veg_controller.h"

namespace game {

CropField* Seed::field() const { return MainVegController::instance.get(); }

}  // namespace game
