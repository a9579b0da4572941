/*
 * Turns a call naming the kind of launch into an analytics event, looking the handler up when an
 * event is sent.
 */
#include "framework/notifications/notification_to_analytics.h"

#include "framework/analytics/i_analytics_service.h"
#include "framework/common/kelbrix_game_manager.h"

namespace Zorvane::Notifications::Api {

void NotificationToAnalytics::describe(engine::Describe<NotificationToAnalytics>& d) {
    d.field("_debug", &NotificationToAnalytics::_debug)
        .handler("LaunchedWithLocal", &NotificationToAnalytics::LaunchedWithLocal)
        .handler("LaunchedWithRemote", &NotificationToAnalytics::LaunchedWithRemote)
        .handler("SendEventHit", &NotificationToAnalytics::SendEventHit);
}

void NotificationToAnalytics::start() {
    if (_debug) SendEventHit(Local);
}

// A handler once found is kept. While the lookup gives null the event is dropped, not queued, and
// the next call looks again.
void NotificationToAnalytics::SendEventHit(std::string action) {
    if (!_analyticsHandler) _analyticsHandler = KelbrixGameManager::AnalyticsHandler();
    if (_analyticsHandler) _analyticsHandler->LogEvent(Category, action, "", 0);
}

}  // namespace Zorvane::Notifications::Api
