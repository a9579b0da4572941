#include "framework/common/kelbrix_game_manager.h"

#include "engine/log.h"
#include "framework/ads/ad_handler_factory.h"
#include "framework/ads/ad_network_factory.h"
#include "framework/ads/kelbrix_games_advertisement.h"
#include "framework/analytics/analytics_handler.h"
#include "framework/analytics/analytics_service_factory.h"
#include "framework/loading/loading_factories.h"
#include "framework/loading/loading_screen_handler.h"
#include "framework/notifications/notification_factories.h"
#include "framework/notifications/notification_handler.h"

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

// Steps 1-4. A network is made and dropped at once; the ad handler builds its own network from
// the network factory it is given.
void KelbrixGameManager::wireAdvertisement(Services& s) {
    auto networks = std::make_shared<Ads::Api::AdNetworkFactory>();
    auto handlers = std::make_shared<Ads::Api::AdHandlerFactory>();
    networks->GetService(Default, {});
    s.adHandler = handlers->GetService(Default, {std::shared_ptr<Ads::Api::IAdNetworkFactory>(networks)});
    s.advertisement = std::make_shared<Ads::Api::KelbrixGamesAdvertisement>(s.adHandler);
}

// Step 5: the local service first.
void KelbrixGameManager::wireNotifications(Services& s) {
    Notifications::Api::LocalNotificationFactory localFactory;
    Notifications::Api::RemoteNotificationFactory remoteFactory;
    auto local = localFactory.GetService(Default, {});
    auto remote = remoteFactory.GetService(Default, {});
    s.notificationHandler = std::make_shared<Notifications::Api::NotificationHandler>(local, remote);
}

// Step 6.
void KelbrixGameManager::wireAnalytics(Services& s) {
    Analytics::Api::AnalyticsServiceFactory factory;
    s.analyticsHandler = Analytics::Api::AnalyticsHandler::Create(factory.GetService(Default, {}));
}

// Steps 7-9. Runs last: the handler gets the ad handler of steps 1-4 (not the facade) and the
// analytics handler. "nullloadingscreen" is not the default identifier, so the loading screen
// factory builds every non-null screen and returns the last: the LoadingScreen, attached to no
// object until a scene's loading screen registers in its place.
void KelbrixGameManager::wireSceneLoading(Services& s) {
    SceneLoaderFactory sceneLoaders;
    LoadingScreenFactory loadingScreens;
    std::shared_ptr<LoadingScreen::Api::ISceneLoader> sceneLoader = sceneLoaders.GetService(Default, {});
    s.loadingScreen = loadingScreens.GetService("nullloadingscreen", {});
    auto handler = std::make_shared<LoadingScreen::Api::LoadingScreenHandler>(sceneLoader, s.adHandler,
                                                                              s.analyticsHandler);
    s.loadingScreenHandler = handler;
    handler->SetLoadingScreenInstance(s.loadingScreen);
}

Ads::Api::IAdvertisement* KelbrixGameManager::Advertisement() {
    return services().advertisement.get();
}
LoadingScreen::Api::ILoadingScreenHandler* KelbrixGameManager::LoadingScreenHandler() {
    return services().loadingScreenHandler.get();
}
Notifications::Api::INotificationHandler* KelbrixGameManager::NotificationHandler() {
    return services().notificationHandler.get();
}
Analytics::Api::IAnalyticsHandler* KelbrixGameManager::AnalyticsHandler() {
    return services().analyticsHandler.get();
}

}  // namespace Zorvane
