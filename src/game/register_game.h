#pragma once
// Makes the game's component classes known to scene files by name.

namespace game {

void registerGameComponents();

}  // namespace game
