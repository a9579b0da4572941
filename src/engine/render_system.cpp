/*
 * Turns the object tree, the particles and the Gui commands into backend draw calls, and skips
 * work when the picture stays the same. drawIfChanged first runs draw against a backend that only
 * hashes, compares the hashes with those of the last drawn frame, then runs draw on the real
 * backend for the whole screen or once per changed rect. One frame may therefore go through draw
 * several times, so draw has to give the same calls each time. prepare walks the same tree
 * separately and tells the backend how large each sprite will appear.
 */
#include "engine/render_system.h"

#include <cmath>

#include "engine/components/camera.h"
#include "engine/components/erase_mask.h"
#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct RenderSystem::Ctx {
    RenderBackend* b;
    // World to output pixels (top-left origin): x' = sx*x + ox, y' = -sy*y + oy.
    float ppu, ox, oy;
    // World y points up and output y down, hence the minus. With ppu 100, ox 400 and oy 300, world
    // (1, 2) lands on pixel (500, 100).
    Vec2 toScreen(Vec2 w) const { return {w.x * ppu + ox, oy - w.y * ppu}; }
};

// Gives the scale of a pressed object at time now. A negative upAt means it is still held.
Vec2 RenderSystem::pressScale(const PressLook& p, float now) {
    if (!p.obj) return {1, 1};
    float k;  // 1 = fully squashed
    // The squash grows over 0.08 seconds and then holds: 0.04 seconds after the press k is 0.5 and
    // the scale is (1.035, 0.955).
    if (p.upAt < 0) {
        k = std::min(1.0f, (now - p.downAt) / 0.08f);
    } else {
        const float t = now - p.upAt;
        // By 0.4 seconds the decay is down to about 0.018, so the jump back to exactly 1 cannot be
        // seen. From then on drawTree skips the extra matrix.
        if (t > 0.4f) return {1, 1};
        // Springs back through the rest shape and settles.
        k = std::exp(-t * 10.0f) * std::cos(t * 28.0f);
    }
    return {1 + 0.07f * k, 1 - 0.09f * k};
}

// Runs at the start of each draw, so also for the repeated draws of one frame. The repeats see the
// same held object as lastPressed_ and leave the press state alone.
void RenderSystem::trackPress() {
    const EventSystem& ev = Engine::current().events();
    const float now = Engine::current().time().unscaledTime;
    // A drag counts as no press, so an object that starts being dragged springs back at once.
    const Obj held = ev.dragging() ? Obj() : ev.pressed();
    if (held != lastPressed_) {
        if (press_.obj && press_.upAt < 0) press_.upAt = now;
        // Only an object that takes touches replaces press_. A press elsewhere leaves the previous
        // object to finish its spring.
        if (GameObject* g = held.get(); g && EventSystem::takesTouches(*g)) press_ = {held, now, -1};
        lastPressed_ = held;
    }
    squash_ = pressScale(press_, now);
}

namespace {

// Stands in for the real backend and only describes what a frame would draw: a hash of the
// whole frame, and one hash with the output-pixel bounds per draw call.
class SignatureBackend final : public RenderBackend {
public:
    // Clears the caller's list and refills it with one item per draw call, in call order. Both
    // references must outlive this object.
    SignatureBackend(RenderBackend& real, std::vector<RenderSystem::Item>& items) : real_(real), items_(items) {
        items_.clear();
    }
    uint64_t hash = 1469598103934665603ull;
    int width() const override { return real_.width(); }
    int height() const override { return real_.height(); }
    // The clear covers the whole output, so a changed clear colour marks the full screen as
    // changed.
    void begin(Color c) override {
        start();
        mix(c);
        finish(0, 0, static_cast<float>(width()), static_cast<float>(height()));
    }
    void drawQuad(const QuadDraw& q) override {
        start();
        quad(q);
        finishQuad(q);
    }
    void fillRect(float x, float y, float w, float h, Color c) override {
        start();
        mix(x), mix(y), mix(w), mix(h), mix(c);
        finish(x, y, x + w, y + h);
    }
    void drawText(const TextDraw& t) override {
        start();
        bytes(t.text.data(), t.text.size());
        mix(t.center), mix(t.box), mix(t.rotation), mix(t.pixelSize), mix(t.color), mix(t.outline);
        // Packs both settings into one number: align 1 in bold gives 9.
        mix(static_cast<float>(t.align + (t.bold ? 8 : 0)));
        // A text may run past its rect: bound it generously, in every rotation.
        const float w = std::max(t.box.x, t.pixelSize * static_cast<float>(t.text.size()));
        const float h = std::max(t.box.y, t.pixelSize * 2);
        // Half the diagonal covers the box at every angle. Ten characters at 20 pixels in a 100 by
        // 30 box give w 200, h 40 and r about 106.
        const float r = std::sqrt(w * w + h * h) * 0.5f + t.pixelSize * 0.2f;
        finish(t.center.x - r, t.center.y - r, t.center.x + r, t.center.y + r);
    }
    // The erased pixels themselves are not hashed. The mask's address and version stand for them,
    // so a change to the mask is noticed only through a new version number.
    void drawMask(const MaskDraw& m) override {
        start();
        bytes(&m.mask, sizeof m.mask);
        const uint32_t v = m.mask ? m.mask->version() : 0;
        bytes(&v, sizeof v);
        quad(m.quad);
        finishQuad(m.quad);
    }
    void end() override {}
    bool saveScreenshot(const std::string&) override { return false; }
    // Asks the real backend, so that text placed by its measured height gets the same position in
    // the hashing pass as in the real one.
    Vec2 measureText(const std::string& text, float px, bool bold) override { return real_.measureText(text, px, bold); }

private:
    void start() { item_ = 1469598103934665603ull; }
    // Closes the call opened by start(). The frame hash depends on the order of the calls, so
    // swapping two different overlapping sprites changes it.
    void finish(float x0, float y0, float x1, float y1) {
        items_.push_back({item_, x0, y0, x1, y1});
        hash = (hash ^ item_) * 1099511628211ull;
    }
    void finishQuad(const QuadDraw& q) {
        float x0 = q.corner[0].x, y0 = q.corner[0].y, x1 = x0, y1 = y0;
        for (const Vec2& c : q.corner) {
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
        finish(x0, y0, x1, y1);
    }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Floats are hashed by their bits, so 0 and -0 count as different. That costs at most a
        // needless redraw.
        for (size_t i = 0; i < n; ++i) item_ = (item_ ^ b[i]) * 1099511628211ull;
    }
    void mix(float v) { bytes(&v, sizeof v); }
    void mix(Vec2 v) { mix(v.x), mix(v.y); }
    void mix(Color c) { mix(c.r), mix(c.g), mix(c.b), mix(c.a); }
    void quad(const QuadDraw& q) {
        bytes(&q.sprite.id, sizeof q.sprite.id);
        for (int i = 0; i < 4; ++i) mix(q.corner[i]), mix(q.uv[i]);
        mix(q.color);
        mix(q.pixelScale);
    }
    RenderBackend& real_;
    std::vector<RenderSystem::Item>& items_;
    uint64_t item_ = 0;
};

}  // namespace

namespace {

struct Box {
    float x0, y0, x1, y1;
    float area() const { return (x1 - x0) * (y1 - y0); }
    Box merged(const Box& o) const { return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)}; }
};

// Groups the changed places into a few rects: near ones merge, far ones (a cloud at the top, a
// flower at the bottom) stay apart, so the redrawn area stays close to what changed.
void clusterBoxes(std::vector<Box>& boxes) {
    // Each rect left at the end costs drawIfChanged one full walk of the tree, so the count is
    // capped.
    constexpr size_t kMaxRects = 4;
    bool again = true;
    while (again) {
        again = false;
        size_t bi = 0, bj = 0;
        float bestExtra = 1e30f;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                // The area a merge would add. Two 10 by 10 boxes side by side with a gap of 10
                // merge into 30 by 10, adding 100; overlapping boxes can give a negative number.
                const float extra = boxes[i].merged(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (extra < bestExtra) bestExtra = extra, bi = i, bj = j;
            }
        // Merge while it costs little extra area (overlaps cost nothing), or while there are too many.
        if (boxes.size() > 1 && (boxes.size() > kMaxRects || bestExtra < 4096.0f)) {
            boxes[bi] = boxes[bi].merged(boxes[bj]);
            // bj is always greater than bi, so erasing it does not move the merged box. Each merge
            // removes one box, which ends the loop.
            boxes.erase(boxes.begin() + static_cast<long>(bj));
            again = true;
        }
    }
}

}  // namespace

// Returns false without touching the real backend when the frame hashes like the last drawn one.
// force skips that test and redraws everything.
bool RenderSystem::drawIfChanged(RenderBackend& b, bool force) {
    SignatureBackend sig(b, items_);
    draw(sig);
    const RenderStats counted = stats_;
    if (!force && sig.hash == lastSignature_) return false;
    lastSignature_ = sig.hash;
    // The same draw calls in the same order: only the ones that changed, where they were and
    // where they are, need drawing again, each place on its own. Anything else is drawn whole.
    thread_local std::vector<Box> boxes;
    boxes.clear();
    // Items are compared by position in the list, which means little once a call has been added or
    // removed. A different count therefore forces a whole redraw.
    bool whole = force || items_.size() != lastItems_.size();
    for (size_t i = 0; !whole && i < items_.size(); ++i) {
        if (items_[i].hash == lastItems_[i].hash) continue;
        for (const Item* it : {&items_[i], &lastItems_[i]})
            // A couple of pixels of margin for filtering at the edges.
            boxes.push_back({it->x0 - 2, it->y0 - 2, it->x1 + 2, it->y1 + 2});
    }
    // Must follow the comparison above. This frame's items become the reference for the next, and
    // the old list's storage is reused.
    items_.swap(lastItems_);
    clusterBoxes(boxes);
    float area = 0;
    for (const Box& bx : boxes) area += bx.area();
    // Past about half the screen, one whole redraw beats several partial ones.
    if (whole || boxes.empty() || area > 0.5f * static_cast<float>(b.width()) * static_cast<float>(b.height())) {
        draw(b);
    } else {
        for (const Box& bx : boxes) {
            // The rect is set before draw, which then issues the full frame again; keeping the
            // output inside the rect is left to the backend.
            b.setDirtyRect(bx.x0, bx.y0, bx.x1 - bx.x0, bx.y1 - bx.y0);
            draw(b);
        }
    }
    stats_ = counted;
    return true;
}

void RenderSystem::draw(RenderBackend& b) {
    stats_ = {};
    Engine& e = Engine::current();
    trackPress();
    const float W = static_cast<float>(b.width()), H = static_cast<float>(b.height());
    Camera* cam = Camera::main();
    // A default camera stands in when the scene has none, placed at the world origin.
    Camera ref;
    const Camera& c = cam ? *cam : ref;
    const Viewport v = c.viewport(W, H);
    const Vec3 cp = cam ? cam->go().position() : Vec3{};
    // The view is twice orthoSize high: 720 pixels with orthoSize 5 give 72 pixels per unit.
    Ctx ctx{&b, v.h / (2 * c.orthoSize), 0, 0};
    // Puts the camera's position at the centre of the view. With a 1280 wide view at v.x 0, ppu 72
    // and the camera at x 2, ox is 496, and world x 2 lands on 640. v.y counts from the bottom, so
    // the next line flips it.
    ctx.ox = v.x + v.w * 0.5f - cp.x * ctx.ppu;
    ctx.oy = (H - v.y - v.h * 0.5f) + cp.y * ctx.ppu;

    b.begin(barColor);
    b.fillRect(v.x, H - v.y - v.h, v.w, v.h, c.background);
    // Later calls cover earlier ones, so kept roots appear over scene roots.
    for (const auto* roots : {&e.world().sceneRoots(), &e.world().keptRoots()})
        for (Obj r : *roots)
            if (GameObject* g = r.get()) drawTree(*g, Affine2{}, 1.0f, ctx);
    // Letterbox bars over anything that strays outside the view.
    if (v.x > 0) {
        b.fillRect(0, 0, v.x, H, barColor);
        b.fillRect(v.x + v.w, 0, W - v.x - v.w, H, barColor);
    }
    if (v.y > 0) {
        b.fillRect(0, 0, W, H - v.y - v.h, barColor);
        b.fillRect(0, H - v.y, W, v.y, barColor);
    }
    // Gui commands are already in output pixels and come after the bars, so they ignore the camera
    // and may cover the bars.
    for (const Gui::Command& cmd : Gui::commands()) {
        if (cmd.isButton || cmd.filled) b.fillRect(cmd.rect.x, cmd.rect.y, cmd.rect.w, cmd.rect.h, cmd.style.background);
        if (cmd.text.empty()) continue;
        TextDraw t;
        t.text = cmd.text;
        t.center = {cmd.rect.x + cmd.rect.w * 0.5f, cmd.rect.y + cmd.rect.h * 0.5f};
        // 1 is centred, 0 sits at the top and other values at the bottom; only the last two need
        // the measured height.
        if (cmd.style.valign != 1) {
            const float th = b.measureText(cmd.text, cmd.style.fontSize, true).y;
            t.center.y = cmd.style.valign == 0 ? cmd.rect.y + th * 0.5f : cmd.rect.y + cmd.rect.h - th * 0.5f;
        }
        t.box = {cmd.rect.w, cmd.rect.h};
        t.pixelSize = cmd.style.fontSize;
        t.color = cmd.style.color;
        t.outline = {0, 0, 0, 0};
        t.align = cmd.style.align;
        b.drawText(t);
    }
    b.end();
}

void RenderSystem::prepare(RenderBackend& b) {
    const float W = static_cast<float>(b.width()), H = static_cast<float>(b.height());
    Camera* cam = Camera::main();
    Camera ref;
    const Camera& c = cam ? *cam : ref;
    const Viewport v = c.viewport(W, H);
    // Only ppu is used while preparing, since sizes matter here and positions do not, so the
    // offsets stay 0.
    Ctx ctx{&b, v.h / (2 * c.orthoSize), 0, 0};
    b.beginPreparing();
    for (Obj r : Engine::current().world().roots())
        if (GameObject* g = r.get()) prepareTree(*g, Affine2{}, true, ctx);
    b.endPreparing();
}

// Unlike drawTree, this also walks inactive and faded objects, so their sprites are announced too,
// marked as not showing. Once visible is false it stays false for the whole subtree.
void RenderSystem::prepareTree(GameObject& g, const Affine2& parent, bool visible, Ctx& ctx) {
    visible = visible && g.activeInHierarchy();
    for (const auto& cp : g.components())
        if (cp->role() == Component::Role::Group && cp->enabled() && static_cast<const CanvasGroup*>(cp.get())->alpha <= 0.001f)
            visible = false;  // faded out: shown later, if at all
    // A pop-in starts at scale 0 and ends at the scale it had in the scene file, most often 1.
    Vec3 s = g.localScale();
    if (std::abs(s.x) < 1e-6f && std::abs(s.y) < 1e-6f) s = {1, 1, 1};
    const Affine2 m = parent * Affine2::trs(g.localPosition().xy(), g.localRotation(), s.xy());
    const float unitPx = m.applyVector({1, 0}).length() * ctx.ppu;  // output pixels per local unit
    for (const auto& cp : g.components()) {
        if (cp->role() == Component::Role::Image) {
            auto* img = static_cast<const Image*>(cp.get());
            const Vec2 spx = img->sprite.sizePx();
            const bool shows = visible && cp->enabled() && img->color.a * img->rendererAlpha > 0.001f;
            // The scale is drawn width over sprite width: 2 units at 72 pixels each with a 256
            // pixel sprite give 0.5625.
            if (img->sprite && spx.x > 0) ctx.b->preparePicture(img->sprite, g.size().x * unitPx / spx.x, shows);
        } else if (cp->role() == Component::Role::Particles) {
            auto* ps = static_cast<const ParticleSystem*>(cp.get());
            const Vec2 spx = ps->sprite.sizePx();
            if (ps->sprite && spx.x > 0) ctx.b->preparePicture(ps->sprite, ps->startSize * ctx.ppu / spx.x, visible);
        }
    }
    for (size_t i = 0; i < g.children().size(); ++i)
        if (GameObject* c = g.children()[i].get()) prepareTree(*c, m, visible, ctx);
}

// Draws an object's own components in list order, then its children over them. An inactive object
// hides its whole subtree.
void RenderSystem::drawTree(GameObject& g, const Affine2& parent, float alpha, Ctx& ctx) {
    if (!g.activeInHierarchy()) return;
    ++stats_.objects;
    Affine2 m = parent * g.localMatrix();
    // Applied on the right, so the squash works around the object's own origin, and its children
    // inherit it through m.
    if (g.self() == press_.obj && (squash_.x != 1 || squash_.y != 1)) m = m * Affine2::trs({0, 0}, 0, squash_);
    float a = alpha;
    const auto& comps = g.components();
    // Groups are read before anything is drawn, so their place in the component list does not
    // matter. Under a parent alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores parent
    // groups.
    for (const auto& cp : comps)
        if (cp->role() == Component::Role::Group && cp->enabled()) {
            auto* cg = static_cast<const CanvasGroup*>(cp.get());
            a = (cg->ignoreParentGroups ? 1.0f : a) * cg->alpha;
        }
    // Skips only this object's own components. The children are still visited, because a group
    // below may ignore its parents and be visible.
    if (a > 0.001f) {
        const EraseMask* mask = nullptr;
        // Looked up first so that an image listed before the mask still gets it. The last enabled
        // mask wins, and it applies to this object's images only.
        for (const auto& cp : comps)
            if (cp->role() == Component::Role::Mask && cp->enabled()) mask = static_cast<const EraseMask*>(cp.get());
        for (const auto& cp : comps) {
            if (!cp->enabled()) continue;
            switch (cp->role()) {
                case Component::Role::Image: {
                    auto* img = static_cast<const Image*>(cp.get());
                    Color col = img->color;
                    col.a *= a * img->rendererAlpha;
                    if (col.a <= 0.001f || !img->sprite) break;
                    const Vec2 half = g.size() * 0.5f;
                    float x0 = -half.x, x1 = half.x, y0 = -half.y, y1 = half.y;
                    float u1 = 1, v0 = 0;
                    // Keeps the left part and cuts the texture to match instead of squeezing it: a
                    // 4 wide image at 0.25 spans x -2 to -1 and u 0 to 0.25.
                    if (img->fillMethod == FillHorizontal) {
                        const float f = clamp01(img->fillAmount);
                        x1 = x0 + (x1 - x0) * f;
                        u1 = f;
                    } else if (img->fillMethod == FillVertical) {
                        const float f = clamp01(img->fillAmount);
                        y1 = y0 + (y1 - y0) * f;
                        // The fill rises from the bottom while v 0 is the top of the sprite, so
                        // the cut is taken from the top.
                        v0 = 1 - f;
                    }
                    if (x1 <= x0 || y1 <= y0) break;
                    QuadDraw q;
                    q.sprite = img->sprite;
                    q.corner[0] = ctx.toScreen(m.apply({x0, y1}));
                    q.corner[1] = ctx.toScreen(m.apply({x1, y1}));
                    q.corner[2] = ctx.toScreen(m.apply({x1, y0}));
                    q.corner[3] = ctx.toScreen(m.apply({x0, y0}));
                    q.uv[0] = {0, v0};
                    q.uv[1] = {u1, v0};
                    q.uv[2] = {u1, 1};
                    q.uv[3] = {0, 1};
                    q.color = col;
                    const Vec2 spx = img->sprite.sizePx();
                    // Dividing by u1 restores the full width, so the scale does not change with
                    // the fill: 50 pixels at a quarter fill count as 200.
                    const float wpx = (q.corner[1] - q.corner[0]).length() / (u1 > 0 ? u1 : 1);
                    q.pixelScale = spx.x > 0 ? wpx / spx.x : 1;
                    ++stats_.quads;
                    if (mask) ctx.b->drawMask({mask, q});
                    else ctx.b->drawQuad(q);
                    break;
                }
                case Component::Role::Text: {
                    auto* tx = static_cast<const Text*>(cp.get());
                    if (tx->text.empty()) break;
                    TextDraw t;
                    t.text = tx->text;
                    t.center = ctx.toScreen(m.apply({0, 0}));
                    const Vec2 ex = m.applyVector({1, 0});
                    // Text takes one scale, that of the local x axis, for both box and font. A
                    // squash therefore resizes the letters evenly and does not distort them.
                    const float scale = ex.length() * ctx.ppu;
                    t.box = g.size() * scale;
                    t.rotation = std::atan2(ex.y, ex.x) * 180.0f / kPi;
                    t.pixelSize = tx->fontSize * scale;
                    t.color = tx->color;
                    t.color.a *= a;
                    t.outline = tx->outline;
                    t.outline.a *= a;
                    t.align = tx->align;
                    t.bold = tx->bold;
                    ++stats_.texts;
                    ctx.b->drawText(t);
                    break;
                }
                case Component::Role::Particles: {
                    auto* ps = static_cast<const ParticleSystem*>(cp.get());
                    if (!ps->sprite) break;
                    for (const auto& p : ps->particles()) {
                        const float life = p.age / p.life;
                        // Half the side length in pixels, as the corners are measured from the
                        // centre.
                        const float size = lerp(ps->startSize, ps->endSize, life) * p.size * 0.5f * ctx.ppu;
                        float pa = ps->color.a * a;
                        // Fades over the last part of the life: with fadeOut 0.25 and life 0.9,
                        // alpha is multiplied by 0.4.
                        if (ps->fadeOut > 0 && life > 1 - ps->fadeOut) pa *= (1 - life) / ps->fadeOut;
                        // Particle positions are in world space, so the object's matrix is not
                        // applied to them.
                        const Vec2 c = ctx.toScreen(p.pos);
                        const float r = p.rot * kPi / 180.0f;
                        const float cs = std::cos(r) * size, sn = std::sin(r) * size;
                        QuadDraw q;
                        q.sprite = ps->sprite;
                        // The corners turn around the centre in output pixels, where y points
                        // down, so a positive angle turns clockwise on screen.
                        q.corner[0] = {c.x - cs + sn, c.y - sn - cs};
                        q.corner[1] = {c.x + cs + sn, c.y + sn - cs};
                        q.corner[2] = {c.x + cs - sn, c.y + sn + cs};
                        q.corner[3] = {c.x - cs - sn, c.y - sn + cs};
                        q.uv[0] = {0, 0};
                        q.uv[1] = {1, 0};
                        q.uv[2] = {1, 1};
                        q.uv[3] = {0, 1};
                        q.color = {ps->color.r, ps->color.g, ps->color.b, pa};
                        const Vec2 spx = ps->sprite.sizePx();
                        q.pixelScale = spx.x > 0 ? 2 * size / spx.x : 1;
                        ++stats_.quads;
                        ctx.b->drawQuad(q);
                    }
                    break;
                }
                default: break;
            }
        }
    }
    for (size_t i = 0; i < g.children().size(); ++i)
        if (GameObject* c = g.children()[i].get()) drawTree(*c, m, a, ctx);
}

}  // namespace engine
