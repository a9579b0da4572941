// The window runner on SDL's offscreen video driver (no display needed): frames, screenshots,
// mouse, finger and back-key input, quit, and the clear failure without any video.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/register.h"
#include "engine/sdl/sdl_app.h"
#include "x11_grab.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope.
class EnvVar {
  public:
    // Copies the old value into a string before calling setenv, because the pointer getenv returns
    // may stop being valid once the variable is replaced. The final 1 makes setenv overwrite a
    // value that is already there.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        ::setenv(name, value, 1);
    }
    // had_ separates a variable that was unset from one that was set to an empty string: the first
    // is removed again, the second gets its empty value back.
    ~EnvVar() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Kept as a bare pointer and used again in the destructor, so the name must outlive this
    // object; the tests here pass string literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class SdlAppTest : public ::testing::Test {
  protected:
    SdlAppTest() {
        log::init({}, true);
        registerEngineComponents();
        e = std::make_unique<Engine>(EngineConfig{MEADOW_ASSETS_DIR, ":memory:", 1 / 60.f, false});
    }
    std::unique_ptr<Engine> e;
    // Members are initialised before the constructor body runs, so the dummy audio driver is
    // already chosen when the body creates the engine. Creating the engine in an initialiser of e
    // would reverse that order.
    EnvVar audio{"SDL_AUDIODRIVER", "dummy"};
};

// SDL finds no video driver of this name, so the run has to end before its first frame, with a
// message that names the option to use instead.
TEST_F(SdlAppTest, WithoutVideoFailsWithExitCodeTwoAndSuggestsHeadless) {
    EnvVar video("SDL_VIDEODRIVER", "no_such_driver");
    SdlApp app;
    EXPECT_EQ(app.run(*e), 2);
    EXPECT_NE(app.error().find("--headless"), std::string::npos) << app.error();
    EXPECT_EQ(app.framesRun(), 0);
}

TEST_F(SdlAppTest, RunsFramesWithInputScreenshotAndQuit) {
    EnvVar video("SDL_VIDEODRIVER", "offscreen");
    e->world().create("Main Camera")->addComponent<Camera>()->background = {0, 0, 0, 1};
    Obj canvas = e->world().create("Canvas");
    canvas->setLocalScale({0.01f, 0.01f, 1});
    Obj box = e->world().create("Box", canvas);
    box->setSize({400, 400});
    auto* img = box->addComponent<Image>();
    img->sprite = Sprite::named("coin");
    img->color = {1, 0, 0, 1};

    const fs::path shot =
        fs::temp_directory_path() / ("meadow-window-" + std::to_string(::getpid()) + ".png");
    SdlAppOptions o;
    o.width = 640;
    o.height = 360;
    o.screenshotFrame = 2;
    o.screenshotPath = shot.string();
    // An upper bound only: the quit event pushed in the fifth callback should end the run long
    // before it, and the frame count checked below tells the two endings apart.
    o.maxFrames = 100;
    SdlApp app(o);

    // SDL_PushEvent copies the event into its queue, so a local event can be changed and pushed
    // again, as the press and release below do.
    auto push = [](SDL_Event ev) { SDL_PushEvent(&ev); };
    int frame = 0;
    Vec2 mouse{}, finger{};
    bool back = false;
    // A marker entry made before the run. If the run replaced or cleared the record, it would no
    // longer be at the front when checked below.
    e->audio().recorded()->push_back({"before the window", true, false, 1});
    const int code = app.run(*e, [&] {
        // Events pushed here are read at the start of the next frame.
        switch (++frame) {
            case 1: {
                SDL_Event ev{};
                ev.type = SDL_MOUSEBUTTONDOWN;
                ev.button.button = SDL_BUTTON_LEFT;
                ev.button.x = 160;
                ev.button.y = 90;
                push(ev);
                ev.type = SDL_MOUSEBUTTONUP;
                push(ev);
                SDL_Event key{};
                key.type = SDL_KEYDOWN;
                key.key.keysym.sym = SDLK_ESCAPE;
                push(key);
                break;
            }
            // Samples what the events from the first callback led to, then pushes a touch. SDL
            // gives finger positions as fractions of the window with y down, so 0.25 from the top
            // is expected as 0.75 of the height from the bottom.
            case 3: {
                mouse = e->input().pointer();
                back = e->input().backKeyDown();
                SDL_Event ev{};
                ev.type = SDL_FINGERDOWN;
                ev.tfinger.fingerId = 7;
                ev.tfinger.x = 0.75f;
                ev.tfinger.y = 0.25f;
                push(ev);
                break;
            }
            case 5: {
                finger = e->input().pointer();
                SDL_Event ev{};
                ev.type = SDL_QUIT;
                push(ev);
                break;
            }
        }
    });
    ASSERT_EQ(code, 0) << app.error();
    EXPECT_EQ(app.framesRun(), 5) << "the quit request ends the run";
    // The output may have more pixels than the window has points, so the expected positions are
    // scaled. The added half aims at the middle of a window point: with a 1280x720 output, (160,
    // 90) becomes x 160.5 * 2 = 321 and y 720 - 90.5 * 2 = 539.
    const int w = e->outputWidth(), h = e->outputHeight();
    ASSERT_GT(w, 0);
    // Window points to output pixels, y up from the bottom.
    const float sx = static_cast<float>(w) / 640, sy = static_cast<float>(h) / 360;
    EXPECT_NEAR(mouse.x, 160.5f * sx, 1.5f);
    EXPECT_NEAR(mouse.y, h - 90.5f * sy, 1.5f);
    EXPECT_NEAR(finger.x, 0.75f * w, 1.5f);
    EXPECT_NEAR(finger.y, 0.75f * h, 1.5f);
    EXPECT_TRUE(back) << "Escape is the back key";

    ASSERT_NE(e->audio().recorded(), nullptr);
    ASSERT_FALSE(e->audio().recorded()->empty());
    EXPECT_EQ(e->audio().recorded()->front().clip, "before the window") << "the sound record spans the run";

    SDL_Surface* raw = IMG_Load(shot.string().c_str());
    ASSERT_NE(raw, nullptr) << "no screenshot: " << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Rows are stepped by pitch, as a surface may pad them beyond w * 4 bytes. RGBA32 puts the
    // bytes in the order red, green, blue, alpha on any machine.
    auto px = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
    const Uint8* centre = px(s->w / 2, s->h / 2);
    EXPECT_GT(centre[0], 100) << "the coin, tinted red, is in the middle";
    EXPECT_LT(centre[1], 60);
    const Uint8* corner = px(2, 2);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << "the camera background is black";
    SDL_FreeSurface(s);
    fs::remove(shot);
}

}  // namespace

namespace {

// On a real X display without a window manager (the window test runs it under Xvfb): F11 asks
// for fullscreen, nothing carries it out, and the picture must keep following the real window.
TEST_F(SdlAppTest, AFullscreenRequestNobodyCarriesOutLeavesTheViewAtTheWindowsSize) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || std::getenv("MEADOW_FULLSCREEN_TEST") == nullptr)
        GTEST_SKIP() << "needs an X display without a window manager (ctest window.fullscreen)";
    EnvVar video("SDL_VIDEODRIVER", "x11");
    SdlAppOptions o;
    o.width = 1000;
    o.height = 562;
    o.maxFrames = 120;
    SdlApp app(o);
    int outW = 0, outH = 0;
    const int code = app.run(*e, [&] {
        // Sent once the window has run some frames; the many frames left give the window system
        // time to answer or ignore the request. The sizes are overwritten in each callback, so the
        // last one is what gets checked.
        if (app.framesRun() == 5) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&key);
        }
        outW = e->outputWidth();
        outH = e->outputHeight();
    });
    ASSERT_EQ(code, 0) << app.error();
    EXPECT_EQ(outW, 1000);
    EXPECT_EQ(outH, 562);
}

}  // namespace

namespace {

// Frames that change a small part of the screen redraw and present only that part. On a real X
// display (the window test runs it under Xvfb), what the window system shows after many such
// frames must equal the same picture drawn whole: with the back buffer kept and copied in parts
// (partial presents), with the kept frame texture swapped whole, and drawn on the CPU into the
// window's surface and sent in parts.
struct Presenting {
    const char* name;
    const char* renderer;  // MEADOW_RENDERER
    const char* partial;   // MEADOW_PARTIAL_PRESENT
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Presenting& p, std::ostream* os) { *os << p.name; }
class PartialRedrawTest : public SdlAppTest, public ::testing::WithParamInterface<Presenting> {};

TEST_P(PartialRedrawTest, WhatTheWindowShowsAfterPartialRedrawsIsTheWholeFrame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || std::getenv("MEADOW_X11_TEST") == nullptr)
        GTEST_SKIP() << "needs an X display (ctest window.partial_redraw)";
    EnvVar video("SDL_VIDEODRIVER", "x11");
    // Both settings are in place before the app is created and are restored when the test ends, so
    // one case does not leak into the next.
    EnvVar renderer("MEADOW_RENDERER", GetParam().renderer);
    EnvVar partial("MEADOW_PARTIAL_PRESENT", GetParam().partial);
    e->world().create("Main Camera")->addComponent<Camera>()->background = {0.2f, 0.4f, 0.9f, 1};
    Obj canvas = e->world().create("Canvas");
    canvas->setLocalScale({0.01f, 0.01f, 1});
    Obj bg = e->world().create("Background", canvas);
    bg->setSize({1920, 1080});
    bg->addComponent<Image>()->sprite = Sprite::named("home_bg");
    Obj mover = e->world().create("Mover", canvas);
    mover->setSize({200, 200});
    mover->addComponent<Image>()->sprite = Sprite::named("coin");
    Obj spinner = e->world().create("Spinner", canvas);
    spinner->setSize({160, 160});
    spinner->setLocalPosition({300, -200, 0});
    spinner->addComponent<Image>()->sprite = Sprite::named("sparkle");

    SdlAppOptions o;
    o.width = 640;
    o.height = 360;
    o.maxFrames = 44;
    o.renderer.keepFrame = true;
    SDL_Window* window = nullptr;
    bool partialPresents = false;
    // The window and the way of presenting are known only once the renderer exists. The window
    // pointer is used only in the frame callback, while the run is still going.
    o.onReady = [&](SdlRenderer& r) {
        window = SDL_RenderGetWindow(r.sdl());
        partialPresents = r.presentsChangedRectsOnly();
    };
    SdlApp app(o);
    WindowPixels afterParts, whole;
    bool grabbed = true;
    const int code = app.run(*e, [&] {
        const int f = app.framesRun();
        // The mover goes from (-600, 100) to about (482, -164) at frame 29 and passes over the
        // turning spinner: at frame 24 it is near (295, -118), with the spinner at (300, -200).
        // Overlapping changed areas are therefore covered as well.
        if (f < 30) {
            // Moves and turns over the background; still from frame 30 on.
            mover->setLocalPosition({-600.0f + 37.3f * static_cast<float>(f), 100.0f - 9.1f * static_cast<float>(f), 0});
            spinner->setLocalRotation(7.7f * static_cast<float>(f));
        }
        // The scene has been still since frame 30, so this grab holds what the partial redraws
        // left behind. The redraw requested after it draws the same scene whole, and the grab at
        // frame 43 leaves it a few frames to reach the display.
        if (f == 40) {
            grabbed = grabbed && grabWindow(window, afterParts);
            e->requestRedraw();
        }
        if (f == 43) grabbed = grabbed && grabWindow(window, whole);
    });
    ASSERT_EQ(code, 0) << app.error();
    // Asking for partial presents does not ensure them; without this check the case would pass
    // while testing the whole-frame path.
    if (std::string(GetParam().partial) == "1" && !partialPresents)
        GTEST_SKIP() << "this GL driver cannot copy part of the back buffer";
    ASSERT_TRUE(grabbed) << "the window could not be read";
    ASSERT_EQ(afterParts.w, whole.w);
    ASSERT_EQ(afterParts.h, whole.h);
    // Compares channel by channel, so differ counts channels, not pixels, and a difference of up
    // to 2 is accepted. Dividing by 3 gives the pixel: at width 640, index 1925 is pixel 641,
    // reported as x 1, y 1.
    size_t differ = 0, firstAt = 0;
    for (size_t i = 0; i < whole.rgb.size(); ++i)
        if (std::abs(int{afterParts.rgb[i]} - int{whole.rgb[i]}) > 2 && differ++ == 0) firstAt = i / 3;
    EXPECT_EQ(differ, 0u) << "first at x " << firstAt % static_cast<size_t>(whole.w) << ", y "
                          << firstAt / static_cast<size_t>(whole.w);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Presents, PartialRedrawTest,
                         ::testing::Values(Presenting{"BackBufferInParts", "gl", "1"},
                                           Presenting{"KeptFrameSwappedWhole", "gl", "0"},
                                           Presenting{"WindowSurfaceInParts", "software", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
