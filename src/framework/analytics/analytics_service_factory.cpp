/*
 * Supplies the list of analytics implementations that the factory registers, and the identifier of
 * its fallback.
 */
#include "framework/analytics/analytics_service_factory.h"

#include "framework/analytics/google_analytics_service.h"
#include "framework/analytics/null_analytics_service.h"

namespace Zorvane::Common::Api {
template <>
std::vector<ServiceType<Analytics::Api::IAnalyticsService>>
ProgramTypes<Analytics::Api::IAnalyticsService>() {
    using T = ServiceType<Analytics::Api::IAnalyticsService>;
    // Order matters: for "" or "default", GetService skips the null entry and creates the first
    // other one, GoogleAnalyticsService.
    return {T::Of<Analytics::Impl::GoogleAnalyticsService>(), T::Of<Analytics::Api::NullAnalyticsService>()};
}
}  // namespace Zorvane::Common::Api

namespace Zorvane::Analytics::Api {

AnalyticsServiceFactory::AnalyticsServiceFactory()
    : _nullService(Common::Api::IdentifierOf<NullAnalyticsService>()) {}

}  // namespace Zorvane::Analytics::Api
