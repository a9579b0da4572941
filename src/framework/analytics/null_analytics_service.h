/*
 * Fulfils the analytics contract with empty bodies, so a caller can hold a service without null
 * checks; the factory falls back to it when no other implementation was created.
 */
#pragma once
// The analytics service that does nothing.
#include "framework/analytics/i_analytics_service.h"

namespace Zorvane::Analytics::Api {

class NullAnalyticsService : public IAnalyticsService {
  public:
    void LogEvent(const std::string&, const std::string&, const std::string&, int64_t) override {}
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string&) override {}
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
};

}  // namespace Zorvane::Analytics::Api
