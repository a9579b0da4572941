#pragma once
// The loading screen without a screen: every scene change is a plain one, started together with
// an interstitial request and a screen log.
#include "framework/loading/i_loading_screen.h"

namespace Zorvane::LoadingScreen::Api {

class NullLoadingScreen : public ILoadingScreen {
  public:
    float Progress() const override { return 0; }
    void Init(std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
              std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) override;
    /// An interstitial request, a screen log, a single-mode load (not waiting for the ad).
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    /// The same; showAd is ignored.
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool) override {
        LoadSceneWithoutLoadingScreen(name);
    }
    void ShowFakeLoadingScreen(float, bool) override {}
    void ShowLoadingScreen() override {}
    void HideLoadingScreen() override {}

  private:
    std::shared_ptr<ISceneLoader> _sceneLoader;
    std::shared_ptr<Ads::Api::IAdHandler> _adHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
};

}  // namespace Zorvane::LoadingScreen::Api
