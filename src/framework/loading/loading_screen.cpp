/*
 * Runs covered and uncovered scene changes as coroutines that step once per frame. Creation goes
 * through awake, which settles which copy serves the run, and then start, which registers that
 * copy with the handler; registration calls back Init with the services. A covered change passes
 * through Loading, which chains Wait, LoadScene and ShowAd while the canvas is up. The routines
 * share _currentProgress, which callers poll, and _isLoading, which turns away a second cover.
 */
#include "framework/loading/loading_screen.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/analytics/i_analytics_service.h"
#include "framework/common/kelbrix_game_manager.h"
#include "framework/loading/ad_requests.h"

namespace Zorvane::LoadingScreen::Impl {
using Api::LoadMode;

// The empty deleter makes _self a non-owning pointer, since the engine destroys the component. Its
// control block still ends with this member, so weak pointers taken from it expire then.
LoadingScreen::LoadingScreen() : _self(this, [](LoadingScreen*) {}) {}

// The two load handlers bind to the one-argument forms, so a covered change started from a scene
// binding requests no ad.
void LoadingScreen::describe(engine::Describe<LoadingScreen>& d) {
    d.field("_canvas", &LoadingScreen::_canvas)
        .field("_blackOverlay", &LoadingScreen::_blackOverlay)
        .field("_background", &LoadingScreen::_background)
        .state("_currentProgress", &LoadingScreen::_currentProgress)
        .state("_isLoading", &LoadingScreen::_isLoading)
        .handler("ShowLoadingScreen", &LoadingScreen::ShowLoadingScreen)
        .handler("HideLoadingScreen", &LoadingScreen::HideLoadingScreen)
        .handler("LoadSceneWithoutLoadingScreen", &LoadingScreen::LoadLevel)
        .handler("LoadSceneAndShowLoadingScreen", &LoadingScreen::LoadLevelCovered);
}

// Keeps the first live instance. A copy marks itself before asking for destruction, because start
// may still run on it and checks that mark.
void LoadingScreen::awake() {
    LoadingScreen* current = _instance.get();
    if (current && current != this) {
        // A scene that brings the loading screen again: the first one stays.
        _duplicate = true;
        engine::world().destroy(gameObject());
        return;
    }
    _instance = this;
    // Loading and LoadScene go on after a single-mode load has replaced the scene, so the object
    // that runs them has to outlive the old scene.
    engine::world().keepAcrossLoads(gameObject());
}

void LoadingScreen::start() {
    if (_duplicate || _instance.get() != this) return;
    // Passes _self rather than a new shared pointer, which would try to delete a component it does
    // not own.
    if (auto* handler = KelbrixGameManager::LoadingScreenHandler()) handler->SetLoadingScreenInstance(_self);
}

void LoadingScreen::Init(std::shared_ptr<Api::ISceneLoader> sceneLoader,
                         std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                         std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) {
    _sceneLoader = std::move(sceneLoader);
    _adHandler = std::move(adHandler);
    _analyticsHandler = std::move(analyticsHandler);
}

bool LoadingScreen::attached() const {
    return gameObject().get() != nullptr;
}

void LoadingScreen::setActive(engine::Obj o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

// Without a game object there is nothing to run a coroutine on, so the log and the load happen
// synchronously, and each is skipped if its service is null.
void LoadingScreen::LoadSceneWithoutLoadingScreen(const std::string& name) {
    if (!attached()) {
        if (_analyticsHandler) _analyticsHandler->LogScreen(name);
        if (_sceneLoader) _sceneLoader->LoadScene(name, LoadMode::Single);
        return;
    }
    startRoutine(LoadScene(name));
}

void LoadingScreen::LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) {
    if (!attached()) {
        LoadSceneWithoutLoadingScreen(name);
        return;
    }
    // Two overlapping covers would share the overlay, the progress and the flag, and the first to
    // finish would uncover the other.
    if (_isLoading) return;
    startRoutine(Loading(name, showAd));
}

void LoadingScreen::ShowFakeLoadingScreen(float duration, bool showAd) {
    if (!attached() || _isLoading) return;
    startRoutine(FakeLoading(duration, showAd));
}

void LoadingScreen::ShowLoadingScreen() {
    setActive(_canvas, true);
    setActive(_background, true);
}

void LoadingScreen::HideLoadingScreen() {
    setActive(_canvas, false);
}

// Sums frame times until waitTime is reached; zero or a negative time returns without giving up a
// frame.
engine::Routine LoadingScreen::Wait(float waitTime) {
    float counter = 0;
    while (counter < waitTime) {
        counter += engine::time().deltaTime;
        co_await engine::nextFrame();
    }
}

// The comparison is strict, so the full bar stays for one more step. With duration 2 and frames of
// 0.5, progress goes 25, 50, 75, 100, then 125 capped to 100, and that fifth step ends the wait.
engine::Routine LoadingScreen::FakeWait(float duration) {
    if (duration < 1.0f) duration = 1.0f;
    float counter = 0;
    bool done = false;
    for (;;) {
        counter += engine::time().deltaTime;
        // The last frame passes the duration: the progress stays within 0..100.
        _currentProgress = std::min(100.0f, counter / duration * 100.0f);
        if (counter > duration) done = true;
        co_await engine::nextFrame();
        if (done) {
            _currentProgress = 100;
            co_return;
        }
    }
}

// Takes the name by value because the coroutine may outlive the caller's string. A missing scene
// loader yields an already finished load, so the loop is skipped and progress goes straight to
// 100.
engine::Routine LoadingScreen::LoadScene(std::string name) {
    if (_analyticsHandler) _analyticsHandler->LogScreen(name);
    std::shared_ptr<engine::AsyncLoad> load =
        _sceneLoader ? _sceneLoader->LoadSceneAsync(name, LoadMode::Single) : engine::AsyncLoad::finished();
    while (!load->isDone()) {
        _currentProgress = load->progress();
        co_await engine::nextFrame();
    }
    _currentProgress = 100;
}

// Waits a fixed time after the request and takes no notice of whether an ad appeared or was
// closed.
engine::Routine LoadingScreen::ShowAd() {
    float counter = 0;
    ShowMediationInterstitial();
    while (counter < _adTimeOut) {
        counter += engine::time().deltaTime;
        co_await engine::nextFrame();
    }
}

// Holds the cover for about 1 + 0.5 seconds plus the load time, and 0.5 more with an ad. The
// background goes before the ad step, while canvas and black overlay stay to the end; the flag is
// cleared last, so covered requests are ignored throughout.
engine::Routine LoadingScreen::Loading(std::string name, bool showAd) {
    _isLoading = true;
    ShowLoadingScreen();
    setActive(_blackOverlay, true);
    _currentProgress = 0;
    co_await Wait(1.0f);
    co_await LoadScene(name);
    setActive(_background, false);
    if (showAd) co_await ShowAd();
    co_await Wait(_waitTime);
    setActive(_blackOverlay, false);
    HideLoadingScreen();
    _isLoading = false;
}

// Same sequence as Loading with FakeWait in place of the load. A duration of 0.2 is raised to 1,
// so without an ad the cover lasts about 1.5 seconds.
engine::Routine LoadingScreen::FakeLoading(float duration, bool showAd) {
    _isLoading = true;
    ShowLoadingScreen();
    setActive(_blackOverlay, true);
    _currentProgress = 0;
    co_await FakeWait(duration);
    setActive(_background, false);
    if (showAd) co_await ShowAd();
    co_await Wait(_waitTime);
    setActive(_blackOverlay, false);
    HideLoadingScreen();
    _isLoading = false;
}

}  // namespace Zorvane::LoadingScreen::Impl
