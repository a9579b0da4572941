#include "game/register_game.h"

#include "engine/reflect.h"
#include "game/demo/demo_controller.h"

namespace game {

void registerGameComponents() {
    using engine::ClassRegistry;
    ClassRegistry::add(DemoController::staticClass());
}

}  // namespace game
