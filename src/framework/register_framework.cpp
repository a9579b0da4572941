#include "framework/register_framework.h"

#include "engine/reflect.h"
#include "framework/analytics/analytics_behaviour.h"
#include "framework/ui/ui_component.h"

namespace Zorvane {

void registerFrameworkComponents() {
    using engine::ClassRegistry;
    ClassRegistry::add(Analytics::Api::AnalyticsBehaviourSession::staticClass());
    ClassRegistry::add(UI::Api::TextBase::staticClass());
}

}  // namespace Zorvane
