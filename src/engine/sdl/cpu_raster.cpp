#include "engine/sdl/cpu_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::cpu {
namespace {

// Two 8-bit channels of a pixel at once: bits 0-7 and 16-23.
constexpr Uint32 kRB = 0x00FF00FFu;

// a towards b by f/256 (f 0..256), every channel.
inline Uint32 lerp(Uint32 a, Uint32 b, Uint32 f) {
    const Uint32 g = 256 - f;
    const Uint32 rb = (((a & kRB) * g + (b & kRB) * f) >> 8) & kRB;
    const Uint32 ag = (((a >> 8) & kRB) * g + ((b >> 8) & kRB) * f) & ~kRB;
    return rb | ag;
}

// x * y / 255, rounded (x, y 0..255).
inline Uint32 mul255(Uint32 x, Uint32 y) {
    const Uint32 t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

struct Modulation {
    Uint32 r = 255, g = 255, b = 255, a = 255;
    bool active = false;

    Uint32 apply(Uint32 s) const {
        if (!active) return s;
        return mul255(s >> 24, a) << 24 | mul255((s >> 16) & 0xFF, r) << 16 | mul255((s >> 8) & 0xFF, g) << 8 |
               mul255(s & 0xFF, b);
    }
};

// Source over destination, straight alpha: rgb = s * a + d * (1 - a), alpha = a + da * (1 - a).
inline Uint32 over(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const Uint32 ia = 255 - a;
    Uint32 rb = (s & kRB) * a + (d & kRB) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    Uint32 g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 128;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return (a + mul255(d >> 24, ia)) << 24 | rb | g << 8;
}

inline const Uint32* row(const Texture& t, int64_t y) {
    return t.pixels + static_cast<ptrdiff_t>(std::clamp<int64_t>(y, 0, t.h - 1)) * t.pitch;
}

// Bilinear sample; u, v in 16.16 texels with texel centres at whole numbers; edges clamp.
inline Uint32 sample(const Texture& t, int64_t u, int64_t v) {
    if (t.nearest) return row(t, (v + 0x8000) >> 16)[std::clamp<int64_t>((u + 0x8000) >> 16, 0, t.w - 1)];
    const int64_t x0 = u >> 16, y0 = v >> 16;
    const Uint32 fx = static_cast<Uint32>(u >> 8) & 0xFF, fy = static_cast<Uint32>(v >> 8) & 0xFF;
    const int64_t xa = std::clamp<int64_t>(x0, 0, t.w - 1), xb = std::clamp<int64_t>(x0 + 1, 0, t.w - 1);
    const Uint32* r0 = row(t, y0);
    const Uint32* r1 = row(t, y0 + 1);
    return lerp(lerp(r0[xa], r0[xb], fx), lerp(r1[xa], r1[xb], fx), fy);
}

struct Point {
    double x, y;
};

}  // namespace

void drawPolygon(const Target& target, const Texture& tex, const SDL_Vertex* v, int n, bool blend) {
    if (n < 3 || n > 4 || !target.pixels || !tex.pixels || tex.w <= 0 || tex.h <= 0) return;
    if (target.clip.w <= 0 || target.clip.h <= 0) return;
    Point p[4];
    for (int i = 0; i < n; ++i) p[i] = {v[i].position.x, v[i].position.y};

    // Texel coordinates (centres at whole numbers) as affine functions of the pixel position,
    // from the first three vertices: f(x, y) = f0 + fx * (x - x0) + fy * (y - y0).
    const double ex1 = p[1].x - p[0].x, ey1 = p[1].y - p[0].y, ex2 = p[2].x - p[0].x, ey2 = p[2].y - p[0].y;
    const double det = ex1 * ey2 - ey1 * ex2;
    if (!(std::abs(det) > 1e-9)) return;
    auto gradient = [&](double f0, double f1, double f2, double& fx, double& fy) {
        fx = ((f1 - f0) * ey2 - ey1 * (f2 - f0)) / det;
        fy = (ex1 * (f2 - f0) - (f1 - f0) * ex2) / det;
    };
    const double u[3] = {v[0].tex_coord.x * tex.w - 0.5, v[1].tex_coord.x * tex.w - 0.5, v[2].tex_coord.x * tex.w - 0.5};
    const double w[3] = {v[0].tex_coord.y * tex.h - 0.5, v[1].tex_coord.y * tex.h - 0.5, v[2].tex_coord.y * tex.h - 0.5};
    double dux = 0, duy = 0, dvx = 0, dvy = 0;
    gradient(u[0], u[1], u[2], dux, duy);
    gradient(w[0], w[1], w[2], dvx, dvy);

    // At its own size and unturned, the picture moves to the nearest whole pixel and is copied.
    constexpr double kSame = 1e-4;
    const bool copy = std::abs(dux - 1) < kSame && std::abs(duy) < kSame && std::abs(dvx) < kSame &&
                      std::abs(dvy - 1) < kSame;
    int64_t copyX = 0, copyY = 0;  // pixel = texel + copy offset
    if (copy) {
        const double ox = p[0].x - 0.5 - u[0], oy = p[0].y - 0.5 - w[0];
        copyX = std::llround(ox), copyY = std::llround(oy);
        const double sx = static_cast<double>(copyX) - ox, sy = static_cast<double>(copyY) - oy;
        for (int i = 0; i < n; ++i) p[i].x += sx, p[i].y += sy;
    }

    // Edges with their ends in a fixed order (top first), so that two polygons sharing an edge
    // find the same crossings on every row.
    struct Edge {
        Point top, bottom;
        double slope;
    };
    Edge edges[4];
    int edgeCount = 0;
    double yMin = p[0].y, yMax = p[0].y;
    for (int i = 0; i < n; ++i) {
        Point a = p[i], b = p[(i + 1) % n];
        yMin = std::min(yMin, a.y), yMax = std::max(yMax, a.y);
        if (a.y == b.y) continue;
        if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
        edges[edgeCount++] = {a, b, (b.x - a.x) / (b.y - a.y)};
    }

    const SDL_Color c = v[0].color;
    Modulation mod{c.r, c.g, c.b, c.a, c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255};
    const SDL_Rect& clip = target.clip;
    // Rows whose centre lies in [yMin, yMax).
    const int64_t rowStart = std::max<int64_t>(clip.y, static_cast<int64_t>(std::ceil(yMin - 0.5)));
    const int64_t rowEnd = std::min<int64_t>(clip.y + clip.h, static_cast<int64_t>(std::ceil(yMax - 0.5)));
    for (int64_t j = rowStart; j < rowEnd; ++j) {
        const double yc = static_cast<double>(j) + 0.5;
        double left = 0, right = 0;
        int crossings = 0;
        for (int e = 0; e < edgeCount; ++e) {
            const Edge& ed = edges[e];
            if (yc < ed.top.y || yc >= ed.bottom.y) continue;
            const double x = ed.top.x + (yc - ed.top.y) * ed.slope;
            if (crossings++ == 0) left = right = x;
            else left = std::min(left, x), right = std::max(right, x);
        }
        if (crossings < 2) continue;
        // Pixels whose centre lies in [left, right).
        const int64_t i0 = std::max<int64_t>(clip.x, static_cast<int64_t>(std::ceil(left - 0.5)));
        const int64_t i1 = std::min<int64_t>(clip.x + clip.w, static_cast<int64_t>(std::ceil(right - 0.5)));
        if (i0 >= i1) continue;
        Uint32* d = target.pixels + static_cast<ptrdiff_t>(j) * target.pitch;
        if (copy) {
            const Uint32* src = row(tex, j - copyY);
            for (int64_t i = i0; i < i1; ++i) {
                const Uint32 s = mod.apply(src[std::clamp<int64_t>(i - copyX, 0, tex.w - 1)]);
                d[i] = blend ? over(s, d[i]) : s;
            }
            continue;
        }
        const double xc = static_cast<double>(i0) + 0.5;
        int64_t uu = std::llround((u[0] + dux * (xc - p[0].x) + duy * (yc - p[0].y)) * 65536.0);
        int64_t vv = std::llround((w[0] + dvx * (xc - p[0].x) + dvy * (yc - p[0].y)) * 65536.0);
        const int64_t du = std::llround(dux * 65536.0), dv = std::llround(dvx * 65536.0);
        for (int64_t i = i0; i < i1; ++i, uu += du, vv += dv) {
            const Uint32 s = mod.apply(sample(tex, uu, vv));
            d[i] = blend ? over(s, d[i]) : s;
        }
    }
}

}  // namespace engine::cpu
