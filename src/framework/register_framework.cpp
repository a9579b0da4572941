#include "framework/register_framework.h"

#include "engine/reflect.h"
#include "framework/ads/register_ads.h"

namespace Zorvane {

void registerFrameworkComponents() {
    using engine::ClassRegistry;
    Ads::registerAdComponents();
}

}  // namespace Zorvane
