// Textured polygons drawn on the CPU: where the pixels land, how a picture is sampled at its own
// size, scaled and turned, and that neighbouring polygons neither overlap nor leave gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/sdl/cpu_raster.h"

using namespace engine;

namespace {

constexpr Uint32 kBlack = 0xFF000000u;

struct Canvas {
    int w, h;
    std::vector<Uint32> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), kBlack) {}
    cpu::Target target() { return {px.data(), w, {0, 0, w, h}}; }
    Uint32 at(int x, int y = 0) const { return px[static_cast<size_t>(y * w + x)]; }
};

// A quad of corners (x, y) with texture coordinates running over the whole picture.
std::vector<SDL_Vertex> quad(const SDL_FPoint (&c)[4], SDL_Color color = {255, 255, 255, 255}) {
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < 4; ++i) v.push_back({c[i], color, uv[i]});
    return v;
}

std::vector<SDL_Vertex> rect(float x, float y, float w, float h, SDL_Color color = {255, 255, 255, 255}) {
    return quad({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color);
}

std::vector<SDL_Vertex> turned(float cx, float cy, float half, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    auto corner = [&](float x, float y) { return SDL_FPoint{cx + x * c - y * s, cy + x * s + y * c}; };
    return quad({corner(-half, -half), corner(half, -half), corner(half, half), corner(-half, half)});
}

Uint32 red(Uint32 p) { return (p >> 16) & 0xFF; }

}  // namespace

TEST(CpuRasterTest, APictureAtItsOwnSizeIsCopiedToTheNearestWholePixel) {
    // 4x2 texels of distinct colours, drawn at an offset of a fraction of a pixel: every texel
    // lands whole on one pixel (no blur), the rect covers exactly 4x2 pixels.
    std::vector<Uint32> texels;
    for (Uint32 i = 0; i < 8; ++i) texels.push_back(0xFF000000u | (i * 30u) << 16);
    const cpu::Texture tex{texels.data(), 4, 4, 2};
    for (float offset : {0.0f, 0.3f, -0.4f}) {
        SCOPED_TRACE(offset);
        Canvas c(8, 6);
        cpu::drawPolygon(c.target(), tex, rect(2 + offset, 3 + offset, 4, 2).data(), 4, true);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
                EXPECT_EQ(c.at(x, y), inside ? texels[static_cast<size_t>((y - 3) * 4 + x - 2)] : kBlack)
                    << x << "," << y;
            }
    }
}

TEST(CpuRasterTest, AScaledPictureIsFilteredAndItsColourModulated) {
    // Two texels, black and white, stretched over 40 pixels: a smooth ramp between the texel
    // centres (as a GPU's linear filter draws it), flat beyond them; tinted half red.
    const Uint32 texels[2] = {0xFF000000u, 0xFFFFFFFFu};
    const cpu::Texture tex{texels, 2, 2, 1};
    Canvas c(40, 1);
    cpu::drawPolygon(c.target(), tex, rect(0, 0, 40, 1, {128, 255, 255, 255}).data(), 4, false);
    EXPECT_EQ(red(c.at(0)), 0u);
    EXPECT_EQ(red(c.at(39)), 128u);
    int steps = 0;
    for (int x = 1; x < 40; ++x) {
        EXPECT_GE(red(c.at(x)), red(c.at(x - 1))) << x;
        if (red(c.at(x)) != red(c.at(x - 1))) ++steps;
    }
    EXPECT_GE(steps, 15) << "a ramp, not the nearest texel's step";
    const Uint32 mid = c.at(20);
    EXPECT_EQ(mid >> 8 & 0xFF, mid & 0xFF) << "green and blue stay untinted";
    EXPECT_GT(mid >> 8 & 0xFF, red(mid));
}

TEST(CpuRasterTest, TurnedTranslucentQuadsDrawEveryPixelOnceAndStayInTheClip) {
    // A half-transparent white square turned 30 degrees, drawn as one polygon and as the two
    // triangles a GPU cuts it into: inside, every pixel is blended exactly once (a pixel drawn
    // twice on the diagonal would be brighter, one missed would stay black). The clip cuts it.
    const Uint32 glass[1] = {0x80FFFFFFu};
    const cpu::Texture tex{glass, 1, 1, 1};
    for (bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "two triangles" : "one polygon");
        Canvas c(100, 100);
        cpu::Target t = c.target();
        t.clip = {0, 0, 100, 60};
        const std::vector<SDL_Vertex> q = turned(50, 50, 30, 30);
        if (triangles) {
            const SDL_Vertex second[3] = {q[0], q[2], q[3]};
            cpu::drawPolygon(t, tex, q.data(), 3, true);
            cpu::drawPolygon(t, tex, second, 3, true);
        } else {
            cpu::drawPolygon(t, tex, q.data(), 4, true);
        }
        int inside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - 50, dy = static_cast<float>(y) + 0.5f - 50;
                if (y >= 60) {
                    ASSERT_EQ(c.at(x, y), kBlack) << "outside the clip at " << x << "," << y;
                } else if (dx * dx + dy * dy < 28 * 28) {
                    ++inside;
                    ASSERT_EQ(red(c.at(x, y)), 128u) << x << "," << y;
                }
            }
        EXPECT_GT(inside, 1000);
    }
}

TEST(CpuRasterTest, AQuadFarLargerThanTheScreenCoversItAndANonFiniteOneDrawsNothing) {
    // A picture zoomed far past the screen (corners beyond what a pixel index can hold) still
    // covers every pixel of the clip; corners that are not numbers draw nothing.
    const Uint32 white[1] = {0xFFFFFFFFu};
    const cpu::Texture tex{white, 1, 1, 1};
    Canvas huge(16, 8);
    cpu::drawPolygon(huge.target(), tex, rect(-1e20f, -1e20f, 2e20f, 2e20f).data(), 4, false);
    for (Uint32 p : huge.px) ASSERT_EQ(p, 0xFFFFFFFFu);
    Canvas broken(16, 8);
    cpu::drawPolygon(broken.target(), tex, rect(0, 0, std::numeric_limits<float>::infinity(), 8).data(), 4, false);
    cpu::drawPolygon(broken.target(), tex, rect(std::nanf(""), 0, 8, 8).data(), 4, false);
    for (Uint32 p : broken.px) ASSERT_EQ(p, kBlack);
}
