// meadow: the game. Opens a window, or runs headless for automation, tests and benchmarks.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/runner.h"

namespace {

// Checks of --frames and --seconds with a plain message (the parser's own range text is unreadable).
const CLI::Validator kFrameCount(
    [](std::string& s) -> std::string {
        const bool digits = !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
        return digits ? "" : "needs a whole number of frames from 0 to 999999999";
    },
    "N");
const CLI::Validator kSeconds(
    [](std::string& s) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        const bool ok = !s.empty() && end == s.c_str() + s.size() && std::isfinite(v) && v >= 0 && v <= 1e7;
        return ok ? "" : "needs a number of seconds from 0 to 10000000";
    },
    "T");

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Picture pixels are made on worker threads and freed on the frame thread. With the default
    // sliding threshold glibc soon serves such blocks from its arenas, which then never shrink;
    // a fixed threshold keeps every big block mapped on its own and returned when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    app::Options o;
    CLI::App cli{"Meadow: a farm game for young children.\n"
                 "Without options it opens a window and starts the game."};
    cli.add_flag("--headless", o.headless, "run without a window (fixed 60 fps time step)");
    cli.add_option("--scene", o.scene, "start in this scene instead of the first one");
    cli.add_option("--script", o.script, "run an automation script (headless)")->check(CLI::ExistingFile);
    cli.add_option("--seed", o.seed, "seed the shared random generator (repeatable runs)");
    CLI::Option* save =
        cli.add_option("--save", o.save, "progress store file (default: the user's data folder; :memory: keeps nothing)");
    cli.add_option("--frames", o.frames, "run this many frames, then stop")->check(kFrameCount);
    cli.add_option("--seconds", o.seconds, "run this many game seconds, then stop")->check(kSeconds);
    cli.add_flag("--dump-tree", o.dumpTree, "print the scene tree as JSON at the end");
    cli.add_flag("--dump-store", o.dumpStore, "print the progress store as JSON at the end");
    cli.add_option("--log", o.logFile, "also write the log to this file");
    cli.add_option("--screenshot", o.screenshot, "save a PNG of the last frame (with --frames or --seconds)");
    cli.add_option("--size", o.size, "output size WxH in pixels (headless; default 1920x1080)");
    cli.add_option("--assets", o.assets, "assets folder (default: the one the game was built with)");
    cli.add_option("--record", o.record, "write the session (seed, store, input, checksums) to this file");
    cli.add_option("--replay", o.replay, "play a recording headless, printing one checksum per frame")
        ->check(CLI::ExistingFile);
    cli.add_flag("--check", o.check, "with --replay: fail at the first frame whose checksum differs");
    cli.add_flag("--dev", o.dev, "developer tools in the window: hot reload of scenes, prefabs and pictures; F12 inspector");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        // Every bad command line exits with 2, whatever the parser's own code for the problem.
        std::cerr << "meadow: " << e.what() << " (see meadow --help)\n";
        return 2;
    }
    std::string problem;
    if (save->count() > 0 && o.save.empty()) problem = "--save needs a file path (or :memory:)";
    if (!problem.empty()) {
        std::cerr << "meadow: " << problem << "\n";
        return 2;
    }
    return app::run(o);
}
