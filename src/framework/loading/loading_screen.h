#pragma once
// The loading screen: covers a scene change with a full-screen canvas, a background and a black
// overlay, loads the next scene asynchronously (frames keep coming), optionally shows an
// interstitial before uncovering, and can cover the screen for a while without a change. One
// loading screen object serves the whole run: it survives scene loads, later copies destroy
// themselves at creation, and at its first frame it registers with the composition root's
// handler.
//
// A loading screen made by the factory belongs to no object: it cannot cover anything or run
// routines, so it loads scenes directly through its scene loader until a scene's loading screen
// registers.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "framework/loading/i_loading_screen.h"

namespace Zorvane::LoadingScreen::Impl {

class LoadingScreen : public engine::Component, public Api::ILoadingScreen {
    MEADOW_COMPONENT(LoadingScreen)
  public:
    /// Seconds between the end of a load (or of the ad step) and uncovering.
    static constexpr float _waitTime = 0.5f;
    /// Seconds that the ad step waits after asking for the interstitial.
    static constexpr float _adTimeOut = 0.5f;

    engine::Obj _canvas;        ///< the full-screen canvas; optional
    engine::Obj _blackOverlay;  ///< shown while covering, hidden last; optional
    engine::Obj _background;    ///< hidden once the new scene is in; optional

    LoadingScreen();
    /// The loading screen that serves the run (null before one was created, or when it is gone).
    static LoadingScreen* Instance() { return _instance.get(); }

    float Progress() const override { return _currentProgress; }
    bool isLoading() const { return _isLoading; }
    void Init(std::shared_ptr<Api::ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
              std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) override;
    /// An uncovered change; runs in any state, also beside a covered one.
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    /// A covered change; ignored while covering.
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    /// Covers for max(duration, 1) seconds without a change; ignored while covering.
    void ShowFakeLoadingScreen(float duration, bool showAd) override;
    /// Canvas on, then background on.
    void ShowLoadingScreen() override;
    /// Canvas off (background and overlay stay as they are).
    void HideLoadingScreen() override;

    void awake() override;
    void start() override;
    static void describe(engine::Describe<LoadingScreen>& d);

    // Handler forms for scene bindings.
    void LoadLevel(std::string name) { LoadSceneWithoutLoadingScreen(name); }
    void LoadLevelCovered(std::string name) { LoadSceneAndShowLoadingScreen(name, false); }

  private:
    bool attached() const;
    void setActive(engine::Obj o, bool on);
    engine::Routine Wait(float waitTime);
    engine::Routine FakeWait(float duration);
    engine::Routine LoadScene(std::string name);
    engine::Routine ShowAd();
    engine::Routine Loading(std::string name, bool showAd);
    engine::Routine FakeLoading(float duration, bool showAd);

    static inline engine::Ref<LoadingScreen> _instance;
    float _currentProgress = 0;
    bool _isLoading = false;
    bool _duplicate = false;
    std::shared_ptr<Api::ISceneLoader> _sceneLoader;
    std::shared_ptr<Ads::Api::IAdHandler> _adHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
    // What the handler holds: it reads as gone once this component is destroyed.
    std::shared_ptr<LoadingScreen> _self;
};

}  // namespace Zorvane::LoadingScreen::Impl
