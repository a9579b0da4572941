/*
 * Owns the engine's subsystems and runs them in a fixed order once per frame. frame() turns the
 * incoming time step into real and game time, then handles input, game code, physics, timers and
 * tweens, then removals and scene changes, and draws last. Engines can nest: the newest one
 * answers current(), and its destructor hands the place back to the one before, so they must be
 * destroyed in reverse order.
 */
#include "engine/engine.h"

#include "engine/ads/ads_sdk.h"
#include "engine/assets.h"
#include "engine/components/ui.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/render_system.h"
#include "engine/store/progress_store.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), previous_(g_engine) {
    // Set before the subsystems are built, so current() already works while they are constructed.
    g_engine = this;
    world_ = std::make_unique<World>();
    physics_ = std::make_unique<PhysicsWorld>();
    audio_ = std::make_unique<RecordingAudio>();
    render_ = std::make_unique<RenderSystem>();
    store_ = std::make_unique<ProgressStore>(config_.savePath);
    ads_ = std::make_unique<ads::AdsSdk>();
    // Tweens and physics keep data about objects, which has to go when the object does.
    world_->addDestroyHook([this](GameObject& g) {
        tweens_.forget(g);
        physics_->remove(g);
    });
    if (!config_.assetsRoot.empty()) {
        Assets::setRoot(config_.assetsRoot);
        if (config_.loadCatalogue) scenes_.loadCatalogue(config_.assetsRoot);
        ads_->configure(ads::AdsSettings::load(config_.assetsRoot + "/config/ads.yaml"));
    }
}

Engine::~Engine() {
    // As when an app quits: every object gets its disable and destroy handlers, and what they
    // save still reaches the disk.
    world_->destroyEverythingNow();
    // Comes after the destroy handlers, so values they write are included.
    store_->flush();
    scheduler_.clear();
    tweens_.clear();
    // The world goes before physics_, because its destroy hook calls into physics_.
    world_.reset();
    physics_.reset();
    g_engine = previous_;
}

Engine& Engine::current() {
    if (!g_engine) throw EngineError("no Engine is running");
    return *g_engine;
}
Engine* Engine::currentOrNull() { return g_engine; }

void Engine::setAudio(std::unique_ptr<AudioDevice> a) { audio_ = std::move(a); }
void Engine::setRenderBackend(RenderBackend* r) { renderBackend_ = r; }
void Engine::setOutputSize(int w, int h) {
    // The size stays at least 1 by 1, even for a zero or negative request.
    outW_ = w > 0 ? w : 1;
    outH_ = h > 0 ? h : 1;
}

void Engine::frame(float dt) {
    // A fixed step replaces the measured time, which makes runs repeatable; the cap below applies
    // to it too.
    if (config_.fixedStep > 0) dt = config_.fixedStep;
    if (dt > 0.1f) dt = 0.1f;  // a stall (debugger, slow disk) must not make objects jump
    realTime_ += dt;
    // Only game time follows timeScale: a dt of 0.1 at scale 0.5 adds 0.05 here and 0.1 to
    // realTime_.
    gameTime_ += static_cast<double>(dt) * time_.timeScale;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime = static_cast<float>(realTime_);
    time_.time = static_cast<float>(gameTime_);
    ++time_.frameCount;
    if (observer_) observer_->beforeFrame(dt, input_);

    tweens_.beginFrame();
    Gui::beginFrame();
    input_.beginFrame();
    events_.process(input_);
    world_->runStarts();
    // Physics moves after the starts and before the updates, so updates see this frame's
    // positions.
    physics_->step(time_.deltaTime);
    world_->runUpdates();
    scheduler_.runInvokes(time_.time);
    scheduler_.runRoutines(time_.time, time_.frameCount);
    tweens_.advance(time_.deltaTime);
    // Fades get the unscaled step, so they go on while timeScale is 0.
    stepFades(dt);
    world_->runGui();
    ads_->frame(dt);
    if (overlay_) overlay_();
    audio_->update(dt);
    // Removal waits until game code, GUI and overlay have run, and comes before a pending scene is
    // processed.
    world_->processDestroyed();
    scenes_.processPending();
    store_->endFrame();
    if (observer_) observer_->afterFrame();
    if (renderBackend_ && scenes_.buildCount() != preparedBuild_) {
        // A scene came in: its pictures are prepared together (in parallel where the backend can).
        preparedBuild_ = scenes_.buildCount();
        render_->prepare(*renderBackend_);
    }
    drewLastFrame_ = false;
    if (renderBackend_) {
        if (onlyChanges_) {
            drewLastFrame_ = render_->drawIfChanged(*renderBackend_, forceRedraw_);
        } else {
            render_->draw(*renderBackend_);
            drewLastFrame_ = true;
        }
        // Cleared after either way of drawing, so a forced redraw lasts for one drawn frame.
        forceRedraw_ = false;
    }
    // With presents_ set, the scene counts as shown only once framePresented() is called.
    if (!presents_) scenes_.reportShown();
}

void Engine::framePresented() { scenes_.reportShown(); }

namespace {
// Taken during static initialisation, as close to exec as the program can see.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point Engine::processStart() { return g_processStart; }

void Engine::runFor(float seconds) {
    const float step = config_.fixedStep > 0 ? config_.fixedStep : 1.0f / 60.0f;
    // The small slack absorbs rounding in the summed steps, which could otherwise add a frame. The
    // target is game time, so at timeScale 0.5 one second takes about 120 steps of 1/60.
    const double end = gameTime_ + seconds - 1e-6;
    while (gameTime_ < end && !quit_) driver_ ? driver_() : frame(step);
}

void Engine::runFrames(int n) {
    const float step = config_.fixedStep > 0 ? config_.fixedStep : 1.0f / 60.0f;
    for (int i = 0; i < n && !quit_; ++i) driver_ ? driver_() : frame(step);
}

void Engine::flushStore() { store_->flush(); }

void Engine::addFade(Image* img) {
    // An image is listed once even if its fade restarts; a second entry would step it twice per
    // frame.
    for (auto& r : fading_)
        if (r.get() == img) return;
    fading_.emplace_back(img);
}

void Engine::stepFades(float realDt) {
    for (size_t i = 0; i < fading_.size();) {
        Image* img = fading_[i].get();
        if (img) img->stepFade(realDt);
        // Drops finished fades and images that are gone. The last entry takes the free slot, so i
        // must not advance.
        if (!img || !img->fading()) {
            fading_[i] = fading_.back();
            fading_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine
