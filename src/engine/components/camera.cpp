#include "engine/components/camera.h"

#include "engine/camera_math.h"
#include "engine/engine.h"

namespace engine {

void Camera::describe(Describe<Camera>& d) {
    d.field("orthoSize", &Camera::orthoSize).field("background", &Camera::background);
}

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

Vec2 Camera::worldToScreen(Vec3 world) const {
    Engine& e = Engine::current();
    const Viewport v = viewport(static_cast<float>(e.outputWidth()), static_cast<float>(e.outputHeight()));
    const float ppu = v.h / (2 * orthoSize);
    const Vec3 cam = go().position();
    return {v.x + v.w * 0.5f + (world.x - cam.x) * ppu, v.y + v.h * 0.5f + (world.y - cam.y) * ppu};
}

Camera* Camera::main() {
    World& w = World::current();
    if (Obj o = w.find("Main Camera"))
        if (auto* c = o->getComponent<Camera>()) return c;
    return w.findComponent<Camera>();
}

Vec2 screenToWorld2D(Vec2 screen, int outW, int outH) {
    if (Camera* c = Camera::main()) return c->screenToWorld(screen, 100).xy();
    Camera ref;  // the reference view at the origin
    const Viewport v = ref.viewport(static_cast<float>(outW), static_cast<float>(outH));
    const float ppu = v.h / (2 * ref.orthoSize);
    return {(screen.x - v.x - v.w * 0.5f) / ppu, (screen.y - v.y - v.h * 0.5f) / ppu};
}

}  // namespace engine
