/*
 * Supplies the folders, the headless renderer and the windowed run. runWindow turns Options into
 * SdlAppOptions plus callbacks, and SdlApp calls those back while it runs. The callbacks share
 * runWindow's local flags by reference, so they must not outlive that call. The renderer hook, the
 * script driver and the frame callback can each be first to ask for the scene, and one guarded
 * lambda loads it once for whichever comes first.
 */
#include "app/platform_backends.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "engine/dev/dev_tools.h"
#include "engine/headless/headless_backend.h"
#include "engine/log.h"
#include "engine/render_system.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_paths.h"

namespace app {

std::unique_ptr<engine::RenderBackend> makeHeadlessRenderer(int w, int h) {
    try {
        return std::make_unique<engine::HeadlessRenderer>(w, h);
    } catch (const std::exception& e) {
        engine::log::error("no headless renderer: {}", e.what());
        return nullptr;
    }
}

std::string executableDir() { return engine::sdlBasePath(); }

std::string userDataDir() { return engine::sdlPrefPath("meadow"); }

namespace {

// Rasterised pictures are a cache: $XDG_CACHE_HOME/meadow/pictures, else ~/.cache/meadow/pictures.
std::string pictureCacheDir() {
    // Only an absolute path counts: a value such as "cache" is passed over and HOME is tried next.
    // With neither usable the result is empty.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/meadow/pictures";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.cache/meadow/pictures";
    return {};
}

}  // namespace

int runWindow(engine::Engine& e, const std::string& first, const Options& o,
              const std::function<int(engine::RenderBackend&)>& script) {
    engine::SdlAppOptions opts;
    // Pictures are rasterised ahead on a few worker threads, leaving a core to the frame.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0 when unknown; 0 - 1 is clamped up to 1. 4 cores give 3
    // threads, 16 give 4.
    opts.renderer.prepareThreads = std::clamp(cores - 1, 1, 4);
    opts.renderer.pictureCacheDir = pictureCacheDir();
    opts.renderer.keepFrame = true;
    if (o.frames) opts.maxFrames = *o.frames;
    if (!o.screenshot.empty()) {
        opts.screenshotPath = o.screenshot;
        // With --seconds the picture is taken when the time is up (below).
        opts.screenshotFrame = o.frames ? *o.frames : o.seconds ? -1 : 1;
    }
    bool loaded = false;
    bool failed = false;
    std::unique_ptr<engine::DevTools> dev;
    if (o.dev) {
        dev = std::make_unique<engine::DevTools>(e, e.config().assetsRoot);
        opts.onReady = [&dev](engine::SdlRenderer& r) { dev->onPicturesChanged = [&r] { r.clearCaches(); }; };
        opts.onKey = [&dev](const std::string& key) {
            if (key == "F12") dev->toggleInspector();
        };
    }
    engine::SdlRenderer* window = nullptr;
    // Copied before onReady is replaced: the wrapper has to call the dev hook, not itself. Without
    // --dev the copy is empty, hence the test inside.
    auto ready = opts.onReady;
    opts.onReady = [&window, ready](engine::SdlRenderer& r) {
        window = &r;
        if (ready) ready(r);
    };
    // The first scene loads once the window exists, before its renderer is made, so that its
    // pictures are prepared while the GL context starts.
    auto loadFirst = [&] {
        if (loaded) return;
        // Set before the attempt, so a scene that fails is not tried again by the next caller.
        loaded = true;
        if (!e.scenes().loadNow(first)) {
            std::cerr << "meadow: scene '" << first << "' failed to load: " << e.scenes().lastError() << "\n";
            failed = true;
            e.requestQuit();
        }
    };
    opts.beforeRenderer = [&](engine::SdlRenderer& r) {
        loadFirst();
        if (!failed) e.render().prepare(r);
    };
    std::function<int()> driver;
    if (script)
        driver = [&]() -> int {
            loadFirst();
            return failed ? 2 : script(*window);
        };
    engine::SdlApp sdl(opts);
    const int status = sdl.run(e, [&] {
        if (dev) dev->poll();
        // The small tolerance absorbs rounding in the summed frame times: --seconds 2 ends from
        // 1.9999 on.
        if (o.seconds && loaded && e.time().time >= *o.seconds - 1e-4f) {
            if (!o.screenshot.empty() && !o.frames && window) window->saveScreenshot(o.screenshot);
            e.requestQuit();
            return;
        }
        loadFirst();
    }, driver);
    // A script's status stands as it is, since the driver already returned 2 for a failed load.
    // Without a script, a loop that ended with 0 after a failed load still has to report 2.
    if (status != 0 || script) return status;
    return failed ? 2 : 0;
}

}  // namespace app
