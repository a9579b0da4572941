/*
 * Declares the type list of each service interface and a factory that answers with a stored
 * identifier.
 */
#pragma once
// The factories of local and remote notification services (each has only its null service).
#include <string>

#include "framework/common/factory.h"
#include "framework/notifications/i_notification_service.h"

namespace Zorvane::Common::Api {
// An explicit specialisation must be declared before any use that would instantiate the template,
// so both stand ahead of the factories; otherwise a source file could instantiate the general
// template instead.
template <>
std::vector<ServiceType<Notifications::Api::ILocalNotification>>
ProgramTypes<Notifications::Api::ILocalNotification>();
template <>
std::vector<ServiceType<Notifications::Api::IRemoteNotification>>
ProgramTypes<Notifications::Api::IRemoteNotification>();
}  // namespace Zorvane::Common::Api

namespace Zorvane::Notifications::Api {

class LocalNotificationFactory : public Common::Api::DefaultFactoryBase<ILocalNotification> {
  public:
    LocalNotificationFactory();
    std::string GetNullIdentifier() const override { return _null; }

  private:
    // Set in the constructor; GetNullIdentifier returns a copy of it.
    std::string _null;
};

class RemoteNotificationFactory : public Common::Api::DefaultFactoryBase<IRemoteNotification> {
  public:
    RemoteNotificationFactory();
    std::string GetNullIdentifier() const override { return _null; }

  private:
    std::string _null;
};

}  // namespace Zorvane::Notifications::Api
