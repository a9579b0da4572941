#pragma once
// The stand-by for a remote analytics service. Its operations are empty: no analytics data
// leaves the device.
#include "framework/analytics/i_analytics_service.h"

namespace Zorvane::Analytics::Impl {

class GoogleAnalyticsService : public Api::IAnalyticsService {
  public:
    void LogEvent(const std::string&, const std::string&, const std::string&, int64_t) override {}
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string&) override {}
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
};

}  // namespace Zorvane::Analytics::Impl
