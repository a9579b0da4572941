/*
 * Turns Options into one run of the game and its exit status. After the assets and the size are
 * checked and the components registered, control goes to a replay, a window or a headless session,
 * each with an engine from makeEngine. Setup failures print a reason and return 2, while a failed
 * headless screenshot gives 1 unless the run already had a status of its own. Seeding and
 * recording are set up before the first scene loads, because they have to cover everything that
 * scene does.
 */
#include "app/runner.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "engine/automation/replay.h"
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

// The first source that answers wins: the option, the environment, the installed folder, then the
// build's own path. The first two are returned unchecked; run() tests the result for a scenes
// folder.
std::string assetsRoot(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("MEADOW_ASSETS")) return env;
    // An installed game keeps its assets under its prefix (bin/../share/meadow/assets); a game
    // run from its build tree uses the sources' assets.
    if (const std::string dir = executableDir(); !dir.empty()) {
        const fs::path installed = fs::path(dir) / MEADOW_INSTALLED_ASSETS;
        // Normalising folds the step up out of the path: /usr/bin/../share/meadow/assets becomes
        // /usr/share/meadow/assets.
        if (fs::is_directory(installed / "scenes")) return installed.lexically_normal().string();
    }
    return MEADOW_ASSETS_DIR;
}

std::string defaultSavePath() {
#ifdef __ANDROID__
    // The app's private storage; the desktop default follows the XDG rules.
    if (const std::string dir = userDataDir(); !dir.empty()) return dir + "progress.db";
#endif
    return engine::ProgressStore::defaultPath();
}

// Splits at the first 'x', so "1280x720" gives 1280 and 720. stoi throws when there are no digits
// or the number overflows, and both end as false. w and h may already be changed by then, so use
// them only after true.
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

// The engine, or null after saying why (a catalogue that cannot be read, say).
std::unique_ptr<engine::Engine> makeEngine(const engine::EngineConfig& cfg) {
    try {
        return std::make_unique<engine::Engine>(cfg);
    } catch (const std::exception& ex) {
        std::cerr << "meadow: " << ex.what() << "\n";
        return nullptr;
    }
}

// Of the options, only the recording and --check matter here; the engine gets a fresh in-memory
// store. Returns 2 when the recording or the engine cannot be had, otherwise what engine::replay
// returns.
int runReplay(const Options& o, const std::string& root) {
    engine::Recording rec;
    std::string error;
    if (!engine::Recording::read(o.replay, rec, error)) {
        std::cerr << "meadow: " << error << "\n";
        return 2;
    }
    engine::EngineConfig cfg;
    cfg.assetsRoot = root;
    cfg.savePath = ":memory:";  // a replay never touches the child's progress
    auto e = makeEngine(cfg);
    if (!e) return 2;
    return engine::replay(*e, rec, std::cout, o.check);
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
    // Registered ahead of the branches below, so that replays and sessions both have the
    // components before their engine is made.
    engine::registerEngineComponents();
    Zorvane::registerFrameworkComponents();
    game::registerGameComponents();

    if (!o.replay.empty()) return runReplay(o, root);
    if (o.check) {
        std::cerr << "meadow: --check goes with --replay\n";
        return 2;
    }

    engine::EngineConfig cfg;
    cfg.assetsRoot = root;
    cfg.savePath = o.save.empty() ? defaultSavePath() : o.save;
    // Scripts count frames of 1/60 s in a window too, so that they play the same everywhere.
    cfg.fixedStep = o.headless || !o.script.empty() ? 1.0f / 60.0f : 0.0f;
    auto e = makeEngine(cfg);
    if (!e) return 2;
    if (o.seed) engine::Random::shared().seed(*o.seed);
    std::unique_ptr<engine::SessionRecorder> recorder;

    // Without --scene the first listed name is used. An empty list gives "", which goes through
    // the same has() check as a mistyped name.
    const std::string first = o.scene.empty() ? (e->scenes().names().empty() ? "" : e->scenes().names().front()) : o.scene;
    if (!e->scenes().has(first)) {
        std::cerr << "meadow: unknown scene '" << first << "'. Known scenes:";
        for (const auto& n : e->scenes().names()) std::cerr << " " << n;
        std::cerr << "\n";
        return 2;
    }

    // Without --seed, two draws fill the upper and lower 32 bits: 1 above and 2 below give
    // 4294967298. The recorder gets the same number that seeds the generator, so a replay can
    // start from it.
    if (!o.record.empty()) {
        // A recorded session needs a known seed; the store is taken before the first scene loads.
        const uint64_t seed = o.seed ? *o.seed : (uint64_t{std::random_device{}()} << 32) | std::random_device{}();
        engine::Random::shared().seed(seed);
        recorder = std::make_unique<engine::SessionRecorder>(*e, o.record, seed, first);
        if (!recorder->ok()) {
            std::cerr << "meadow: cannot write the recording " << o.record << "\n";
            return 2;
        }
        // The engine gets a bare pointer; ownership stays with `recorder`, which is declared
        // outside this block to last through the run.
        e->setFrameObserver(recorder.get());
    }

    // Both window paths return from here, so the output size, dumps and store flush further down
    // belong to headless runs.
    if (!o.headless) {
        if (!o.script.empty()) {
            // A playtest in the real window: the script's frames are paced and presented.
            return runWindow(*e, first, o, [&](engine::RenderBackend& window) {
                engine::ScriptRunner runner(*e, std::cout);
                runner.setScreenshotTarget(&window);
                return runner.runFile(o.script);
            });
        }
        return runWindow(*e, first, o);
    }

    e->setOutputSize(w, h);
    // Made at the first screenshot only: its output surface alone is 8 MB at 1080p.
    std::unique_ptr<engine::RenderBackend> shots;
    // Shared by the script and the final --screenshot, so both draw with one renderer. After a
    // failure `shots` stays null and the next call tries again.
    auto screenshots = [&]() -> engine::RenderBackend* {
        if (!shots) shots = makeHeadlessRenderer(w, h);
        return shots.get();
    };
    if (!e->scenes().loadNow(first)) {
        std::cerr << "meadow: scene '" << first << "' failed to load: " << e->scenes().lastError() << "\n";
        return 2;
    }
    int status = 0;
    if (!o.script.empty()) {
        engine::ScriptRunner runner(*e, std::cout);
        runner.setScreenshotMaker(screenshots);
        status = runner.runFile(o.script);
    } else {
        // Both limits add up: --frames 10 --seconds 1 runs ten frames and then one more second.
        // With neither, a single frame runs before the screenshot and the dumps.
        if (o.frames) e->runFrames(*o.frames);
        if (o.seconds) e->runFor(*o.seconds);
        if (!o.frames && !o.seconds) e->runFrames(1);
    }
    if (!o.screenshot.empty()) {
        if (!screenshots()) {
            std::cerr << "meadow: no renderer for screenshots\n";
            // An earlier failure is kept: a script status of 3 stays 3, and 0 becomes 1.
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
