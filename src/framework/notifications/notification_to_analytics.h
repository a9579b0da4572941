#pragma once
// Reports a launch from a notification to analytics. Whoever detects such a launch calls
// LaunchedWithLocal or LaunchedWithRemote; with _debug set, every start sends one "Local".
#include <string>

#include "engine/component.h"

namespace Zorvane::Analytics::Api {
class IAnalyticsHandler;
}

namespace Zorvane::Notifications::Api {

class NotificationToAnalytics : public engine::Component {
    MEADOW_COMPONENT(NotificationToAnalytics)
  public:
    static constexpr const char* Category = "Launched With Notification";
    static constexpr const char* Local = "Local";
    static constexpr const char* Remote = "Remote";
    bool _debug = false;

    void start() override;
    void LaunchedWithLocal() { SendEventHit(Local); }
    void LaunchedWithRemote() { SendEventHit(Remote); }
    /// Logs the event (category, action, no label, value 0) through the root's analytics handler.
    void SendEventHit(std::string action);
    static void describe(engine::Describe<NotificationToAnalytics>& d);

  private:
    Analytics::Api::IAnalyticsHandler* _analyticsHandler = nullptr;
};

}  // namespace Zorvane::Notifications::Api
