/*
 * Adds the ad components to the engine's class registry, the live and the test ones alike, with no
 * build condition between them. Run it before loading a scene that names one of these classes. A
 * new ad component needs its own include and line here.
 */
#include "framework/ads/register_ads.h"

#include "engine/reflect.h"
#include "framework/ads/ad_handler_debugger.h"
#include "framework/ads/banner_activate.h"
#include "framework/ads/brevan_mediation_handler.h"
#include "framework/ads/preload_ad_components.h"
#include "framework/ads/quendel_mediation_handler.h"
#include "framework/ads/test_code_request_video_reward.h"

namespace Zorvane::Ads {

void registerAdComponents() {
    using engine::ClassRegistry;
    ClassRegistry::add(Brevan_MediationHandler::staticClass());
    ClassRegistry::add(QuendelMediationHandler::staticClass());
    ClassRegistry::add(BannerActivate::staticClass());
    ClassRegistry::add(TestCode_RequestVideoReward::staticClass());
    ClassRegistry::add(PreloadInterstitialAd::staticClass());
    ClassRegistry::add(PreloadRewardedVideoAd::staticClass());
    ClassRegistry::add(Debugging::AdHandlerDebugger::staticClass());
}

}  // namespace Zorvane::Ads
