// meadow: the game. Opens a window, or runs headless for automation, tests and benchmarks.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/runner.h"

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
    cli.add_option("--save", o.save, "progress store file (default: the user's data folder; :memory: keeps nothing)");
    cli.add_option("--frames", o.frames, "run this many frames, then stop")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "run this many game seconds, then stop")->check(CLI::NonNegativeNumber);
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
        return cli.exit(e);
    }
    return app::run(o);
}
