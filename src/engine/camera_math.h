#pragma once
// Screen-to-world mapping through "Main Camera" (or the reference view when there is none).
#include "engine/math.h"

namespace engine {

/// Screen pixel (origin bottom-left) of an output of outW x outH to a world point (x, y).
Vec2 screenToWorld2D(Vec2 screen, int outW, int outH);

}  // namespace engine
