/*
 * Connects scene objects to an analytics handler and ties a session to the life of one component.
 * The session's start runs the base start first, because that fills in the handler if none was
 * set.
 */
#include "framework/analytics/analytics_behaviour.h"

#include "engine/engine.h"
#include "framework/common/kelbrix_game_manager.h"

namespace Zorvane::Analytics::Api {

// The destructor is pure virtual, yet derived destructors still call it, so it needs this
// definition.
AnalyticsBehaviourBase::~AnalyticsBehaviourBase() = default;

void AnalyticsBehaviourBase::describe(engine::Describe<AnalyticsBehaviourBase>&) {}

void AnalyticsBehaviourBase::start() {
    // The root's handler lives as long as the process: hold it without owning it.
    if (!_analytics)
        _analytics = std::shared_ptr<IAnalyticsHandler>(std::shared_ptr<void>(),
                                                        KelbrixGameManager::AnalyticsHandler());
}

void AnalyticsBehaviourSession::describe(engine::Describe<AnalyticsBehaviourSession>& d) {
    d.base<AnalyticsBehaviourBase>();
}

void AnalyticsBehaviourSession::start() {
    AnalyticsBehaviourBase::start();
    if (_analytics) {
        _analytics->StartSession();
        _started = true;
    }
    engine::world().keepAcrossLoads(gameObject());
}

void AnalyticsBehaviourSession::onDestroy() {
    // Only a session that was opened here is stopped.
    if (_started && _analytics) _analytics->StopSession();
}

}  // namespace Zorvane::Analytics::Api
