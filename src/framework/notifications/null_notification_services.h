/*
 * Do-nothing versions of the local and remote service interfaces, so that callers can subscribe,
 * switch and schedule without a special case. The events are real members, so adding and removing
 * subscribers works as usual. Apart from the subscribers nothing is remembered between calls.
 */
#pragma once
// The notification services of this program: they keep their subscribers but never raise their
// events, schedule nothing, and report themselves off.
#include "framework/notifications/i_notification_service.h"

namespace Zorvane::Notifications::Api {

class NullLocalNotificationService : public ILocalNotification {
  public:
    // The reference points at a member and is valid just as long as the service lives, so a
    // subscriber has to keep the service alive until it has removed itself.
    Common::Api::Event<const Notification&>& OnNotificationClickedEvent() override { return _clicked; }
    Common::Api::Event<const Notification&>& OnNotificationReceivedEvent() override { return _received; }
    // Stays false even after SetEnabledState(true). NotificationHandler answers from the store and
    // not from here, so the settings toggle can still show on.
    bool GetEnabledState() override { return false; }
    void SetEnabledState(bool) override {}
    void CancelNotification(const std::string&) override {}
    void CancelAllNotifications() override {}
    void PostLocalNotification(const Notification&) override {}
    void ScheduleNotification(const LocalDateTime&, const Notification&) override {}
    void ScheduleRepeatingNotification(const LocalDateTime&, NotificationRepeatInterval,
                                       const Notification&) override {}

  private:
    Common::Api::Event<const Notification&> _clicked, _received;
};

class NullRemoteNotificationService : public IRemoteNotification {
  public:
    Common::Api::Event<const Notification&>& OnNotificationClickedEvent() override { return _clicked; }
    Common::Api::Event<const Notification&>& OnNotificationReceivedEvent() override { return _received; }
    // Registering below has no effect and does not raise this event, so no caller may wait for it
    // before going on.
    Common::Api::Event<const std::string&, const std::string&>& OnFinishedRegister() override {
        return _registered;
    }
    bool GetEnabledState() override { return false; }
    void SetEnabledState(bool) override {}
    void RegisterForRemoteNotifications() override {}
    void UnRegisterForRemoteNotifiations() override {}

  private:
    Common::Api::Event<const Notification&> _clicked, _received;
    Common::Api::Event<const std::string&, const std::string&> _registered;
};

}  // namespace Zorvane::Notifications::Api
