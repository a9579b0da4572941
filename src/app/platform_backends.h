#pragma once
// The backends this build has: the SDL2 window and the headless software renderer.
#include <functional>
#include <memory>
#include <string>

#include "app/runner.h"
#include "engine/backend.h"
#include "engine/engine.h"

namespace app {

/// A software renderer for headless screenshots (null when it cannot be made).
std::unique_ptr<engine::RenderBackend> makeHeadlessRenderer(int w, int h);
/// The folder that holds the running executable, with a trailing separator (empty if unknown).
std::string executableDir();
/// The per-user folder for saved progress, created if missing (empty if the platform has none).
std::string userDataDir();
/// Runs the game in a window from scene `first`; returns the exit status.
/// With a script, the script drives the window's frames (paced, presented) after the first
/// scene loaded, and its status is returned; `script` gets the window's renderer for screenshots.
int runWindow(engine::Engine& e, const std::string& first, const Options& o,
              const std::function<int(engine::RenderBackend&)>& script = {});

}  // namespace app
