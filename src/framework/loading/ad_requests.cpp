#include "framework/loading/ad_requests.h"

#include "framework/ads/ad_handler.h"
#include "framework/ads/brevan_mediation_handler.h"

namespace Zorvane::LoadingScreen::Impl {

namespace {
// The same two callbacks for every request: the scene change does not wait for the ad.
const Ads::Api::AdCallback& ignored() {
    static const Ads::Api::AdCallback nothing = [] {};
    return nothing;
}
}  // namespace

void RequestInterstitial(const std::shared_ptr<Ads::Api::IAdHandler>& adHandler) {
    if (adHandler) adHandler->ShowInterstitialAd(ignored(), ignored());
}

void ShowMediationInterstitial() {
    if (Brevan_MediationHandler* mediation = Brevan_MediationHandler::Instance.get())
        mediation->ShowInterstitial();
}

}  // namespace Zorvane::LoadingScreen::Impl
