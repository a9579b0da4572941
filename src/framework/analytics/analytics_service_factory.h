/*
 * Binds the generic default factory to analytics: the base constructor registers the ProgramTypes
 * list, and GetNullIdentifier tells GetService which entry is the fallback.
 */
#pragma once
// The factory of analytics services: GoogleAnalyticsService, then NullAnalyticsService.
#include <string>

#include "framework/analytics/i_analytics_service.h"
#include "framework/common/factory.h"

namespace Zorvane::Common::Api {
template <>
std::vector<ServiceType<Analytics::Api::IAnalyticsService>> ProgramTypes<Analytics::Api::IAnalyticsService>();
}

namespace Zorvane::Analytics::Api {

class AnalyticsServiceFactory : public Common::Api::DefaultFactoryBase<IAnalyticsService> {
  public:
    AnalyticsServiceFactory();
    std::string GetNullIdentifier() const override { return _nullService; }

  private:
    // Still unset while the base constructor runs LoadTypes, so registration must not depend on
    // it.
    std::string _nullService;
};

}  // namespace Zorvane::Analytics::Api
