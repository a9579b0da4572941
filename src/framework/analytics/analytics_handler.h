#pragma once
// The analytics handler: passes every call to its service, and records it in the log at debug
// level. Creating it creates the session object, which opens the session on the next frame and
// closes it when it is destroyed.
#include <memory>

#include "framework/analytics/i_analytics_service.h"

namespace Zorvane::Analytics::Api {

class AnalyticsHandler : public IAnalyticsHandler, public std::enable_shared_from_this<AnalyticsHandler> {
  public:
    /// A handler over `service`, and its session object in the running engine's world.
    static std::shared_ptr<AnalyticsHandler> Create(std::shared_ptr<IAnalyticsService> service);

    IAnalyticsService* AnalyticsService() const { return _analyticsService.get(); }

    void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                  const std::string& eventLabel, int64_t value) override;
    void LogException(const std::string& exceptionDescription, bool isFatal) override;
    void LogScreen(const std::string& title) override;
    void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                   const std::string& socialTarget) override;
    void StartSession() override;
    void StopSession() override;

    /// Only the handler, without a session object (use Create).
    explicit AnalyticsHandler(std::shared_ptr<IAnalyticsService> service);

  private:
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

}  // namespace Zorvane::Analytics::Api
