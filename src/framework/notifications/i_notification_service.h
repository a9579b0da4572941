/*
 * Separates what game code calls, INotificationHandler, from the services that deliver
 * notifications. A caller gets a builder from CreateNotification, fills it, and passes the built
 * notification back to be posted or scheduled.
 */
#pragma once
// Notification contracts: a service (local or remote) with its click and receive events and its
// on/off switch, and the handler that the game talks to.
#include <string>

#include "framework/common/event.h"
#include "framework/notifications/notification.h"

namespace Zorvane::Notifications::Api {

// Events are returned by reference, so an implementation must keep each event object alive for as
// long as subscribers may use it.
class INotificationService {
  public:
    virtual ~INotificationService() = default;
    virtual Common::Api::Event<const Notification&>& OnNotificationClickedEvent() = 0;
    virtual Common::Api::Event<const Notification&>& OnNotificationReceivedEvent() = 0;
    virtual bool GetEnabledState() = 0;
    virtual void SetEnabledState(bool isEnabled) = 0;
};

// Notification holds a unique_ptr and cannot be copied as a whole. An implementation that needs
// one after the call returns has to copy out its strings and data.
class ILocalNotification : public INotificationService {
  public:
    virtual void CancelNotification(const std::string& notificationID) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void PostLocalNotification(const Notification& notification) = 0;
    virtual void ScheduleNotification(const LocalDateTime& dateTime, const Notification& notification) = 0;
    // dateTime and interval are separate: the reminder in NotificationBridgeBase, for example,
    // passes a date three days ahead together with its own interval.
    virtual void ScheduleRepeatingNotification(const LocalDateTime& dateTime,
                                               NotificationRepeatInterval interval,
                                               const Notification& notification) = 0;
};

class IRemoteNotification : public INotificationService {
  public:
    /// The device token and an error text.
    virtual Common::Api::Event<const std::string&, const std::string&>& OnFinishedRegister() = 0;
    // Returns no result; the token and error text are reported through OnFinishedRegister, so
    // subscribe before calling.
    virtual void RegisterForRemoteNotifications() = 0;
    // Overrides must repeat this exact spelling.
    virtual void UnRegisterForRemoteNotifiations() = 0;
};

// Offers the local operations without deriving from INotificationService, so it exposes no click
// or receive events.
class INotificationHandler {
  public:
    virtual ~INotificationHandler() = default;
    virtual void SetEnabledState(bool isEnabled) = 0;
    virtual bool GetEnabledState() = 0;
    virtual NotificationBuilder CreateNotification() = 0;
    virtual void PostLocalNotification(const Notification& notification) = 0;
    virtual void ScheduleNotification(const LocalDateTime& dateTime, const Notification& notification) = 0;
    virtual void ScheduleRepeatingNotification(const LocalDateTime& dateTime,
                                               NotificationRepeatInterval interval,
                                               const Notification& notification) = 0;
    virtual void CancelNotification(const std::string& notificationID) = 0;
    virtual void CancelAllNotifications() = 0;
};

}  // namespace Zorvane::Notifications::Api
