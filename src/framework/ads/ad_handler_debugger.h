#pragma once
// Logs every event of the framework's ad handler, from the start of its scene on: the event's
// name, a space and the message. It never unsubscribes; a second debugger subscribes the same
// callbacks again, so each message is then logged twice.
#include "engine/component.h"

namespace Zorvane::Ads::Debugging {

class AdHandlerDebugger : public engine::Component {
    MEADOW_COMPONENT(AdHandlerDebugger)
  public:
    void start() override;
    static void describe(engine::Describe<AdHandlerDebugger>&) {}
};

}  // namespace Zorvane::Ads::Debugging
