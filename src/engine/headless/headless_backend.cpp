/*
 * Owns an SDL surface, a software renderer bound to it and the SdlRenderer that draws through
 * both. resize builds them in that order, and they are released in reverse because each depends on
 * the one before.
 */
#include "engine/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

HeadlessRenderer::HeadlessRenderer(int width, int height, SdlRendererOptions options)
    : options_(std::move(options)) {
    resize(width, height);
}

HeadlessRenderer::~HeadlessRenderer() {
    draw_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessRenderer::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The size is clamped first, so asking for 0 x 0 twice keeps the 1 x 1 surface and its caches
    // the second time.
    if (surface_ && surface_->w == width && surface_->h == height) return;
    // Textures belong to one SDL_Renderer, so a new surface means new caches too.
    draw_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("cannot create the headless surface: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_)
        throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
    draw_ = std::make_unique<SdlRenderer>(sdl_, options_);
    draw_->setSurface(surface_);
}

SDL_Color HeadlessRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // pitch is the row length in bytes and may exceed width * 4, so the row is located in bytes
    // before it is indexed as 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    SDL_Color c;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace engine
