/*
 * Converts between output pixels, world units and the fixed reference screen for an orthographic
 * view. The camera first fits its aspect into the output, and the height of that fitted view gives
 * the pixels per unit used in both directions. The free functions go through Camera::main and fall
 * back to a default camera at the origin when the scene has none.
 */
#include "engine/components/camera.h"

#include "engine/camera_math.h"
#include "engine/engine.h"

#include <algorithm>

namespace engine {

void Camera::describe(Describe<Camera>& d) {
    d.field("orthoSize", &Camera::orthoSize).field("background", &Camera::background);
}

// Fits the largest view of the camera's aspect and centres it. An output of 1600x1200 is narrower
// than 16:9, so the view is 1600x900 with bars of 150 pixels above and below.
Viewport Camera::viewport(float outW, float outH) const {
    Viewport v;
    if (outW / outH > aspect) {
        v.h = outH;
        v.w = outH * aspect;
    } else {
        v.w = outW;
        v.h = outW / aspect;
    }
    v.x = (outW - v.w) * 0.5f;
    v.y = (outH - v.h) * 0.5f;
    return v;
}

float Camera::pixelsPerUnit() const {
    Engine& e = Engine::current();
    return viewport(static_cast<float>(e.outputWidth()), static_cast<float>(e.outputHeight())).h / (2 * orthoSize);
}

Vec3 Camera::screenToWorld(Vec2 screen, float depth) const {
    Engine& e = Engine::current();
    const Viewport v = viewport(static_cast<float>(e.outputWidth()), static_cast<float>(e.outputHeight()));
    const float ppu = v.h / (2 * orthoSize);
    const Vec3 cam = go().position();
    return {cam.x + (screen.x - v.x - v.w * 0.5f) / ppu, cam.y + (screen.y - v.y - v.h * 0.5f) / ppu, cam.z + depth};
}

// Inverse of screenToWorld for x and y; the world z has no effect, as the view has no perspective.
Vec2 Camera::worldToScreen(Vec3 world) const {
    Engine& e = Engine::current();
    const Viewport v = viewport(static_cast<float>(e.outputWidth()), static_cast<float>(e.outputHeight()));
    const float ppu = v.h / (2 * orthoSize);
    const Vec3 cam = go().position();
    return {v.x + v.w * 0.5f + (world.x - cam.x) * ppu, v.y + v.h * 0.5f + (world.y - cam.y) * ppu};
}

Camera* Camera::main() {
    World& w = World::current();
    // Asked several times per frame; the walk over the tree runs again only after the tree changed.
    World::KeptFind& kept = w.mainCameraFind();
    // A failed search is kept too, so a scene without a camera is not walked on each call. The
    // kept pointer is reused only while the tree version stays the same.
    if (kept.version != w.treeVersion()) {
        Camera* found = nullptr;
        if (Obj o = w.find("Main Camera")) found = o->getComponent<Camera>();
        if (!found) found = w.findComponent<Camera>();
        kept = {w.treeVersion(), found};
    }
    return static_cast<Camera*>(kept.found);
}

Vec2 screenToWorld2D(Vec2 screen, int outW, int outH) {
    // With a camera the engine's own output size is used, and outW and outH matter only for the
    // fallback. The depth affects z alone, which is dropped here.
    if (Camera* c = Camera::main()) return c->screenToWorld(screen, 100).xy();
    Camera ref;  // the reference view at the origin
    const Viewport v = ref.viewport(static_cast<float>(outW), static_cast<float>(outH));
    const float ppu = v.h / (2 * ref.orthoSize);
    return {(screen.x - v.x - v.w * 0.5f) / ppu, (screen.y - v.y - v.h * 0.5f) / ppu};
}

ReferenceRect referenceRect(const GameObject& g) {
    Camera ref;  // the reference view at the origin when the scene has no camera
    Camera* c = Camera::main();
    // 540 is half the reference height, so an orthoSize of 5.4 gives 100 pixels per unit.
    const float ppu = 540.0f / (c ? c->orthoSize : ref.orthoSize);
    const Vec2 cam = c ? c->go().position().xy() : Vec2{};
    const Affine2 m = g.worldMatrix();
    const Vec2 half = g.size() * 0.5f;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are transformed because a rotated rect can have its extremes at any of
    // them.
    for (const Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}}) {
        const Vec2 p = m.apply(corner);
        const float sx = 960.0f + (p.x - cam.x) * ppu, sy = 540.0f + (p.y - cam.y) * ppu;
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
