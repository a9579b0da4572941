#pragma once
// Small scene chores that several mini-games share.
#include <cstddef>

#include "engine/assets.h"
#include "engine/handle.h"

namespace game {

/// Emits count particles from the particle system on holder's child childIndex, when both exist.
void emitFromChild(engine::Obj holder, size_t childIndex, int count);
/// Shows s on obj's image at the picture's natural size (pictures of one object may differ in size).
void showPictureAtNaturalSize(engine::Obj obj, engine::Sprite s);

}  // namespace game
