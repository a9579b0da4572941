#pragma once
// The engine context: world, time, scheduler, tweens, input, scenes, store, audio, physics and
// the render pass. One Engine per process (tests make their own); reached as Engine::current().
//
// Frame order: input events, start of new components, physics, update, delayed calls, timed
// routines, tweens (advance, then completions), image fades, immediate-mode GUI, ads (the
// simulated SDK's events and its layer over the game), late destruction, pending scene load,
// store commit, render.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace engine {

class ProgressStore;
class PhysicsWorld;
class RenderSystem;
class Image;
namespace ads {
class AdsSdk;
}

/// Sees every frame from outside the game: its input before it runs and the world after it
/// (session recording). Called on the frame thread; must not change the world.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    /// Before the frame's input is handled; dt in seconds as the frame will use it.
    virtual void beforeFrame(float dt, const Input& input) = 0;
    /// After the frame's store commit, before rendering.
    virtual void afterFrame() = 0;
};

struct EngineConfig {
    std::string assetsRoot;           ///< folder with scenes/, prefabs/, art/, sounds/
    std::string savePath = ":memory:";
    float fixedStep = 0;              ///< seconds per frame; 0 = real frame time
    bool loadCatalogue = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    World& world() { return *world_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenService& tweens() { return tweens_; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    SceneManager& scenes() { return scenes_; }
    ProgressStore& store() { return *store_; }
    PhysicsWorld& physics() { return *physics_; }
    AudioDevice& audio() { return *audio_; }
    RenderSystem& render() { return *render_; }
    /// The mobile ads SDK (simulated; its settings come from assets/config/ads.yaml).
    ads::AdsSdk& ads() { return *ads_; }
    Time& time() { return time_; }
    const EngineConfig& config() const { return config_; }

    /// The audio device (default: a RecordingAudio).
    void setAudio(std::unique_ptr<AudioDevice> a);
    /// The render target (none: frames are not drawn).
    void setRenderBackend(RenderBackend* r);
    RenderBackend* renderBackend() const { return renderBackend_; }
    /// Output size in pixels, for input and cameras (the window or the headless surface).
    void setOutputSize(int w, int h);
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }

    /// Runs one frame of `dt` real seconds (the fixed step when one is set).
    void frame(float dt);
    /// Runs frames of the fixed step (1/60 s when none) for `seconds` of game time.
    void runFor(float seconds);
    void runFrames(int n);

    /// The window shows its frames itself and calls framePresented() after each; without one
    /// a frame counts as shown once it is rendered.
    void setPresentsFrames(bool p) { presents_ = p; }
    void framePresented();
    /// A window draws a frame only when it differs from the last one (or after requestRedraw);
    /// drewLastFrame() tells whether the last frame drew, so the window knows what to present.
    void setDrawOnlyChanges(bool on) { onlyChanges_ = on; }
    void requestRedraw() { forceRedraw_ = true; }
    bool drewLastFrame() const { return drewLastFrame_; }
    /// While set, runFor and runFrames ask the driver for each frame (a window that presents
    /// and paces them) instead of running frame() directly; the driver calls frame() itself.
    void setFrameDriver(std::function<void()> d) { driver_ = std::move(d); }
    /// When the process started (steady clock), for start-up timings.
    static std::chrono::steady_clock::time_point processStart();

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    /// Commits the store now (quit, app to background).
    void flushStore();
    /// Image cross-fades run in real time; an image registers itself while it fades.
    void addFade(Image* img);
    /// The one frame observer (null: none). The observer must outlive its registration.
    void setFrameObserver(FrameObserver* o) { observer_ = o; }
    /// Drawn after every component's immediate-mode GUI (developer overlays); empty for none.
    void setGuiOverlay(std::function<void()> fn) { overlay_ = std::move(fn); }

private:
    void stepFades(float realDt);
    std::vector<Ref<Image>> fading_;
    EngineConfig config_;
    std::unique_ptr<World> world_;
    Scheduler scheduler_;
    TweenService tweens_;
    Input input_;
    EventSystem events_;
    SceneManager scenes_;
    std::unique_ptr<ProgressStore> store_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<ads::AdsSdk> ads_;
    RenderBackend* renderBackend_ = nullptr;
    Time time_;
    double gameTime_ = 0, realTime_ = 0;
    int outW_ = 1920, outH_ = 1080;
    bool quit_ = false;
    bool presents_ = false;
    int preparedBuild_ = -1;
    bool onlyChanges_ = false, forceRedraw_ = false, drewLastFrame_ = false;
    std::function<void()> driver_;
    FrameObserver* observer_ = nullptr;
    std::function<void()> overlay_;
    Engine* previous_ = nullptr;
};

/// Shorthands for game code.
inline World& world() { return Engine::current().world(); }
inline TweenService& tweens() { return Engine::current().tweens(); }
inline ProgressStore& store() { return Engine::current().store(); }
inline const Time& time() { return Engine::current().time(); }
inline Input& input() { return Engine::current().input(); }
inline SceneManager& scenes() { return Engine::current().scenes(); }
inline AudioDevice& audio() { return Engine::current().audio(); }

}  // namespace engine
