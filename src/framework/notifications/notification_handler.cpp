/*
 * Stands between the game and the two notification services. Construction pushes the saved setting
 * into the services and then subscribes to their events; destruction takes the same subscriptions
 * away. Posting, scheduling and cancelling are handed on without looking at the setting. Either
 * service may be null, and the calls meant for it then do nothing.
 */
#include "framework/notifications/notification_handler.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/progress_store.h"

namespace Zorvane::Notifications::Api {

NotificationHandler::NotificationHandler(std::shared_ptr<ILocalNotification> localNotificationService,
                                         std::shared_ptr<IRemoteNotification> remoteNotificationService)
    : _localNotificationService(std::move(localNotificationService)),
      _remoteNotificationService(std::move(remoteNotificationService)) {
    // The services are put into the saved state before any subscription is made, so an event
    // raised by this switch itself would not reach the handlers below.
    SetServicesEnabledState(IsEnabled());
    // Each callback holds a raw pointer to this object, while the service is shared and may live
    // longer. The subscription numbers are kept so that the destructor can remove exactly these
    // callbacks.
    if (auto& r = _remoteNotificationService) {
        _remoteRegistered = r->OnFinishedRegister().Add(
            [this](const std::string& t, const std::string& e) { OnRemoteFinishedRegister(t, e); });
        _remoteClicked = r->OnNotificationClickedEvent().Add(
            [this](const Notification& n) { OnRemoteNotificationClickedEvent(n); });
        _remoteReceived = r->OnNotificationReceivedEvent().Add(
            [this](const Notification& n) { OnRemoteNotificationReceivedEvent(n); });
    }
    if (auto& l = _localNotificationService) {
        _localClicked = l->OnNotificationClickedEvent().Add(
            [this](const Notification& n) { OnLocalNotificationClickedEvent(n); });
        _localReceived = l->OnNotificationReceivedEvent().Add(
            [this](const Notification& n) { OnLocalNotificationReceivedEvent(n); });
    }
}

// Mirrors the constructor under the same null tests; the service pointers do not change in
// between. Callbacks left behind would run on a destroyed handler if a service still held
// elsewhere raised an event.
NotificationHandler::~NotificationHandler() {
    if (auto& r = _remoteNotificationService) {
        r->OnFinishedRegister().Remove(_remoteRegistered);
        r->OnNotificationClickedEvent().Remove(_remoteClicked);
        r->OnNotificationReceivedEvent().Remove(_remoteReceived);
    }
    if (auto& l = _localNotificationService) {
        l->OnNotificationClickedEvent().Remove(_localClicked);
        l->OnNotificationReceivedEvent().Remove(_localReceived);
    }
}

// The setting lives in the running engine's store; without one it reads as the default.
bool NotificationHandler::IsEnabled() const {
    // Any stored number other than 0 counts as on, although SetIsEnabled writes just 1 or 0. With
    // no engine the test is 1 != 0, which gives true.
    engine::Engine* e = engine::Engine::currentOrNull();
    return (e ? e->store().getInt(_isEnabledPrefKey, _defaultEnabledState) : _defaultEnabledState) != 0;
}

// With no engine running nothing is saved, while SetEnabledState still goes on to switch the
// services.
void NotificationHandler::SetIsEnabled(bool on) {
    if (engine::Engine* e = engine::Engine::currentOrNull()) e->store().setInt(_isEnabledPrefKey, on ? 1 : 0);
}

// Does not touch the store, so the constructor can apply the setting without writing it back.
void NotificationHandler::SetServicesEnabledState(bool on) {
    if (_localNotificationService) _localNotificationService->SetEnabledState(on);
    if (_remoteNotificationService) _remoteNotificationService->SetEnabledState(on);
}

// Saving comes first, so that code run by a service while it is being switched already reads the
// new value from GetEnabledState.
void NotificationHandler::SetEnabledState(bool isEnabled) {
    SetIsEnabled(isEnabled);
    SetServicesEnabledState(isEnabled);
}

void NotificationHandler::PostLocalNotification(const Notification& notification) {
    if (_localNotificationService) _localNotificationService->PostLocalNotification(notification);
}

void NotificationHandler::ScheduleNotification(const LocalDateTime& dateTime,
                                               const Notification& notification) {
    if (_localNotificationService) _localNotificationService->ScheduleNotification(dateTime, notification);
}

void NotificationHandler::ScheduleRepeatingNotification(const LocalDateTime& dateTime,
                                                        NotificationRepeatInterval interval,
                                                        const Notification& notification) {
    if (_localNotificationService)
        _localNotificationService->ScheduleRepeatingNotification(dateTime, interval, notification);
}

// The id is passed on unchecked; what happens for an unknown one is up to the service.
void NotificationHandler::CancelNotification(const std::string& notificationID) {
    if (_localNotificationService) _localNotificationService->CancelNotification(notificationID);
}

void NotificationHandler::CancelAllNotifications() {
    if (_localNotificationService) _localNotificationService->CancelAllNotifications();
}

void NotificationHandler::OnRemoteFinishedRegister(const std::string& deviceToken, const std::string& error) {
    engine::log::info("OnRemoteFinishedRegister - devicetoken : {} || error : {}", deviceToken, error);
}
// Like the three handlers after it, this writes the title and text to the log and changes no
// state.
void NotificationHandler::OnRemoteNotificationClickedEvent(const Notification& n) {
    engine::log::info("OnRemoteNotificationClickedEvent - Notification : {} {}", n.Title, n.Text);
}
void NotificationHandler::OnRemoteNotificationReceivedEvent(const Notification& n) {
    engine::log::info("OnRemoteNotificationReceivedEvent - Notification : {} {}", n.Title, n.Text);
}
void NotificationHandler::OnLocalNotificationClickedEvent(const Notification& n) {
    engine::log::info("OnLocalNotificationClickedEvent - Notification : {} {}", n.Title, n.Text);
}
void NotificationHandler::OnLocalNotificationReceivedEvent(const Notification& n) {
    engine::log::info("OnLocalNotificationReceivedEvent - Notification : {} {}", n.Title, n.Text);
}

}  // namespace Zorvane::Notifications::Api
