/*
 * Copies the source image's sprite to its own Image when enabled and on each update, so later
 * changes follow.
 */
#include "game/animals/sprite_mirror.h"

#include "engine/game_object.h"

namespace game {

void SpriteMirror::copy() {
    engine::Image* src = Source.get();
    if (!src) return;
    if (auto* own = go().getComponent<engine::Image>()) own->sprite = src->sprite;
}

}  // namespace game
