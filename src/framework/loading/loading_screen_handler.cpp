/*
 * Relays loading requests to whichever screen is registered at that moment, so callers can keep
 * one handler while screens come and go. SetLoadingScreenInstance stores the screen weakly and
 * initialises it with the services held here. Each request then locks the weak pointer anew and
 * goes through forward.
 */
#include "framework/loading/loading_screen_handler.h"

#include "engine/log.h"

namespace Zorvane::LoadingScreen::Api {

LoadingScreenHandler::LoadingScreenHandler(
    std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<Ads::Api::IAdHandler> adHandler,
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler)
    : _sceneLoader(std::move(sceneLoader)),
      _adHandler(std::move(adHandler)),
      _analyticsHandler(std::move(analyticsHandler)) {}

float LoadingScreenHandler::Progress() const {
    auto screen = LoadingScreen();
    return screen ? screen->Progress() : 0.0f;
}

// The caller must keep its shared pointer alive, as only a weak one is stored. Init receives
// copies of the services, so a screen registered later gets the same ones. A null instance clears
// the registration.
void LoadingScreenHandler::SetLoadingScreenInstance(std::shared_ptr<ILoadingScreen> instance) {
    _loadingScreen = instance;
    if (instance) instance->Init(_sceneLoader, _adHandler, _analyticsHandler);
}

namespace {
// Shared null check for the requests: with no screen the call is dropped and a warning names the
// operation in what.
template <typename F>
void forward(const std::shared_ptr<ILoadingScreen>& screen, const char* what, F&& call) {
    if (screen)
        call(*screen);
    else
        engine::log::warn("{}: no loading screen is registered", what);
}
}  // namespace

void LoadingScreenHandler::LoadSceneWithoutLoadingScreen(const std::string& name) {
    forward(LoadingScreen(), "LoadSceneWithoutLoadingScreen",
            [&](ILoadingScreen& s) { s.LoadSceneWithoutLoadingScreen(name); });
}
void LoadingScreenHandler::LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) {
    forward(LoadingScreen(), "LoadSceneAndShowLoadingScreen",
            [&](ILoadingScreen& s) { s.LoadSceneAndShowLoadingScreen(name, showAd); });
}
void LoadingScreenHandler::ShowFakeLoadingScreen(float duration, bool showAd) {
    forward(LoadingScreen(), "ShowFakeLoadingScreen",
            [&](ILoadingScreen& s) { s.ShowFakeLoadingScreen(duration, showAd); });
}
void LoadingScreenHandler::ShowLoadingScreen() {
    forward(LoadingScreen(), "ShowLoadingScreen", [](ILoadingScreen& s) { s.ShowLoadingScreen(); });
}
void LoadingScreenHandler::HideLoadingScreen() {
    forward(LoadingScreen(), "HideLoadingScreen", [](ILoadingScreen& s) { s.HideLoadingScreen(); });
}

}  // namespace Zorvane::LoadingScreen::Api
