#pragma once
// The framework's composition root. On first use (from whichever thread touches it first) it asks
// the service factories for their services once, wraps them in their handlers and publishes the
// four handlers; scene components of the framework read them from here. The handlers live until
// the process ends and are never replaced.
#include <memory>
#include <string>

namespace Zorvane::Ads::Api {
class IAdvertisement;
class IAdHandler;
}  // namespace Zorvane::Ads::Api
namespace Zorvane::LoadingScreen::Api {
class ILoadingScreenHandler;
class ILoadingScreen;
}  // namespace Zorvane::LoadingScreen::Api
namespace Zorvane::Notifications::Api {
class INotificationHandler;
}
namespace Zorvane::Analytics::Api {
class IAnalyticsHandler;
}

namespace Zorvane {

class KelbrixGameManager {
  public:
    static constexpr const char* Default = "default";

    /// The advertisement facade over the framework's ad handler.
    static Ads::Api::IAdvertisement* Advertisement();
    /// Scene changes, covered or not, through the registered loading screen.
    static LoadingScreen::Api::ILoadingScreenHandler* LoadingScreenHandler();
    /// Scheduling of notifications and the player's on/off setting.
    static Notifications::Api::INotificationHandler* NotificationHandler();
    /// Events, screens and the session, passed to the chosen analytics service.
    static Analytics::Api::IAnalyticsHandler* AnalyticsHandler();

    KelbrixGameManager() = delete;

  private:
    struct Services;
    /// Builds and publishes the services; runs once, on the first use of any handler.
    static void Init(Services& s);
    static Services& services();

    // The wiring steps, in the order Init runs them.
    static void wireAdvertisement(Services& s);  // ad network, ad handler, advertisement facade
    static void wireNotifications(Services& s);  // local and remote services, their handler
    static void wireAnalytics(Services& s);      // analytics service and handler
    static void wireSceneLoading(Services& s);   // scene loader, loading screen and their handler
};

}  // namespace Zorvane
