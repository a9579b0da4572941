#pragma once
// Walks the scene in draw order (depth first, later siblings on top) and submits pictures,
// texts, particles and erase masks to the render backend, with colour and alpha multiplied
// through canvas groups. Kept objects are drawn after the scene's.
#include <cstdint>
#include <vector>

#include "engine/backend.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Camera;

struct RenderStats {
    uint32_t objects = 0;  ///< objects visited
    uint32_t quads = 0;    ///< pictures and particles submitted
    uint32_t texts = 0;
};

class RenderSystem {
public:
    /// Draws one frame into backend b (begin, scene, immediate-mode GUI, end).
    void draw(RenderBackend& b);
    /// Draws only when the frame would differ from the last one drawn here (or when forced);
    /// false when it was skipped, so a still screen costs no drawing and no presenting.
    bool drawIfChanged(RenderBackend& b, bool force);
    /// Tells backend b every picture the scene holds, shown or not, at the size it will most
    /// likely be drawn (objects popping in from scale 0 count at full size).
    void prepare(RenderBackend& b);
    const RenderStats& stats() const { return stats_; }
    /// One draw call of a frame as the change tracking sees it: a hash and output-pixel bounds.
    struct Item {
        uint64_t hash;
        float x0, y0, x1, y1;
    };
    /// Colour of the letterbox bars.
    Color barColor{0.36f, 0.23f, 0.16f, 1};

    /// Press feedback: the object a finger holds (one that takes touches) is drawn squashed,
    /// and springs back with a small bounce when it is let go or dragged away. Drawing only: the
    /// object's transform and rect, and so the hit test, stay as they are.
    struct PressLook {
        Obj obj;
        float downAt = 0;  ///< real seconds
        float upAt = -1;   ///< real seconds; below 0 while held
    };
    const PressLook& pressLook() const { return press_; }
    /// Horizontal and vertical scale of the press look at real time `now` (1, 1 when none).
    static Vec2 pressScale(const PressLook& p, float now);

private:
    struct Ctx;
    void drawTree(GameObject& g, const Affine2& parent, float alpha, Ctx& ctx);
    void prepareTree(GameObject& g, const Affine2& parent, bool visible, Ctx& ctx);
    void trackPress();
    RenderStats stats_;
    uint64_t lastSignature_ = 0;
    std::vector<Item> items_, lastItems_;  // this frame's draw calls and the last drawn frame's
    PressLook press_;
    Obj lastPressed_;
    Vec2 squash_{1, 1};
};

}  // namespace engine
