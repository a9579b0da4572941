#pragma once
// Runs the engine in a desktop (or phone) window: events to input, frame pacing, the store
// flushed when the app quits or goes to the background.
#include <functional>
#include <string>

#include "engine/sdl/sdl_renderer.h"

namespace engine {

class Engine;

struct SdlAppOptions {
    std::string title = "Meadow";
    /// Window size in screen points; 0 picks the largest 16:9 size within 90% of the desktop
    /// (at most 1920x1080).
    int width = 0, height = 0;
    bool fullscreen = false;
    /// Saves a screenshot of the window to screenshotPath after this frame (1 = the first);
    /// -1 for none.
    int screenshotFrame = -1;
    std::string screenshotPath;
    /// Ends the run after this many frames (tests); 0 runs until quit.
    int maxFrames = 0;
    /// Plays sound through SdlAudio during the run (recorded events carry over).
    bool sdlAudio = true;
    SdlRendererOptions renderer;
    /// Called once the window exists, before its renderer is made (which takes long with a
    /// software GL): the first scene can load here and its pictures, prepared on the renderer's
    /// workers, are made while the GL context is created. The output size is set.
    std::function<void(SdlRenderer&)> beforeRenderer;
    /// Called once the window's renderer exists (e.g. as the script runner's screenshot target).
    std::function<void(SdlRenderer&)> onReady;
    /// Sees every key press by SDL key name ("F12"), after the game's own keys.
    std::function<void(const std::string&)> onKey;
};

class SdlApp {
  public:
    explicit SdlApp(SdlAppOptions options = {});
    /// Opens the window and runs frames until a quit request (window closed, Engine::requestQuit
    /// or maxFrames); perFrame runs before every frame. Returns 0, or 2 when no window can be
    /// opened (the message, which suggests --headless, is printed and kept in error()).
    /// With a driver (a script runner), the driver runs instead of the loop and every frame it
    /// asks the engine for is one paced, presented turn of the window; returns its status.
    int run(Engine& e, const std::function<void()>& perFrame = {}, const std::function<int()>& driver = {});
    const std::string& error() const { return error_; }
    /// Frames run by the last run().
    int framesRun() const { return frames_; }
    /// The window size run() picks for a desktop of usableW x usableH points.
    static void defaultWindowSize(int usableW, int usableH, int& w, int& h);

  private:
    int fail(const std::string& what);

    SdlAppOptions options_;
    std::string error_;
    int frames_ = 0;
};

}  // namespace engine
