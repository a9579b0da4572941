/*
 * Applies a scene's banner choice once at start, through the handler in Instance, and does nothing
 * when there is none.
 */
#include "framework/ads/banner_activate.h"

#include "framework/ads/brevan_mediation_handler.h"

void BannerActivate::describe(engine::Describe<BannerActivate>& d) {
    d.field("AdShow", &BannerActivate::AdShow).field("position", &BannerActivate::position);
}

void BannerActivate::start() {
    Brevan_MediationHandler* ads = Brevan_MediationHandler::Instance.get();
    if (!ads) return;
    if (AdShow) {
        // Position 1 asks for the bottom; any other number gives the top.
        ads->RequestBanner(position == static_cast<int>(BannerPosition::Bottom) ? "BOTTOM" : "TOP");
    } else if (ads->bannerView) {
        ads->bannerView->destroy();
    }
}
