/*
 * Supplies what this handler does differently from the shared mediation code: it registers itself,
 * builds the ad requests and reloads the rewarded video. The base class asks CreateAdRequest for
 * the request of each load, so targeting is decided here.
 */
#include "framework/ads/quendel_mediation_handler.h"

#include "engine/engine.h"
#include "engine/log.h"

using namespace engine;

Ref<QuendelMediationHandler> QuendelMediationHandler::Instance;
std::string QuendelMediationHandler::outputMessage;

void QuendelMediationHandler::describe(Describe<QuendelMediationHandler>& d) {
    d.base<MediationHandler>()
        .handler("RequestBanner", &QuendelMediationHandler::RequestBanner)
        .handler("RequestNativeExpressAdView", &QuendelMediationHandler::RequestNativeExpressAdView);
}

// The base awake runs first, and then the newest copy takes over Instance.
void QuendelMediationHandler::awake() {
    MediationHandler::awake();
    Instance = this;
    world().keepAcrossLoads(gameObject());
}

void QuendelMediationHandler::HandleRewardBasedVideoClosed() {
    MediationHandler::HandleRewardBasedVideoClosed();
    // The closed video is used up, so the next one is loaded at once and the panel's show button
    // can work again.
    RequestRewardBasedVideo();
}

ads::AdRequest QuendelMediationHandler::CreateAdRequest() {
    // Read anew for each request. With childDirected true, the request is tagged true and has no
    // gender or birthday; with false, it is tagged false and carries both.
    const bool forChildren = Engine::current().ads().settings().childDirected;
    ads::AdRequest::Builder b;
    b.addTestDevice("SIMULATOR").addTestDevice("0123456789ABCDEF0123456789ABCDEF").addKeyword("game");
    if (!forChildren) b.setGender(ads::Gender::Male).setBirthday({1985, 1, 1});
    return b.tagForChildDirectedTreatment(forChildren).addExtra("color_bg", "9B30FF").build();
}

// The logged name differs slightly from the method name, so search a log for the text itself.
void QuendelMediationHandler::HandleNativeExpressAdLoaded() {
    log::info("HandleNativeExpressAdAdLoaded event received");
}
void QuendelMediationHandler::HandleNativeExpresseAdFailedToLoad(const std::string& message) {
    log::info("HandleNativeExpressAdFailedToReceiveAd event received with message: {}", message);
}
void QuendelMediationHandler::HandleNativeExpressAdOpened() {
    log::info("HandleNativeExpressAdAdOpened event received");
}
void QuendelMediationHandler::HandleNativeExpressAdClosed() {
    log::info("HandleNativeExpressAdAdClosed event received");
}
void QuendelMediationHandler::HandleNativeExpressAdLeftApplication() {
    log::info("HandleNativeExpressAdAdLeftApplication event received");
}
