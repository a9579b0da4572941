#pragma once
// Wiring of the executable: options to an engine with a backend, a first scene and a run mode.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;
    std::string script;
    std::optional<uint64_t> seed;
    std::string save;
    std::optional<int> frames;
    std::optional<float> seconds;
    bool dumpTree = false;
    bool dumpStore = false;
    std::string logFile;
    std::string screenshot;
    std::string size = "1920x1080";
    std::string assets;
    std::string record;  ///< write the session to this file
    std::string replay;  ///< play this recording headless instead of a session
    bool dev = false;    ///< hot reload and the inspector (window)
    bool check = false;  ///< with replay: fail at the first frame that differs
};

/// Runs the game as the options say; returns the process exit status.
int run(const Options& o);

}  // namespace app
