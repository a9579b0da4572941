/*
 * Changes scenes without covering anything, using the services that Init stores. The ad request
 * and the screen log are issued before the load, so neither depends on the new scene.
 */
#include "framework/loading/null_loading_screen.h"

#include "framework/analytics/i_analytics_service.h"
#include "framework/loading/ad_requests.h"

namespace Zorvane::LoadingScreen::Api {

void NullLoadingScreen::Init(std::shared_ptr<ISceneLoader> sceneLoader,
                             std::shared_ptr<Ads::Api::IAdHandler> adHandler,
                             std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler) {
    _sceneLoader = std::move(sceneLoader);
    _adHandler = std::move(adHandler);
    _analyticsHandler = std::move(analyticsHandler);
}

void NullLoadingScreen::LoadSceneWithoutLoadingScreen(const std::string& name) {
    Impl::RequestInterstitial(_adHandler);
    // Until Init supplies them, the analytics handler and the scene loader are null, and each step
    // is skipped independently.
    if (_analyticsHandler) _analyticsHandler->LogScreen(name);
    if (_sceneLoader) _sceneLoader->LoadScene(name, LoadMode::Single);
}

}  // namespace Zorvane::LoadingScreen::Api
