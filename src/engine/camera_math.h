#pragma once
// Screen-to-world mapping through "Main Camera" (or the reference view when there is none).
#include "engine/math.h"

namespace engine {

class GameObject;

/// A rectangle on the reference screen: reference pixels (1920x1080), origin bottom-left.
struct ReferenceRect {
    float x = 0, y = 0, w = 0, h = 0;
};

/// Screen pixel (origin bottom-left) of an output of outW x outH to a world point (x, y).
Vec2 screenToWorld2D(Vec2 screen, int outW, int outH);

/// Bounding box of g's rect as "Main Camera" shows it, in reference pixels (any output size).
ReferenceRect referenceRect(const GameObject& g);

}  // namespace engine
