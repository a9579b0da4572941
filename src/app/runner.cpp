#include "app/runner.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/automation/script_runner.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/register.h"
#include "engine/render_system.h"
#include "engine/scene_loader.h"
#include "engine/store/progress_store.h"
#include "framework/register_framework.h"
#include "game/register_game.h"
#include "platform_backends.h"

namespace app {
namespace fs = std::filesystem;

namespace {

std::string assetsRoot(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("MEADOW_ASSETS")) return env;
    return MEADOW_ASSETS_DIR;
}

bool parseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

void dumpAtEnd(const Options& o, engine::Engine& e) {
    if (!o.dumpTree && !o.dumpStore) return;
    engine::ScriptRunner r(e, std::cout);
    if (o.dumpTree) std::cout << r.dumpTree() << "\n";
    if (o.dumpStore) std::cout << r.dumpStore() << "\n";
}

}  // namespace

int run(const Options& o) {
    engine::log::init(o.logFile, false);
    const std::string root = assetsRoot(o);
    if (!fs::is_directory(fs::path(root) / "scenes")) {
        std::cerr << "meadow: no assets at " << root << " (use --assets or MEADOW_ASSETS)\n";
        return 2;
    }
    int w = 1920, h = 1080;
    if (!parseSize(o.size, w, h)) {
        std::cerr << "meadow: --size must be WxH, for example 1280x720\n";
        return 2;
    }
    engine::registerEngineComponents();
    Zorvane::registerFrameworkComponents();
    game::registerGameComponents();

    engine::EngineConfig cfg;
    cfg.assetsRoot = root;
    cfg.savePath = o.save.empty() ? engine::ProgressStore::defaultPath() : o.save;
    cfg.fixedStep = o.headless ? 1.0f / 60.0f : 0.0f;
    std::unique_ptr<engine::Engine> e;
    try {
        e = std::make_unique<engine::Engine>(cfg);
    } catch (const std::exception& ex) {
        std::cerr << "meadow: " << ex.what() << "\n";
        return 2;
    }
    if (o.seed) engine::Random::shared().seed(*o.seed);

    const std::string first = o.scene.empty() ? (e->scenes().names().empty() ? "" : e->scenes().names().front()) : o.scene;
    if (!e->scenes().has(first)) {
        std::cerr << "meadow: unknown scene '" << first << "'. Known scenes:";
        for (const auto& n : e->scenes().names()) std::cerr << " " << n;
        std::cerr << "\n";
        return 2;
    }

    if (!o.headless) {
        if (!o.script.empty()) {
            std::cerr << "meadow: --script runs headless; add --headless\n";
            return 2;
        }
        return runWindow(*e, first, o);
    }

    e->setOutputSize(w, h);
    auto shots = makeHeadlessRenderer(w, h);
    if (!e->scenes().loadNow(first)) {
        std::cerr << "meadow: scene '" << first << "' failed to load: " << e->scenes().lastError() << "\n";
        return 2;
    }
    int status = 0;
    if (!o.script.empty()) {
        engine::ScriptRunner runner(*e, std::cout);
        runner.setScreenshotTarget(shots.get());
        status = runner.runFile(o.script);
    } else {
        if (o.frames) e->runFrames(*o.frames);
        if (o.seconds) e->runFor(*o.seconds);
        if (!o.frames && !o.seconds) e->runFrames(1);
    }
    if (!o.screenshot.empty()) {
        if (!shots) {
            std::cerr << "meadow: no renderer for screenshots\n";
            status = status ? status : 1;
        } else {
            e->render().draw(*shots);
            if (!shots->saveScreenshot(o.screenshot)) status = status ? status : 1;
        }
    }
    dumpAtEnd(o, *e);
    e->flushStore();
    return status;
}

}  // namespace app
