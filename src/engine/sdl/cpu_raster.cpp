#include "engine/sdl/cpu_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A row of n source pixels onto dst (modulated, then blended or copied), four at a time where
// the CPU can.
template <bool kBlend, bool kModulate>
void copyRow(const Uint32* src, Uint32* dst, int64_t n, const Modulation& mod) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
    const __m128i m = _mm_set_epi16(static_cast<short>(mod.a), static_cast<short>(mod.r), static_cast<short>(mod.g),
                                    static_cast<short>(mod.b), static_cast<short>(mod.a), static_cast<short>(mod.r),
                                    static_cast<short>(mod.g), static_cast<short>(mod.b));
    // x / 255 for x = a * b + 128 in 16-bit lanes (exact for products of bytes).
    auto div255 = [](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8); };
    auto modulate = [&](__m128i px16) { return div255(_mm_add_epi16(_mm_mullo_epi16(px16, m), c128)); };
    // dst = s * a + d * (255 - a) with s's alpha byte taken as 255, so that the alpha lane
    // comes out a + da * (1 - a).
    auto blend2 = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i opaqueS = _mm_or_si128(s16, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
        const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(opaqueS, a),
                                                      _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a))),
                                        c128);
        return div255(x);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i lo = _mm_unpacklo_epi8(sv, zero), hi = _mm_unpackhi_epi8(sv, zero);
        if constexpr (kModulate) {
            lo = modulate(lo), hi = modulate(hi);
            sv = _mm_packus_epi16(lo, hi);
        }
        if constexpr (kBlend) {
            const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphaByte), alphaByte));
            if (opaque == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), sv);
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphaByte), zero)) == 0xFFFF) continue;
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            const __m128i outLo = blend2(lo, _mm_unpacklo_epi8(dv, zero));
            const __m128i outHi = blend2(hi, _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(outLo, outHi));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), sv);
        }
    }
#endif
    for (; i < n; ++i) {
        const Uint32 s = kModulate ? mod.apply(src[i]) : src[i];
        dst[i] = kBlend ? over(s, dst[i]) : s;
    }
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

template <bool kBlend, bool kModulate>
void sampleRow(const Texture& t, int64_t u, int64_t v, int64_t du, int64_t dv, Uint32* dst, int64_t n,
               const Modulation& mod) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const uint64_t innerW = static_cast<uint64_t>(t.w - 1), innerH = static_cast<uint64_t>(t.h - 1);
#endif
    for (int64_t i = 0; i < n; ++i, u += du, v += dv) {
        Uint32 s;
#if defined(__SSE2__)
        const int64_t x0 = u >> 16, y0 = v >> 16;
        if (!t.nearest && static_cast<uint64_t>(x0) < innerW && static_cast<uint64_t>(y0) < innerH) {
            // Inside: the four texels are two pairs of neighbours, filtered as 16-bit lanes.
            const Uint32* r0 = t.pixels + static_cast<ptrdiff_t>(y0) * t.pitch + x0;
            const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
            const __m128i bottom =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + t.pitch)), zero);
            const short fy = static_cast<short>((v >> 8) & 0xFF), fx = static_cast<short>((u >> 8) & 0xFF);
            const __m128i column = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(fy))),
                8);
            const __m128i px = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(column, _mm_set1_epi16(static_cast<short>(256 - fx))),
                              _mm_mullo_epi16(_mm_srli_si128(column, 8), _mm_set1_epi16(fx))),
                8);
            s = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(px, zero)));
        } else {
            s = sample(t, u, v);
        }
#else
        s = sample(t, u, v);
#endif
        if constexpr (kModulate) s = mod.apply(s);
        dst[i] = kBlend ? over(s, dst[i]) : s;
    }
}

using CopyRow = void (*)(const Uint32*, Uint32*, int64_t, const Modulation&);
using SampleRow = void (*)(const Texture&, int64_t, int64_t, int64_t, int64_t, Uint32*, int64_t, const Modulation&);

struct Point {
    double x, y;
};

// The first pixel whose centre lies at or after edge, within [lo, hi] (clamped before the
// conversion: a picture scaled far off the screen must not overflow it).
inline int64_t firstCentreAtOrAfter(double edge, int lo, int hi) {
    return static_cast<int64_t>(std::clamp(std::ceil(edge - 0.5), static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

void drawPolygon(const Target& target, const Texture& tex, const SDL_Vertex* v, int n, bool blend) {
    if (n < 3 || n > 4 || !target.pixels || !tex.pixels || tex.w <= 0 || tex.h <= 0) return;
    if (target.clip.w <= 0 || target.clip.h <= 0) return;
    Point p[4];
    for (int i = 0; i < n; ++i) {
        p[i] = {v[i].position.x, v[i].position.y};
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
    }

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
    // (Within half a texel over the whole polygon: art rasterised to whole pixels is drawn a
    // fraction of a pixel larger or smaller than its raster.)
    double xMin = p[0].x, xMax = p[0].x, yLow = p[0].y, yHigh = p[0].y;
    for (int i = 1; i < n; ++i) {
        xMin = std::min(xMin, p[i].x), xMax = std::max(xMax, p[i].x);
        yLow = std::min(yLow, p[i].y), yHigh = std::max(yHigh, p[i].y);
    }
    const double spanX = xMax - xMin, spanY = yHigh - yLow;
    const bool copy = std::abs(dux - 1) * spanX + std::abs(duy) * spanY < 0.5 &&
                      std::abs(dvx) * spanX + std::abs(dvy - 1) * spanY < 0.5;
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
        if (a.y > b.y) std::swap(a, b);
        edges[edgeCount++] = {a, b, (b.x - a.x) / (b.y - a.y)};
    }

    const SDL_Color c = v[0].color;
    Modulation mod{c.r, c.g, c.b, c.a, c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255};
    const CopyRow copyRows[2][2] = {{copyRow<false, false>, copyRow<false, true>}, {copyRow<true, false>, copyRow<true, true>}};
    const SampleRow sampleRows[2][2] = {{sampleRow<false, false>, sampleRow<false, true>},
                                        {sampleRow<true, false>, sampleRow<true, true>}};
    const CopyRow copyRow = copyRows[blend][mod.active];
    const SampleRow sampleRow = sampleRows[blend][mod.active];
    const SDL_Rect& clip = target.clip;
    // Rows whose centre lies in [yMin, yMax).
    const int64_t rowStart = firstCentreAtOrAfter(yMin, clip.y, clip.y + clip.h);
    const int64_t rowEnd = firstCentreAtOrAfter(yMax, clip.y, clip.y + clip.h);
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
        const int64_t i0 = firstCentreAtOrAfter(left, clip.x, clip.x + clip.w);
        const int64_t i1 = firstCentreAtOrAfter(right, clip.x, clip.x + clip.w);
        if (i0 >= i1) continue;
        Uint32* d = target.pixels + static_cast<ptrdiff_t>(j) * target.pitch;
        if (copy) {
            // Texels exist for the columns copyX .. copyX + w (the polygon is the picture's rect).
            const int64_t c0 = std::max(i0, copyX), c1 = std::min(i1, copyX + tex.w);
            const int64_t ty = j - copyY;
            if (c0 < c1 && ty >= 0 && ty < tex.h) copyRow(row(tex, ty) + (c0 - copyX), d + c0, c1 - c0, mod);
            continue;
        }
        const double xc = static_cast<double>(i0) + 0.5;
        const int64_t uu = std::llround((u[0] + dux * (xc - p[0].x) + duy * (yc - p[0].y)) * 65536.0);
        const int64_t vv = std::llround((w[0] + dvx * (xc - p[0].x) + dvy * (yc - p[0].y)) * 65536.0);
        sampleRow(tex, uu, vv, std::llround(dux * 65536.0), std::llround(dvx * 65536.0), d + i0, i1 - i0, mod);
    }
}

}  // namespace engine::cpu
