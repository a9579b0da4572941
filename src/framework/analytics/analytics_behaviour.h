#pragma once
// Scene components that report to analytics. The session component opens the session at its
// first frame, keeps its object across scene loads, and closes the session when it is destroyed.
#include <memory>

#include "engine/component.h"
#include "framework/analytics/i_analytics_service.h"

namespace Zorvane::Analytics::Api {

class AnalyticsBehaviourBase : public engine::Component {
    MEADOW_COMPONENT(AnalyticsBehaviourBase)
  public:
    /// Takes the composition root's analytics handler, unless the handler that made this
    /// component gave itself.
    void start() override;
    /// The handler to report to (set by the handler that creates the component, else at start).
    void setHandler(std::shared_ptr<IAnalyticsHandler> handler) { _analytics = std::move(handler); }
    static void describe(engine::Describe<AnalyticsBehaviourBase>& d);
    ~AnalyticsBehaviourBase() override = 0;

  protected:
    std::shared_ptr<IAnalyticsHandler> _analytics;
};

class AnalyticsBehaviourSession : public AnalyticsBehaviourBase {
    MEADOW_COMPONENT(AnalyticsBehaviourSession)
  public:
    void start() override;
    void onDestroy() override;
    static void describe(engine::Describe<AnalyticsBehaviourSession>& d);

  private:
    bool _started = false;
};

}  // namespace Zorvane::Analytics::Api
