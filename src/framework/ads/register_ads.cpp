#include "framework/ads/register_ads.h"

#include "engine/reflect.h"
#include "framework/ads/brevan_mediation_handler.h"
#include "framework/ads/quendel_mediation_handler.h"

namespace Zorvane::Ads {

void registerAdComponents() {
    using engine::ClassRegistry;
    ClassRegistry::add(Brevan_MediationHandler::staticClass());
    ClassRegistry::add(QuendelMediationHandler::staticClass());
}

}  // namespace Zorvane::Ads
