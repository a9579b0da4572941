#include "framework/common/kelbrix_game_manager.h"

#include "engine/log.h"

namespace Zorvane {

// Everything the root owns for the life of the process. The ad handler is kept on its own as
// well: the loading-screen handler gets the ad handler itself, not the facade over it.
struct KelbrixGameManager::Services {
    std::shared_ptr<Ads::Api::IAdHandler> adHandler;
    std::shared_ptr<Ads::Api::IAdvertisement> advertisement;
    std::shared_ptr<Notifications::Api::INotificationHandler> notificationHandler;
    std::shared_ptr<Analytics::Api::IAnalyticsHandler> analyticsHandler;
    std::shared_ptr<LoadingScreen::Api::ILoadingScreenHandler> loadingScreenHandler;
    std::shared_ptr<LoadingScreen::Api::ILoadingScreen> loadingScreen;  // until a scene's registers
};

KelbrixGameManager::Services& KelbrixGameManager::services() {
    // A function-local static: built exactly once, the first caller's thread runs Init and any
    // other waits for it to finish.
    static Services s = [] {
        Services built;
        Init(built);
        return built;
    }();
    return s;
}

void KelbrixGameManager::Init(Services& s) {
    wireAdvertisement(s);
    wireNotifications(s);
    wireAnalytics(s);
    wireSceneLoading(s);
    engine::log::info("KelbrixGameManager initialised");
}

// Steps 1-4. To fill in with the ad contracts: create an AdNetworkFactory and an AdHandlerFactory;
// GetService("default", {}) on the network factory and drop the result; s.adHandler = the handler
// factory's GetService("default", {network factory}); s.advertisement = a KelbrixGamesAdvertisement
// over s.adHandler.
void KelbrixGameManager::wireAdvertisement(Services&) {}

// Step 5.
void KelbrixGameManager::wireNotifications(Services&) {}

// Step 6.
void KelbrixGameManager::wireAnalytics(Services&) {}

// Steps 7-9. Runs last: the handler gets the ad handler of steps 1-4 and the analytics handler.
void KelbrixGameManager::wireSceneLoading(Services&) {}

Ads::Api::IAdvertisement* KelbrixGameManager::Advertisement() { return services().advertisement.get(); }
LoadingScreen::Api::ILoadingScreenHandler* KelbrixGameManager::LoadingScreenHandler() {
    return services().loadingScreenHandler.get();
}
Notifications::Api::INotificationHandler* KelbrixGameManager::NotificationHandler() {
    return services().notificationHandler.get();
}
Analytics::Api::IAnalyticsHandler* KelbrixGameManager::AnalyticsHandler() { return services().analyticsHandler.get(); }

}  // namespace Zorvane
