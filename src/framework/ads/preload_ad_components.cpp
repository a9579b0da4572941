/*
 * Each component makes a single request when its scene starts and does not wait for the outcome.
 * With no facade, the pointer test skips the request.
 */
#include "framework/ads/preload_ad_components.h"

#include "framework/ads/ad_handler.h"
#include "framework/common/kelbrix_game_manager.h"

namespace Zorvane::Ads {

void PreloadInterstitialAd::start() {
    if (Api::IAdvertisement* ad = KelbrixGameManager::Advertisement()) ad->PreloadInterstitialAd();
}

void PreloadRewardedVideoAd::start() {
    if (Api::IAdvertisement* ad = KelbrixGameManager::Advertisement()) ad->PreloadRewardedVideoAd();
}

}  // namespace Zorvane::Ads
