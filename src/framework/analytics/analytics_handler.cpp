/*
 * Forwards each analytics call to one injected service after writing it to the debug log, and sets
 * up the object that ties the session to the engine's world. Create builds the handler first and
 * then hands it to a component, so the session goes through the same service as the events. The
 * service pointer is set in the constructor and dereferenced without a check, so it must not be
 * null.
 */
#include "framework/analytics/analytics_handler.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/analytics/analytics_behaviour.h"

namespace Zorvane::Analytics::Api {

AnalyticsHandler::AnalyticsHandler(std::shared_ptr<IAnalyticsService> service)
    : _analyticsService(std::move(service)) {}

std::shared_ptr<AnalyticsHandler> AnalyticsHandler::Create(std::shared_ptr<IAnalyticsService> service) {
    auto handler = std::make_shared<AnalyticsHandler>(std::move(service));
    // Without a current world the handler is still returned and forwards calls; StartSession and
    // StopSession then run only if someone calls them directly.
    if (engine::World* w = engine::World::currentOrNull()) {
        engine::Obj session = w->create("AnalyticsBehaviourSession");
        w->keepAcrossLoads(session);  // also when a scene load comes before its first frame
        session->addComponent<AnalyticsBehaviourSession>()->setHandler(handler);
    } else {
        engine::log::warn("analytics: no scene to hold the session object; the session is not reported");
    }
    return handler;
}

// Every call is kept on the device: a debug line, then the service.
void AnalyticsHandler::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                                const std::string& eventLabel, int64_t value) {
    spdlog::debug("analytics: event {} / {} / {} = {}", eventCategory, eventAction, eventLabel, value);
    // The log line comes first, so the call is recorded even if the service throws.
    _analyticsService->LogEvent(eventCategory, eventAction, eventLabel, value);
}

void AnalyticsHandler::LogException(const std::string& exceptionDescription, bool isFatal) {
    // A fatal "x" is logged as "analytics: exception (fatal) x", a non-fatal one as "analytics:
    // exception x".
    spdlog::debug("analytics: exception{} {}", isFatal ? " (fatal)" : "", exceptionDescription);
    _analyticsService->LogException(exceptionDescription, isFatal);
}

void AnalyticsHandler::LogScreen(const std::string& title) {
    spdlog::debug("analytics: screen {}", title);
    _analyticsService->LogScreen(title);
}

void AnalyticsHandler::LogSocial(const std::string& socialNetwork, const std::string& socialAction,
                                 const std::string& socialTarget) {
    spdlog::debug("analytics: social {} / {} / {}", socialNetwork, socialAction, socialTarget);
    _analyticsService->LogSocial(socialNetwork, socialAction, socialTarget);
}

void AnalyticsHandler::StartSession() {
    spdlog::debug("analytics: session started");
    _analyticsService->StartSession();
}

void AnalyticsHandler::StopSession() {
    spdlog::debug("analytics: session stopped");
    _analyticsService->StopSession();
}

}  // namespace Zorvane::Analytics::Api
