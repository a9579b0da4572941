#pragma once
// The orthographic camera "Main Camera": world units, y up; the reference screen is 1920x1080
// with 100 pixels per unit (orthoSize 5.4). Other window sizes letterbox.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

/// Where the 16:9 view sits inside the output, in output pixels (origin bottom-left).
struct Viewport {
    float x = 0, y = 0, w = 1920, h = 1080;
};

class Camera : public Component {
    MEADOW_COMPONENT(Camera)
public:
    float orthoSize = 5.4f;  ///< half the view height, world units
    float aspect = 16.0f / 9.0f;
    Color background{0.56f, 0.83f, 1.0f, 1};

    /// The view inside an output of w x h pixels.
    Viewport viewport(float outW, float outH) const;
    /// Screen pixel (origin bottom-left) to world point `depth` units in front of the camera.
    Vec3 screenToWorld(Vec2 screen, float depth) const;
    /// World point to screen pixel (origin bottom-left).
    Vec2 worldToScreen(Vec3 world) const;
    /// Output pixels per world unit.
    float pixelsPerUnit() const;

    /// The camera named "Main Camera" (or the first active one), or nullptr.
    static Camera* main();
    static void describe(Describe<Camera>& d);
};

}  // namespace engine
