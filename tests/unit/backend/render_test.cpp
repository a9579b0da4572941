// The SDL renderer, drawn headless: pictures land on the right pixels in the right order and
// colour, fills cut them, missing pictures show the placeholder, texts and erase masks draw.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/components/camera.h"
#include "engine/components/erase_mask.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/register.h"
#include "engine/render_system.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
           body + "</svg>";
}

// Two asset folders of small pictures of known colours: "full" has a placeholder picture (solid
// green), "bare" has none, so the built-in checker shows.
fs::path fixtureRoot(bool withPlaceholder) {
    const fs::path root = fs::temp_directory_path() / ("meadow-render-test-" + std::to_string(::getpid()) +
                                                       (withPlaceholder ? "-full" : "-bare"));
    // Written once per process: a folder left by an earlier process with the same id may come
    // from an older build and lack pictures.
    static bool written[2] = {false, false};
    if (written[withPlaceholder ? 1 : 0]) return root;
    written[withPlaceholder ? 1 : 0] = true;
    fs::remove_all(root);
    write(root / "art/white.svg", svg(64, 64, "<rect width=\"64\" height=\"64\" fill=\"#FFFFFF\"/>"));
    write(root / "art/halves.svg", svg(64, 32,
                                       "<rect width=\"32\" height=\"32\" fill=\"#FF0000\"/>"
                                       "<rect x=\"32\" width=\"32\" height=\"32\" fill=\"#0000FF\"/>"));
    // The edge sits inside a pixel of the natural size: only a larger raster keeps it sharp.
    write(root / "art/edge.svg", svg(10, 10,
                                     "<rect width=\"4.5\" height=\"10\" fill=\"#FF0000\"/>"
                                     "<rect x=\"4.5\" width=\"5.5\" height=\"10\" fill=\"#0000FF\"/>"));
    write(root / "art/glass.svg", svg(64, 64, "<rect width=\"64\" height=\"64\" fill=\"#FFFFFF\" fill-opacity=\"0.5\"/>"));
    write(root / "art/broken.svg", "this is not a picture");
    // Wider than a texture strip: four bands, and a slanted edge across the first strip border.
    write(root / "art/wide.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"100\" "
                                 "viewBox=\"0 0 2000 50\">"
                                 "<rect width=\"500\" height=\"50\" fill=\"#FF0000\"/>"
                                 "<rect x=\"500\" width=\"500\" height=\"50\" fill=\"#00FF00\"/>"
                                 "<rect x=\"1000\" width=\"500\" height=\"50\" fill=\"#0000FF\"/>"
                                 "<rect x=\"1500\" width=\"500\" height=\"50\" fill=\"#FFFFFF\"/>"
                                 "<path d=\"M 480 0 L 560 50 L 480 50 Z\" fill=\"#000000\"/></svg>");
    write(root / "art/big_red.svg", svg(600, 600, "<rect width=\"600\" height=\"600\" fill=\"#FF0000\"/>"));
    write(root / "art/big_blue.svg", svg(600, 600, "<rect width=\"600\" height=\"600\" fill=\"#0000FF\"/>"));
    if (withPlaceholder)
        write(root / "art/placeholder.svg",
              svg(32, 32, "<rect width=\"32\" height=\"32\" fill=\"#00FF00\"/>"));
    return root;
}

// Screen (1920x1080) with a black camera view and a canvas whose units are output pixels, with
// (0, 0) at the centre (960, 540) and y up.
class RenderTest : public ::testing::Test {
  protected:
    explicit RenderTest(bool withPlaceholder = true) {
        log::init({}, true);
        registerEngineComponents();
        e = std::make_unique<Engine>(
            EngineConfig{fixtureRoot(withPlaceholder).string(), ":memory:", 1 / 60.f, false});
        Obj cam = e->world().create("Main Camera");
        cam->addComponent<Camera>()->background = kBlack;
        canvas = e->world().create("Canvas");
        canvas->setLocalScale({0.01f, 0.01f, 1});
        e->setOutputSize(r.width(), r.height());
        e->setRenderBackend(&r);
    }
    ~RenderTest() override { e->setRenderBackend(nullptr); }

    Obj image(const std::string& art, Vec2 pos, Vec2 size, Color c = kWhite, Obj parent = {}) {
        Obj o = e->world().create(art, parent ? parent : canvas);
        o->setLocalPosition({pos.x, pos.y, 0});
        o->setSize(size);
        auto* img = o->addComponent<Image>();
        img->sprite = Sprite::named(art);
        img->color = c;
        return o;
    }
    void draw() { e->runFrames(1); }
    // The output pixel at canvas point (x, y).
    SDL_Color at(float x, float y) const {
        return r.pixel(static_cast<int>(960 + x), static_cast<int>(540 - y));
    }

    HeadlessRenderer r{1920, 1080};
    std::unique_ptr<Engine> e;
    Obj canvas;
};

::testing::AssertionResult near(SDL_Color got, Color want, int tolerance = 3) {
    const int w[3] = {int(want.r * 255 + 0.5f), int(want.g * 255 + 0.5f), int(want.b * 255 + 0.5f)};
    const int g[3] = {got.r, got.g, got.b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(w[i] - g[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got rgb(" << g[0] << "," << g[1] << "," << g[2] << "), want rgb(" << w[0] << ","
                   << w[1] << "," << w[2] << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(RenderTest, QuadCoversItsRectInItsColour) {
    image("white", {200, 100}, {100, 60}, kRed);
    draw();
    EXPECT_TRUE(near(at(200, 100), kRed));
    EXPECT_TRUE(near(at(153, 127), kRed));  // just inside the corners
    EXPECT_TRUE(near(at(247, 73), kRed));
    EXPECT_TRUE(near(at(145, 100), kBlack));  // just outside each side
    EXPECT_TRUE(near(at(255, 100), kBlack));
    EXPECT_TRUE(near(at(200, 135), kBlack));
    EXPECT_TRUE(near(at(200, 65), kBlack));
}

TEST_F(RenderTest, TransformsMoveTheTexture) {
    // halves: red on the left, blue on the right.
    struct Case {
        const char* name;
        Vec3 scale;
        float rotation;
        Vec2 a, b;  // canvas points expected red and blue
    } cases[] = {
        {"plain", {1, 1, 1}, 0, {-60, 0}, {60, 0}},
        {"mirrored", {-1, 1, 1}, 0, {60, 0}, {-60, 0}},
        {"upside down", {1, 1, 1}, 180, {60, 0}, {-60, 0}},
        {"quarter turn counter-clockwise", {1, 1, 1}, 90, {0, -60}, {0, 60}},
    };
    Obj o = image("halves", {0, 0}, {200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o->setLocalScale(c.scale);
        o->setLocalRotation(c.rotation);
        draw();
        EXPECT_TRUE(near(at(c.a.x, c.a.y), kRed));
        EXPECT_TRUE(near(at(c.b.x, c.b.y), kBlue));
    }
}

TEST_F(RenderTest, HierarchyOrderIsDrawOrder) {
    Obj a = image("white", {0, 0}, {100, 100}, kRed);
    Obj b = image("white", {0, 0}, {100, 100}, kBlue);
    draw();
    EXPECT_TRUE(near(at(0, 0), kBlue)) << "the later sibling is on top";
    a->setAsLastSibling();
    draw();
    EXPECT_TRUE(near(at(0, 0), kRed));
    image("white", {0, 0}, {40, 40}, kWhite, b);
    b->setAsLastSibling();
    draw();
    EXPECT_TRUE(near(at(0, 0), kWhite)) << "a child is drawn over its parent";
    EXPECT_TRUE(near(at(40, 0), kBlue));
}

TEST_F(RenderTest, AHeldButtonIsDrawnSquashedAndSpringsBackWhenLetGo) {
    Obj b = image("white", {0, 0}, {200, 200}, kRed);
    b->addComponent<Button>();
    image("white", {400, 0}, {200, 200}, kRed);  // a picture that takes no touches
    draw();
    e->input().push({PointerEvent::Down, {960, 540}});
    for (int i = 0; i < 10; ++i) draw();
    EXPECT_TRUE(near(at(105, 0), kRed)) << "wider while held";
    EXPECT_TRUE(near(at(0, 95), kBlack)) << "and lower";
    EXPECT_EQ(b->size().x, 200) << "the rect (and so the hit test) stays";
    EXPECT_TRUE(near(at(505, 0), kBlack)) << "only the held object";
    e->input().push({PointerEvent::Up, {960, 540}});
    for (int i = 0; i < 40; ++i) draw();
    EXPECT_TRUE(near(at(105, 0), kBlack));
    EXPECT_TRUE(near(at(0, 95), kRed)) << "back to its shape";
    EXPECT_TRUE(near(at(0, 0), kRed)) << "no grey tint";
}

TEST_F(RenderTest, CanvasGroupsMultiplyAlpha) {
    struct Case {
        const char* name;
        float outer, inner;
        bool innerIgnoresParents;
        float grey;
    } cases[] = {
        {"half", 0.5f, 1, false, 0.5f},
        {"nested halves", 0.5f, 0.5f, false, 0.25f},
        {"inner ignores the outer", 0.5f, 0.5f, true, 0.5f},
        {"outer hidden", 0, 1, false, 0},
    };
    Obj outer = e->world().create("Outer", canvas);
    Obj inner = e->world().create("Inner", outer);
    auto* og = outer->addComponent<CanvasGroup>();
    auto* ig = inner->addComponent<CanvasGroup>();
    image("white", {0, 0}, {100, 100}, kWhite, inner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        og->alpha = c.outer;
        ig->alpha = c.inner;
        ig->ignoreParentGroups = c.innerIgnoresParents;
        draw();
        EXPECT_TRUE(near(at(0, 0), {c.grey, c.grey, c.grey, 1}));
    }
}

// An opaque picture over the whole screen hides the clear and the camera's background, which are
// then not drawn at all; anything that lets light through must still be drawn over them. Each
// case follows a frame of solid blue, which shows through wherever the clear went missing.
TEST_F(RenderTest, WhatAnOpaquePictureHidesIsSkippedAndNothingElse) {
    struct Case {
        const char* name;
        const char* art;
        Vec2 size;
        float alpha;
        Color left, right;  // at (-900, 0) and at (900, 500)
    } cases[] = {
        {"opaque, whole screen", "white", {1920, 1080}, 1, kRed, kRed},
        {"opaque, the left half", "white", {960, 1080}, 1, kRed, kBlack},
        {"opaque picture faded", "white", {1920, 1080}, 0.5f, {0.5f, 0, 0, 1}, {0.5f, 0, 0, 1}},
        {"translucent picture", "glass", {1920, 1080}, 1, {0.5f, 0, 0, 1}, {0.5f, 0, 0, 1}},
    };
    Obj blue = image("white", {0, 0}, {1920, 1080}, kBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        blue->setActive(true);
        draw();
        ASSERT_TRUE(near(at(0, 0), kBlue));
        blue->setActive(false);
        Obj top = image(c.art, {c.size.x / 2 - 960, 0}, c.size, {1, 0, 0, c.alpha});
        draw();
        EXPECT_TRUE(near(at(-900, 0), c.left, 4));
        EXPECT_TRUE(near(at(900, 500), c.right, 4));
        e->world().destroy(top);
    }
}

TEST_F(RenderTest, FillAmountCutsThePicture) {
    struct Case {
        const char* name;
        int method;
        float amount;
        Vec2 shown, hidden;
    } cases[] = {
        {"horizontal half keeps the left", FillHorizontal, 0.5f, {-50, 0}, {50, 0}},
        {"horizontal quarter", FillHorizontal, 0.25f, {-80, 0}, {-20, 0}},
        {"vertical half keeps the bottom", FillVertical, 0.5f, {-50, -50}, {-50, 50}},
    };
    Obj o = image("halves", {0, 0}, {200, 200});
    auto* img = o->getComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        draw();
        EXPECT_TRUE(near(at(c.shown.x, c.shown.y), kRed));
        EXPECT_TRUE(near(at(c.hidden.x, c.hidden.y), kBlack));
    }
    img->fillMethod = FillHorizontal;
    img->fillAmount = 0.75f;
    draw();
    EXPECT_TRUE(near(at(40, 0), kBlue))
        << "the kept part shows its own part of the picture, not a squeezed whole";
}

TEST_F(RenderTest, SvgIsRasterisedAtTheSizeItIsDrawn) {
    // edge.svg is 10 px wide with the colour change at 4.5 px; drawn 100 times larger the
    // change must stay within a few pixels instead of a 100-pixel smear.
    image("edge", {0, 0}, {1000, 100});
    draw();
    const float edge = -500 + 450;
    EXPECT_TRUE(near(at(edge - 30, 0), kRed, 8));
    EXPECT_TRUE(near(at(edge + 30, 0), kBlue, 8));
}

int linesMentioning(const std::string& what) {
    int n = 0;
    for (const std::string& l : log::takeRecent())
        if (l.find(what) != std::string::npos) ++n;
    return n;
}

class PlaceholderTest : public RenderTest, public ::testing::WithParamInterface<bool> {
  protected:
    PlaceholderTest() : RenderTest(GetParam()) {}
};

TEST_P(PlaceholderTest, MissingOrBrokenPictureShowsThePlaceholderAndWarnsOnce) {
    for (const char* name : {"no_such_picture", "broken"}) {
        SCOPED_TRACE(name);
        log::takeRecent();
        Obj o = image(name, {0, 0}, {200, 200});
        draw();
        draw();
        EXPECT_EQ(linesMentioning(name), 1);
        const SDL_Color c = at(0, 0);
        if (GetParam()) {
            EXPECT_TRUE(near(c, {0, 1, 0, 1})) << "the placeholder picture";
        } else {
            const bool magenta = near(c, {1, 0, 1, 1}), white = near(c, kWhite);
            EXPECT_TRUE(magenta || white) << "the built-in checker";
            EXPECT_TRUE(near(at(-99 + 12, 99 - 12), {1, 0, 1, 1}))
                << "the checker starts magenta at the top left";
        }
        e->world().destroy(o);
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPlaceholderArt, PlaceholderTest, ::testing::Bool());

// Where the light pixels of a text on black are: mean x and the ink's bounding box.
struct Ink {
    int count = 0;
    float meanX = 0, meanY = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Ink ink(const HeadlessRenderer& r, SDL_Color want) {
    Ink k;
    double sum = 0, sumY = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const SDL_Color c = r.pixel(x, y);
            if (std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) > 60) continue;
            ++k.count;
            sum += x;
            sumY += y;
            k.x0 = std::min(k.x0, x);
            k.x1 = std::max(k.x1, x);
            k.y0 = std::min(k.y0, y);
            k.y1 = std::max(k.y1, y);
        }
    k.meanX = k.count ? static_cast<float>(sum / k.count) : 0;
    k.meanY = k.count ? static_cast<float>(sumY / k.count) : 0;
    return k;
}

TEST_F(RenderTest, TextIsDrawnInsideItsRectByAlignment) {
    ASSERT_FALSE(r.renderer().fontPath().empty()) << "no font installed";
    Obj o = e->world().create("Label", canvas);
    o->setSize({800, 100});
    auto* t = o->addComponent<Text>();
    t->text = "Hello";
    t->fontSize = 60;
    t->color = kWhite;
    struct Case {
        const char* name;
        int align;
        float minMean, maxMean;
    } cases[] = {
        {"left", AlignLeft, 560, 760},
        {"centre", AlignCenter, 930, 990},
        {"right", AlignRight, 1160, 1360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t->align = c.align;
        draw();
        const Ink k = ink(r, {255, 255, 255, 255});
        EXPECT_GT(k.count, 500);
        EXPECT_GT(k.meanX, c.minMean);
        EXPECT_LT(k.meanX, c.maxMean);
        EXPECT_GE(k.x0, 560);
        EXPECT_LE(k.x1, 1360);
        EXPECT_GE(k.y0, 490);
        EXPECT_LE(k.y1, 590);
    }
}

TEST_F(RenderTest, TextTurnsWithItsObjectAndGetsItsOutline) {
    ASSERT_FALSE(r.renderer().fontPath().empty()) << "no font installed";
    Obj o = e->world().create("Label", canvas);
    o->setSize({800, 100});
    auto* t = o->addComponent<Text>();
    t->text = "Hello there";
    t->fontSize = 60;
    t->color = kWhite;
    draw();
    const Ink flat = ink(r, {255, 255, 255, 255});
    EXPECT_GT(flat.x1 - flat.x0, 2 * (flat.y1 - flat.y0));
    EXPECT_EQ(ink(r, {255, 0, 0, 255}).count, 0);

    o->setLocalRotation(90);
    t->outline = kRed;
    draw();
    const Ink turned = ink(r, {255, 255, 255, 255});
    EXPECT_GT(turned.y1 - turned.y0, 2 * (turned.x1 - turned.x0));
    EXPECT_GT(ink(r, {255, 0, 0, 255}).count, 200) << "the outline colour shows around the glyphs";

    // Turned a quarter counter-clockwise, a left-aligned line starts at the bottom.
    t->align = AlignLeft;
    draw();
    EXPECT_GT(ink(r, {255, 255, 255, 255}).meanY, 540 + 100);
}

TEST_F(RenderTest, MeasuredTextGrowsWithLengthAndSize) {
    ASSERT_FALSE(r.renderer().fontPath().empty()) << "no font installed";
    const Vec2 short40 = r.measureText("Hi", 40, true);
    const Vec2 long40 = r.measureText("Hi there, farmer", 40, true);
    const Vec2 long80 = r.measureText("Hi there, farmer", 80, true);
    const Vec2 twoLines = r.measureText("Hi there,\nfarmer", 40, true);
    EXPECT_GT(short40.x, 10);
    EXPECT_GT(long40.x, 3 * short40.x);
    EXPECT_NEAR(long80.x / long40.x, 2.0f, 0.15f);
    EXPECT_GT(long40.y, 40 * 0.9f);
    EXPECT_LT(long40.y, 40 * 1.8f);
    EXPECT_GT(twoLines.y, 1.8f * long40.y);
    EXPECT_LT(twoLines.x, long40.x);
}

TEST_F(RenderTest, EraseMaskShowsErasedCellsTransparent) {
    Obj cover = image("white", {0, 0}, {400, 200});
    auto* mask = cover->addComponent<EraseMask>();
    mask->gridWidth = 40;
    mask->gridHeight = 20;
    mask->reset();
    draw();
    EXPECT_TRUE(near(at(-100, 0), kWhite));
    // Canvas point (x, y) is world (x / 100, y / 100); the brush is 0.5 world units.
    mask->eraseAt({-1, 0}, 0.5f);
    draw();
    EXPECT_TRUE(near(at(-100, 0), kBlack)) << "erased";
    EXPECT_TRUE(near(at(100, 0), kWhite)) << "still covered";
    EXPECT_TRUE(near(at(-100, 90), kWhite)) << "outside the brush";
    mask->eraseAt({1, 0}, 0.5f);
    draw();
    EXPECT_TRUE(near(at(100, 0), kBlack)) << "a second stroke updates the texture";
    EXPECT_TRUE(near(at(-100, 0), kBlack)) << "and keeps the first";
    mask->reset();
    draw();
    EXPECT_TRUE(near(at(-100, 0), kWhite)) << "reset covers everything again";
    EXPECT_TRUE(near(at(100, 0), kWhite));
}

TEST_F(RenderTest, ScreenshotHoldsWhatWasDrawn) {
    image("white", {0, 0}, {100, 100}, kBlue);
    draw();
    const fs::path file = fs::temp_directory_path() / ("meadow-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(r.saveScreenshot(file.string()));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 1920);
    ASSERT_EQ(s->h, 1080);
    auto px = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(px(960, 540), kBlue));
    EXPECT_TRUE(near(px(100, 100), kBlack));
    SDL_FreeSurface(s);
    fs::remove(file);
}

TEST_F(RenderTest, ASceneChangeLetsGoOfTheEraseMasksOfObjectsThatAreGone) {
    // The last scene's masked picture was drawn a frame ago; the new scene holds only the other.
    Obj white = image("white", {-200, 0}, {64, 64});
    white->addComponent<EraseMask>()->reset();
    image("halves", {200, 0}, {64, 32});
    draw();
    ASSERT_EQ(r.renderer().pictureCacheSize(), 2u);
    ASSERT_EQ(r.renderer().maskCount(), 1u);
    e->world().destroy(white);
    e->world().processDestroyed();
    SdlRenderer& sdl = r.renderer();
    sdl.beginPreparing();
    sdl.preparePicture(Sprite::named("halves"), 1.0f, true);
    sdl.endPreparing();
    EXPECT_EQ(sdl.maskCount(), 0u) << "the mask of an object that is gone is not kept";
    draw();
    EXPECT_TRUE(near(at(200 - 16, 0), kRed));
    EXPECT_TRUE(near(at(200 + 16, 0), kBlue));
}

}  // namespace

// A window draws only what changed: a still frame draws nothing, and a moved picture is redrawn
// where it was and where it is, into the kept frame, leaving the rest as it was.
class KeptFrameTest : public RenderTest {
protected:
    KeptFrameTest() {
        e->setRenderBackend(nullptr);
        SdlRendererOptions o;
        o.keepFrame = true;
        kept = std::make_unique<HeadlessRenderer>(1920, 1080, o);
        e->setRenderBackend(kept.get());
        e->setDrawOnlyChanges(true);
    }
    ~KeptFrameTest() override { e->setRenderBackend(nullptr); }
    SDL_Color at(float x, float y) const { return kept->pixel(static_cast<int>(960 + x), static_cast<int>(540 - y)); }
    std::unique_ptr<HeadlessRenderer> kept;
};

TEST_F(KeptFrameTest, StillFramesDrawNothingAndAMovedPictureLeavesNoTrail) {
    Obj mover = image("white", {-400, 0}, {100, 100}, kRed);
    image("white", {400, 0}, {100, 100}, kBlue);
    draw();
    EXPECT_TRUE(e->drewLastFrame());
    draw();
    EXPECT_FALSE(e->drewLastFrame());
    EXPECT_EQ(e->render().stats().quads, 2u);  // still counted, just not drawn

    mover->setLocalPosition({-200, 0, 0});
    draw();
    EXPECT_TRUE(e->drewLastFrame());
    EXPECT_TRUE(near(at(-400, 0), kBlack));  // the old place is background again
    EXPECT_TRUE(near(at(-200, 0), kRed));
    EXPECT_TRUE(near(at(400, 0), kBlue));    // untouched, from the kept frame

    // A picture that appears changes the list of draw calls: the whole frame is drawn anew.
    image("white", {0, 300}, {100, 100}, kRed);
    draw();
    EXPECT_TRUE(near(at(0, 300), kRed));
    EXPECT_TRUE(near(at(-200, 0), kRed));
    EXPECT_TRUE(near(at(400, 0), kBlue));
    e->requestRedraw();
    draw();
    EXPECT_TRUE(e->drewLastFrame());
}

// A window starts on its first scene's pictures before its renderer exists; the first frame
// then draws what the workers made, and a scene change keeps what the new scene holds.
// A renderer that prepares pictures ahead on workers, as a window's does, drawing through SDL's
// software renderer into a 1920x1080 surface of its own once attached.
struct WindowLikeRenderer {
    explicit WindowLikeRenderer(int threads) {
        SdlRendererOptions o;
        o.prepareThreads = threads;
        draw = std::make_unique<SdlRenderer>(nullptr, o);
    }
    ~WindowLikeRenderer() {
        draw.reset();  // its textures go before their renderer
        if (sdl) SDL_DestroyRenderer(sdl);
        if (target) SDL_FreeSurface(target);
    }
    // cpuDrawn: the renderer is told its surface (pictures kept as their own pixels).
    bool attach(bool cpuDrawn = false) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        if (!sdl) return false;
        if (cpuDrawn) draw->setSurface(target);
        draw->attach(sdl);
        return true;
    }
    SDL_Color pixel(int x, int y) const {
        SDL_Color c;
        const Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch)[x];
        SDL_GetRGBA(v, target->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    std::unique_ptr<SdlRenderer> draw;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_F(RenderTest, PicturesPreparedBeforeTheRendererExistsAreWhatTheFirstFrameDraws) {
    e->setRenderBackend(nullptr);
    image("white", {-300, 0}, {200, 200}, kRed);
    image("halves", {300, 0}, {256, 128});
    WindowLikeRenderer window(2);
    SdlRenderer& early = *window.draw;
    early.setOutputSizeHint(1920, 1080);
    e->render().prepare(early);
    ASSERT_NE(early.preparer(), nullptr);
    ASSERT_TRUE(window.attach()) << SDL_GetError();
    e->setRenderBackend(&early);
    e->runFrames(1);  // prepares the scene again, as a window's first frame does, and draws it
    EXPECT_EQ(early.preparer()->rasterised(), 2) << "each picture made once, before the renderer";
    EXPECT_EQ(early.pictureCacheSize(), 2u);
    EXPECT_TRUE(near(window.pixel(660, 540), kRed));
    e->setRenderBackend(nullptr);
}

// A wide picture in a window is kept as strips: the first frame uploads only the strips on
// screen, they draw the same pixels as the whole picture, and the rest follows after the frame.
TEST_F(RenderTest, AWidePictureIsDrawnFromTheStripsOnScreenAndTheRestFollows) {
    image("wide", {1000, 0}, {4000, 100});
    draw();
    std::vector<SDL_Color> whole;
    for (int x = 0; x < 1920; ++x) whole.push_back(r.pixel(x, 540));

    e->setRenderBackend(nullptr);
    WindowLikeRenderer window(2);
    ASSERT_TRUE(window.attach()) << SDL_GetError();
    SdlRenderer* strips = window.draw.get();
    e->render().prepare(*strips);  // as a window does when a scene comes in
    e->setRenderBackend(strips);
    e->runFrames(1);
    // The picture spans output x -40 .. 3960: strips 0 and 1 (picture columns 0 .. 2047) show.
    EXPECT_EQ(strips->pictureCacheSize(), 2u);
    int differ = 0, firstAt = -1;
    for (int x = 0; x < 1920; ++x) {
        const SDL_Color c = window.pixel(x, 540);
        const SDL_Color w = whole[static_cast<size_t>(x)];
        if (std::abs(c.r - w.r) + std::abs(c.g - w.g) + std::abs(c.b - w.b) > 12 && differ++ == 0) firstAt = x;
    }
    EXPECT_EQ(differ, 0) << "first at x " << firstAt;
    // After each frame, as a window does; a strip the workers have not made yet waits for a later one.
    for (int frame = 0; frame < 500 && strips->pictureCacheSize() < 4; ++frame) {
        strips->uploadAhead(1000);
        if (strips->pictureCacheSize() < 4) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(strips->pictureCacheSize(), 4u) << "the strips off the screen are uploaded ahead";
    e->setRenderBackend(nullptr);
}

// At a scene change a window refills a large texture the change let go with a new picture of its
// size (no GPU memory to allocate and clear on the frame that shows the scene).
TEST_F(RenderTest, ASceneChangeRefillsALargeTextureItLetGo) {
    // SDL's textures, and pictures kept as their own pixels for the CPU rasteriser (a surface
    // given by setSurface).
    e->setRenderBackend(nullptr);
    for (bool cpuDrawn : {false, true}) {
        SCOPED_TRACE(cpuDrawn ? "drawn on the CPU" : "SDL textures");
        Obj old = image("big_red", {-300, 0}, {600, 600});
        Obj next = image("big_blue", {300, 0}, {600, 600});
        next->setActive(false);
        WindowLikeRenderer surface(1);
        ASSERT_TRUE(surface.attach(cpuDrawn)) << SDL_GetError();
        SdlRenderer* window = surface.draw.get();
        e->setRenderBackend(window);
        e->render().prepare(*window);
        e->runFrames(1);
        e->world().destroy(old);
        e->runFrames(3);  // the red picture is no longer drawn
        next->setActive(true);
        e->render().prepare(*window);  // as at a scene change: the red one goes, its texture is kept
        e->runFrames(1);
        EXPECT_EQ(window->texturesReused(), 1);
        EXPECT_TRUE(near(surface.pixel(1260, 540), kBlue)) << "the refilled texture shows the new picture";
        EXPECT_TRUE(near(surface.pixel(660, 540), kBlack));
        e->setRenderBackend(nullptr);
        e->world().destroy(next);
    }
}
