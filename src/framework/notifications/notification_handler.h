#pragma once
// The one notification handler: it owns a local and a remote service, keeps the player's on/off
// setting in the progress store ("Notification_Manager_Enabled", on unless saved off), applies it
// to both services, passes every scheduling call to the local service (switching off is the
// services' business), and logs what the services report.
#include <memory>

#include "framework/notifications/i_notification_service.h"

namespace Zorvane::Notifications::Api {

class NotificationHandler : public INotificationHandler {
  public:
    NotificationHandler(std::shared_ptr<ILocalNotification> localNotificationService,
                        std::shared_ptr<IRemoteNotification> remoteNotificationService);
    ~NotificationHandler() override;
    NotificationHandler(const NotificationHandler&) = delete;
    NotificationHandler& operator=(const NotificationHandler&) = delete;

    static constexpr const char* _isEnabledPrefKey = "Notification_Manager_Enabled";
    static constexpr int _defaultEnabledState = 1;

    /// Saves the setting, then switches both services.
    void SetEnabledState(bool isEnabled) override;
    /// The saved setting.
    bool GetEnabledState() override { return IsEnabled(); }
    NotificationBuilder CreateNotification() override { return {}; }
    void PostLocalNotification(const Notification& notification) override;
    void ScheduleNotification(const LocalDateTime& dateTime, const Notification& notification) override;
    void ScheduleRepeatingNotification(const LocalDateTime& dateTime, NotificationRepeatInterval interval,
                                       const Notification& notification) override;
    void CancelNotification(const std::string& notificationID) override;
    void CancelAllNotifications() override;

  private:
    bool IsEnabled() const;
    void SetIsEnabled(bool on);
    void SetServicesEnabledState(bool on);
    void OnRemoteFinishedRegister(const std::string& deviceToken, const std::string& error);
    void OnRemoteNotificationClickedEvent(const Notification& n);
    void OnRemoteNotificationReceivedEvent(const Notification& n);
    void OnLocalNotificationClickedEvent(const Notification& n);
    void OnLocalNotificationReceivedEvent(const Notification& n);

    std::shared_ptr<ILocalNotification> _localNotificationService;
    std::shared_ptr<IRemoteNotification> _remoteNotificationService;
    Common::Api::Event<>::Subscription _remoteRegistered = 0, _remoteClicked = 0, _remoteReceived = 0;
    Common::Api::Event<>::Subscription _localClicked = 0, _localReceived = 0;
};

}  // namespace Zorvane::Notifications::Api
