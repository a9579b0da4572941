#pragma once
// Rendering without a window: an SDL software renderer over an RGBA surface, drawn by the same
// SdlRenderer as the window, so screenshots of headless runs match what players see.
#include <SDL.h>

#include <memory>

#include "engine/backend.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine {

class HeadlessRenderer : public RenderBackend {
  public:
    /// An output of width x height pixels (both at least 1).
    explicit HeadlessRenderer(int width = 1920, int height = 1080, SdlRendererOptions options = {});
    ~HeadlessRenderer() override;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    /// Changes the output size, in pixels; cached textures are rebuilt on the next draw.
    void resize(int width, int height);
    /// The pixels drawn so far (RGBA32), valid until the next resize.
    const SDL_Surface* surface() const { return surface_; }
    /// The colour of one output pixel (top-left origin), channels 0..255 as r, g, b, a.
    SDL_Color pixel(int x, int y) const;
    SdlRenderer& renderer() { return *draw_; }

    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    void begin(Color clear) override { draw_->begin(clear); }
    void drawQuad(const QuadDraw& q) override { draw_->drawQuad(q); }
    void fillRect(float x, float y, float w, float h, Color c) override { draw_->fillRect(x, y, w, h, c); }
    void drawText(const TextDraw& t) override { draw_->drawText(t); }
    void drawMask(const MaskDraw& m) override { draw_->drawMask(m); }
    void end() override {
        draw_->end();
        draw_->showCanvas();
    }
    void setDirtyRect(float x, float y, float w, float h) override { draw_->setDirtyRect(x, y, w, h); }
    bool saveScreenshot(const std::string& path) override { return draw_->saveScreenshot(path); }
    Vec2 measureText(const std::string& text, float pixelSize, bool bold) override {
        return draw_->measureText(text, pixelSize, bold);
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> draw_;
    SdlRendererOptions options_;
};

}  // namespace engine
