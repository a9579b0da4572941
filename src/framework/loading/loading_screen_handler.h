#pragma once
// The stable object behind KelbrixGameManager::LoadingScreenHandler(): it forwards every request
// to the loading screen registered last. It does not own that screen (the scene's loading screen
// belongs to its object): a screen that is gone reads as none, and requests then do nothing.
#include <memory>

#include "framework/loading/i_loading_screen.h"

namespace Zorvane::LoadingScreen::Api {

class LoadingScreenHandler : public ILoadingScreenHandler {
  public:
    LoadingScreenHandler(std::shared_ptr<ISceneLoader> sceneLoader,
                         std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                         std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler);

    std::shared_ptr<ILoadingScreen> LoadingScreen() const override { return _loadingScreen.lock(); }
    /// The registered screen's progress (0 when there is none).
    float Progress() const override;
    void SetLoadingScreenInstance(std::shared_ptr<ILoadingScreen> instance) override;
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    void ShowFakeLoadingScreen(float duration, bool showAd) override;
    void ShowLoadingScreen() override;
    void HideLoadingScreen() override;

  private:
    std::weak_ptr<ILoadingScreen> _loadingScreen;
    std::shared_ptr<ISceneLoader> _sceneLoader;
    std::shared_ptr<Ads::Api::IAdHandler> _adHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
};

}  // namespace Zorvane::LoadingScreen::Api
