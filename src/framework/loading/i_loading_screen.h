#pragma once
// Scene changes with or without a covering loading screen and an ad, and the stable handler that
// the composition root publishes, which forwards to the loading screen registered last.
#include <memory>
#include <string>

#include "framework/loading/i_scene_loader.h"

namespace Zorvane::Ads::Api {
class IAdHandler;
}
namespace Zorvane::Analytics::Api {
class IAnalyticsHandler;
}

namespace Zorvane::LoadingScreen::Api {

class ILoadingScreen {
  public:
    virtual ~ILoadingScreen() = default;
    /// 0..1 during a real load, 0..100 during a fake one, 100 when over.
    virtual float Progress() const = 0;
    virtual void Init(std::shared_ptr<ISceneLoader> sceneLoader,
                      std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                      std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) = 0;
    virtual void LoadSceneWithoutLoadingScreen(const std::string& name) = 0;
    virtual void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) = 0;
    /// Covers the screen for `duration` seconds (at least 1) without a scene change.
    virtual void ShowFakeLoadingScreen(float duration, bool showAd) = 0;
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
};

class ILoadingScreenHandler {
  public:
    virtual ~ILoadingScreenHandler() = default;
    /// The registered loading screen (null when none is, or it is gone).
    virtual std::shared_ptr<ILoadingScreen> LoadingScreen() const = 0;
    virtual float Progress() const = 0;
    /// Registers `instance` (the last call wins) and gives it the handler's services.
    virtual void SetLoadingScreenInstance(std::shared_ptr<ILoadingScreen> instance) = 0;
    virtual void LoadSceneWithoutLoadingScreen(const std::string& name) = 0;
    virtual void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) = 0;
    virtual void ShowFakeLoadingScreen(float duration, bool showAd) = 0;
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
};

}  // namespace Zorvane::LoadingScreen::Api
