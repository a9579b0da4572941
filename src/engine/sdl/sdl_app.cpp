#include "engine/sdl/sdl_app.h"

#include <chrono>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"

namespace engine {

// sdl_x11.cpp (apart, because the X11 headers define names that clash with ours).
bool realWindowSize(SDL_Window* window, int& w, int& h);
std::function<void(const SDL_Rect&, int)> subBufferCopier(SDL_Window* window, std::string& why);
bool probeX11Display(bool& gpu, std::string& why, int& usableW, int& usableH);

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A child who has not touched the screen for a while sees only the scene's own small motions
// (a cloud, a breathing button): they run at half the rate, which halves the battery they cost.
// The next touch wakes the loop at once and brings back the full rate.
constexpr double kIdleFrameSeconds = 1.0 / 30.0;
constexpr Uint32 kIdleAfterMs = 2000;
constexpr Uint32 kHiddenDelayMs = 100;  // a minimised game wakes ten times a second, not sixty
constexpr SDL_FingerID kNoFinger = -1;
constexpr double kUploadAheadMs = 4.0;  // of a 16.7 ms frame

// Owns the window objects, so every way out of run() releases them in the right order.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    bool videoStarted = false;
    ~Window() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Puts a RecordingAudio (with the recorded events) back when the run ends, so the engine never
// holds a device whose subsystem is gone.
struct AudioSwap {
    Engine* engine = nullptr;
    ~AudioSwap() {
        if (!engine) return;
        auto rec = std::make_unique<RecordingAudio>();
        if (auto* old = engine->audio().recorded()) rec->events = *old;
        engine->audio().stopAll();
        engine->setAudio(std::move(rec));
    }
};

constexpr int kFullscreenCheckFrames = 30;  // a window manager answers a fullscreen request by then

}  // namespace

SdlApp::SdlApp(SdlAppOptions options) : options_(std::move(options)) {}

void SdlApp::defaultWindowSize(int usableW, int usableH, int& w, int& h) {
    const int maxW = static_cast<int>(usableW * 0.9), maxH = static_cast<int>(usableH * 0.9);
    w = std::min({maxW, maxH * 16 / 9, 1920});
    w = std::max(w, 320);
    h = w * 9 / 16;
}

int SdlApp::fail(const std::string& what) {
    error_ = "meadow: cannot open a window (" + what + "). Run with --headless to play without a display.";
    std::fprintf(stderr, "%s\n", error_.c_str());
    return 2;
}

int SdlApp::run(Engine& e, const std::function<void()>& perFrame, const std::function<int()>& scriptDriver) {
    frames_ = 0;
    error_.clear();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Fingers are handled as fingers; synthetic mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");

    // The game takes no typed text, yet opening the window system's input method parses the
    // locale's whole compose table (about 10 ms of every start-up on X11): an empty one does,
    // unless the player named one.
    if (!SDL_getenv("XCOMPOSEFILE")) SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    Window win;
    AudioSwap audioSwap;

    // Without a GPU the window draws through SDL's software renderer (textured quads filtered by
    // our own rasteriser) instead of GL emulated on the CPU. MEADOW_RENDERER=gl or =software
    // chooses.
    bool gpu = true;
    std::string cpuWhy;
    int usableW = 0, usableH = 0;
    const bool probed = probeX11Display(gpu, cpuWhy, usableW, usableH);
    const char* rendererSetting = SDL_getenv("MEADOW_RENDERER");
    const std::string rendererChoice = rendererSetting ? rendererSetting : "";
    bool software = rendererChoice == "software" || (rendererChoice != "gl" && !gpu);
    if (rendererChoice == "software") cpuWhy = "MEADOW_RENDERER=software";
    options_.renderer.software = software;
    // The software renderer's window surface is SDL's own X11 image, not a GL texture.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // The first scene loads and its pictures are read or rasterised on the renderer's workers
    // while SDL's video and the GL driver start, at the output size the display suggests (a
    // scene drawn at another size prepares its pictures again when drawn).
    auto startFirstScene = [&](int pw, int ph) {
        if (options_.sdlAudio) {
            auto audio = std::make_unique<SdlAudio>();
            if (auto* old = e.audio().recorded()) audio->events = *old;
            e.audio().stopAll();
            e.setAudio(std::move(audio));
            audioSwap.engine = &e;
        }
        win.renderer = std::make_unique<SdlRenderer>(nullptr, options_.renderer);
        win.renderer->setOutputSizeHint(pw, ph);
        e.setOutputSize(pw, ph);
        if (options_.beforeRenderer) options_.beforeRenderer(*win.renderer);
    };
    int w = options_.width, h = options_.height;
    if (probed && !options_.fullscreen) {
        int gw = w, gh = h;
        if (gw <= 0 || gh <= 0) defaultWindowSize(usableW, usableH, gw, gh);
        startFirstScene(gw, gh);
    }

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    win.videoStarted = true;
    // Without a display SDL falls back to drivers that show nothing; a player would wait at an
    // invisible window. They are only for whoever asks for them by name (tests).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) return fail("no display found");

    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 1920, 1080};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1920, 1080};
        defaultWindowSize(usable.w, usable.h, w, h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win.window =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win.window) return fail(SDL_GetError());
    SDL_SetWindowMinimumSize(win.window, 320, 180);

    int pw = w, ph = h;
    SDL_GetWindowSizeInPixels(win.window, &pw, &ph);
    if (!win.renderer) {
        startFirstScene(pw, ph);
    } else if (win.renderer->width() != pw || win.renderer->height() != ph) {
        win.renderer->setOutputSizeHint(pw, ph);
        e.setOutputSize(pw, ph);
    }
    SdlRenderer& renderer = *win.renderer;

    const auto rendererStart = std::chrono::steady_clock::now();
    if (!software) {
        win.sdl = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!win.sdl) {
            cpuWhy = std::string("no accelerated renderer (") + SDL_GetError() + ")";
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!win.sdl) win.sdl = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (!win.sdl) return fail(SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(win.sdl, &info);
    const bool drawsOnCpu = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL's software renderer only imitates vsync, with a sleep: the timer paces frames instead.
    bool vsync = !drawsOnCpu && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log::info("window {}x{}, renderer {}{}", w, h, info.name ? info.name : "?", vsync ? " with vsync" : "");
    const double rendererMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rendererStart).count();
    renderer.attach(win.sdl);
    // A scene loaded before the renderer existed counts as requested now: its "ready in" is the
    // time it takes beyond the window's start ("first frame presented" has the whole start-up).
    e.scenes().restartShownClock();
    if (options_.renderer.keepFrame && drawsOnCpu) {
        // The window's surface keeps the frame; only the changed rects go to the window.
        SDL_Window* window = win.window;
        renderer.setSubPresent([window](const SDL_Rect& rect, int) { SDL_UpdateWindowSurfaceRects(window, &rect, 1); });
        log::info("drawing on the CPU, presenting only what changed: {}", cpuWhy);
    } else if (options_.renderer.keepFrame) {
        std::string why;
        if (auto copy = subBufferCopier(win.window, why)) {
            renderer.setSubPresent(std::move(copy));
            // Nothing is swapped, so nothing waits for the display: the timer paces frames.
            vsync = false;
            log::info("presenting only what changed: {}", why);
        }
    }

    RenderBackend* previousBackend = e.renderBackend();
    if (options_.onReady) options_.onReady(renderer);

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double averageInterval = kFrameSeconds;
    SDL_FingerID finger = kNoFinger;
    bool mouseHeld = false;
    bool shotTaken = false;
    bool firstShown = false;
    int presentedFrames = 0;
    e.setPresentsFrames(true);
    e.setDrawOnlyChanges(true);
    struct PresentsReset {
        Engine& e;
        ~PresentsReset() {
            e.setPresentsFrames(false);
            e.setDrawOnlyChanges(false);
        }
    } presentsReset{e};

    // When the latest scene change was first shown: SDL hands over events only between frames,
    // so taps made during a long loading frame are stamped with the scene they were made on.
    Uint32 sceneShownAt = 0;
    int shownEpoch = e.input().sceneEpoch();
    auto pushPointer = [&](PointerEvent::Type type, Vec2 at, Uint32 when) {
        PointerEvent pe{type, at};
        if (static_cast<Sint32>(when - sceneShownAt) < 0) pe.epoch = shownEpoch - 1;
        e.input().push(pe);
    };

    Uint32 lastActivity = SDL_GetTicks();  // the last touch, key, window or scene change
    int checkSizeAt = -1;  // frame at which to compare SDL's window size with the real one

    int outW = 1, outH = 1;
    auto toOutput = [&](float x, float y) { return Vec2{x, static_cast<float>(outH) - y}; };
    auto windowToOutput = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(win.window, &ww, &wh);
        const float sx = static_cast<float>(outW) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(outH) / static_cast<float>(std::max(wh, 1));
        return toOutput((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy);
    };

    // One turn of the loop: events, the frame, presenting, pacing. False when the run ends.
    auto iterate = [&]() -> bool {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_GetRendererOutputSize(win.sdl, &outW, &outH);
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_KEYDOWN || ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP ||
                ev.type == SDL_MOUSEMOTION || ev.type == SDL_FINGERDOWN || ev.type == SDL_FINGERUP ||
                ev.type == SDL_FINGERMOTION || ev.type == SDL_WINDOWEVENT)
                lastActivity = SDL_GetTicks();
            switch (ev.type) {
                case SDL_QUIT:
                    e.requestQuit();
                    break;
                case SDL_APP_TERMINATING:
                    e.flushStore();
                    e.requestQuit();
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    e.flushStore();
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) e.flushStore();
                    if (ev.window.event == SDL_WINDOWEVENT_CLOSE) e.requestQuit();
                    // The window system may have lost what was shown: draw the next frame anew.
                    if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                        ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        e.requestRedraw();
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    renderer.clearCaches();
                    e.requestRedraw();
                    break;  // textures are gone
                case SDL_KEYDOWN:
                    if (ev.key.repeat) break;
                    if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                        e.input().pushBackKey();
                    if (ev.key.keysym.sym == SDLK_F11) {
                        const bool full =
                            (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                        SDL_SetWindowFullscreen(win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        checkSizeAt = frames_ + kFullscreenCheckFrames;
                    }
                    if (options_.onKey) options_.onKey(SDL_GetKeyName(ev.key.keysym.sym));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                    if (finger != kNoFinger) break;
                    mouseHeld = true;
                    pushPointer(PointerEvent::Down, windowToOutput(ev.button.x, ev.button.y), ev.button.timestamp);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                        !mouseHeld)
                        break;
                    mouseHeld = false;
                    pushPointer(PointerEvent::Up, windowToOutput(ev.button.x, ev.button.y), ev.button.timestamp);
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which == SDL_TOUCH_MOUSEID || finger != kNoFinger) break;
                    pushPointer(PointerEvent::Move, windowToOutput(ev.motion.x, ev.motion.y), ev.motion.timestamp);
                    break;
                // The first finger down is the pointer until it lifts; other fingers are ignored.
                case SDL_FINGERDOWN:
                    if (finger != kNoFinger || mouseHeld) break;
                    finger = ev.tfinger.fingerId;
                    pushPointer(PointerEvent::Down, toOutput(ev.tfinger.x * outW, ev.tfinger.y * outH),
                                ev.tfinger.timestamp);
                    break;
                case SDL_FINGERMOTION:
                    if (ev.tfinger.fingerId != finger) break;
                    pushPointer(PointerEvent::Move, toOutput(ev.tfinger.x * outW, ev.tfinger.y * outH),
                                ev.tfinger.timestamp);
                    break;
                case SDL_FINGERUP:
                    if (ev.tfinger.fingerId != finger) break;
                    finger = kNoFinger;
                    pushPointer(PointerEvent::Up, toOutput(ev.tfinger.x * outW, ev.tfinger.y * outH),
                                ev.tfinger.timestamp);
                    break;
                default:
                    break;
            }
        }
        if (e.quitRequested()) return false;

        if (frames_ == checkSizeAt) {
            // A fullscreen request that the window system did not carry out: back to the window
            // as it really is, so that the picture is drawn at its real size and not cut off.
            int sdlW = 0, sdlH = 0, realW = 0, realH = 0;
            SDL_GetWindowSize(win.window, &sdlW, &sdlH);
            if (realWindowSize(win.window, realW, realH) && (realW != sdlW || realH != sdlH)) {
                log::info("the window is {}x{}, not {}x{}: fullscreen is not available here", realW, realH, sdlW,
                          sdlH);
                SDL_SetWindowFullscreen(win.window, 0);
                SDL_SetWindowSize(win.window, realW, realH);
                SDL_GetRendererOutputSize(win.sdl, &outW, &outH);
                e.requestRedraw();
            }
        }
        const Uint32 windowFlags = SDL_GetWindowFlags(win.window);
        const bool hidden = (windowFlags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
        e.setOutputSize(outW, outH);
        const double dt = static_cast<double>(frameStart - last) / freq;
        last = frameStart;
        if (perFrame) perFrame();
        if (e.quitRequested()) return false;
        e.setRenderBackend(hidden ? nullptr : &renderer);
        if (!firstShown) e.requestRedraw();
        e.frame(static_cast<float>(dt));
        ++frames_;
        // A frame that looks like the last one is neither drawn nor presented.
        const bool presented = !hidden && e.drewLastFrame();
        if (presented) ++presentedFrames;
        if (!hidden && !shotTaken && options_.screenshotFrame > 0 && frames_ >= options_.screenshotFrame) {
            shotTaken = true;
            if (renderer.saveScreenshot(options_.screenshotPath))
                log::info("screenshot of frame {} saved to {}", frames_, options_.screenshotPath);
        }
        if (presented) {
            renderer.present();
            e.framePresented();
            if (!firstShown) {
                firstShown = true;
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                            Engine::processStart())
                                      .count();
                log::info("first frame presented {:.0f} ms after start (renderer {:.0f} ms)", ms, rendererMs);
                // Every other picture at this window's scale, in the background, for later scenes.
                renderer.warmCatalogue();
            }
        }
        // Strips of a wide picture that are not on screen yet go to the GPU a few at a time,
        // after the frame was shown.
        if (!hidden) renderer.uploadAhead(kUploadAheadMs);
        if (e.input().sceneEpoch() != shownEpoch) {
            shownEpoch = e.input().sceneEpoch();
            sceneShownAt = SDL_GetTicks();
            lastActivity = sceneShownAt;
        }
        if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) return false;

        // Pacing: vsync paces a visible window; without it (or when the driver ignores it, as
        // virtual displays do) sleep up to a 60 fps frame.
        averageInterval = averageInterval * 0.9 + dt * 0.1;
        if (vsync && frames_ > 30 && averageInterval < 0.5 * kFrameSeconds) {
            log::info("vsync has no effect here; pacing frames with a timer");
            vsync = false;
        }
        const double busy = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        // Scripts keep the full rate: their frames are the fixed steps of a headless run.
        const bool idle =
            !scriptDriver && !mouseHeld && finger == kNoFinger && SDL_GetTicks() - lastActivity > kIdleAfterMs;
        if (hidden)
            SDL_Delay(kHiddenDelayMs);
        else if (idle && busy < kIdleFrameSeconds)  // a touch during the wait ends it at once
            SDL_WaitEventTimeout(nullptr, static_cast<int>((kIdleFrameSeconds - busy) * 1000.0));
        else if ((!vsync || !presented) && busy < kFrameSeconds)
            SDL_Delay(static_cast<Uint32>((kFrameSeconds - busy) * 1000.0));
        return true;
    };

    int status = 0;
    if (scriptDriver) {
        // The driver (a script) runs frames through the engine; each of them is a turn here.
        e.setFrameDriver([&] {
            if (!iterate()) e.requestQuit();
        });
        status = scriptDriver();
        e.setFrameDriver({});
    } else {
        while (!e.quitRequested() && iterate()) {
        }
    }
    e.flushStore();
    e.setRenderBackend(previousBackend);
    log::info("window closed after {} frames, {} of them drawn", frames_, presentedFrames);
    return status;
}

}  // namespace engine
