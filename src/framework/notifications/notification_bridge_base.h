#pragma once
// On the very first run of the game, schedules a repeating reminder to come back and play, three
// days ahead, and marks it done in the store ("FIRST_LAUNCHED_KEY"); it is scheduled even while
// notifications are off. Its object survives scene loads.
//
// In a scene file the reminder is written as
//   RepeatableNotification: { Title: ..., Text: ..., AndroidTickerText: ..., Interval: WEEK }
// (Interval by name or number); `RepeatableNotification: null` leaves it out.
#include <optional>

#include "engine/component.h"
#include "framework/notifications/i_notification_service.h"

namespace Zorvane::Notifications::Api {

class NotificationBridgeBase : public engine::Component {
    MEADOW_COMPONENT(NotificationBridgeBase)
  public:
    static constexpr const char* FirstLaunchedKey = "FIRST_LAUNCHED_KEY";
    static constexpr const char* DefaultTitle = "Time to have some fun?";
    static constexpr const char* DefaultText = "Play now!";

    std::optional<NotificationSetup> RepeatableNotification =
        NotificationSetup{DefaultTitle, DefaultText, DefaultTitle, NotificationRepeatInterval::WEEK};

    void start() override;
    /// A notification with the set-up's title and text (the ticker text is not copied); none for
    /// no set-up.
    virtual std::optional<Notification> CreateNotification(const NotificationSetup* setup);

    /// The handler to use instead of the composition root's (set before the first frame).
    void setHandler(INotificationHandler* handler) { _notificationHandler = handler; }

    bool loadCustom(std::string_view key, const engine::yaml::Node& value,
                    engine::SceneLoadContext& ctx) override;
    void copyCustom(const engine::Component& from, const engine::CloneMap& map) override;
    static void describe(engine::Describe<NotificationBridgeBase>& d);

  protected:
    /// The start step: overridable by scenes' own bridges.
    virtual void Begin();
    INotificationHandler* _notificationHandler = nullptr;
};

}  // namespace Zorvane::Notifications::Api
