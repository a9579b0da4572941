/*
 * Gives each notification factory its candidate types, one null service per interface, and the
 * identifier of that null service. The list entry and the identifier are both made from the same
 * class, so a change to one has to be matched in the other.
 */
#include "framework/notifications/notification_factories.h"

#include "framework/notifications/null_notification_services.h"

namespace Zorvane::Common::Api {
using namespace Zorvane::Notifications::Api;

template <>
std::vector<ServiceType<ILocalNotification>> ProgramTypes<ILocalNotification>() {
    return {ServiceType<ILocalNotification>::Of<NullLocalNotificationService>()};
}

template <>
std::vector<ServiceType<IRemoteNotification>> ProgramTypes<IRemoteNotification>() {
    return {ServiceType<IRemoteNotification>::Of<NullRemoteNotificationService>()};
}

}  // namespace Zorvane::Common::Api

namespace Zorvane::Notifications::Api {

LocalNotificationFactory::LocalNotificationFactory()
    : _null(Common::Api::IdentifierOf<NullLocalNotificationService>()) {}
RemoteNotificationFactory::RemoteNotificationFactory()
    : _null(Common::Api::IdentifierOf<NullRemoteNotificationService>()) {}

}  // namespace Zorvane::Notifications::Api
