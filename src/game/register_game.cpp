#include "game/register_game.h"

#include "engine/reflect.h"

namespace game {

void registerGameComponents() {}

}  // namespace game
