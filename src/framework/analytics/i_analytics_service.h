#pragma once
// Analytics contracts: a service that reports events, screens, exceptions, social actions and the
// session, and the one handler that the game talks to, which passes every call to its service.
#include <cstdint>
#include <string>

namespace Zorvane::Analytics::Api {

class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                          const std::string& eventLabel, int64_t value) = 0;
    virtual void LogException(const std::string& exceptionDescription, bool isFatal) = 0;
    virtual void LogScreen(const std::string& title) = 0;
    virtual void LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                           const std::string& socialTarget) = 0;
    virtual void StartSession() = 0;
    virtual void StopSession() = 0;
};

/// The same operations as the service.
class IAnalyticsHandler : public IAnalyticsService {};

}  // namespace Zorvane::Analytics::Api
