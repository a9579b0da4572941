#pragma once
// Textured polygons drawn straight into a 32-bit surface with bilinear filtering, as a GPU draws
// them. SDL's software renderer samples turned pictures by their nearest pixel (stair-stepped
// edges, thin lines broken into steps) and scales through temporary surfaces; this does neither
// and allocates nothing.
#include <SDL.h>

namespace engine::cpu {

/// ARGB8888 pixels (the alpha byte of an XRGB surface is written but not shown).
struct Target {
    Uint32* pixels = nullptr;
    int pitch = 0;  // in pixels
    SDL_Rect clip{};  // within the surface
};

/// ARGB8888 pixels, straight (not premultiplied) alpha.
struct Texture {
    const Uint32* pixels = nullptr;
    int pitch = 0;  // in pixels
    int w = 0, h = 0;
    bool nearest = false;  // sampled by the nearest texel instead of bilinear
};

/// Draws the convex polygon v[0..n) (n is 3 or 4; positions in target pixels, tex_coord 0..1,
/// the colour of v[0] modulates the picture) with texture coordinates interpolated linearly
/// from v[0], v[1] and v[2], so a quad must be a parallelogram. A pixel is drawn when its centre
/// lies inside, on the left or top edge counting as inside: polygons sharing an edge never
/// draw a pixel twice. blend: source over the target (SDL's blend mode), else copied.
/// A polygon drawn at its picture's size and unturned (within half a texel over its extent) is
/// moved to the nearest whole pixel and copied without filtering (as sharp as the picture).
void drawPolygon(const Target& target, const Texture& tex, const SDL_Vertex* v, int n, bool blend);

}  // namespace engine::cpu
