/*
 * Requests, shows and logs banner, interstitial and rewarded video ads through the engine's SDK,
 * and draws a test panel for trying them by hand. Waking reads the ids; starting then initialises
 * the SDK, connects the video events and sends the first requests. Each request gets its content
 * from CreateAdRequest, and the SDK's events arrive at the Handle methods. Derived classes steer
 * the account, the panel and the banner removal through virtual hooks.
 */
#include "framework/ads/mediation_handler.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/log.h"

using namespace engine;
using engine::ads::AdsSdk;
using engine::ads::BannerPosition;

namespace {
// Asks the current engine each time, so no reference to the SDK is stored here.
AdsSdk& sdk() {
    return Engine::current().ads();
}
}  // namespace

// The pointer registered for ShowInterstitial dispatches virtually, so a derived override is
// reached through it as well.
void MediationHandler::describe(Describe<MediationHandler>& d) {
    d.state("deltaTime", &MediationHandler::deltaTime)
        .state("Android_App_id", &MediationHandler::Android_App_id)
        .state("Android_Banner_id", &MediationHandler::Android_Banner_id)
        .state("Android_Interstitial_id", &MediationHandler::Android_Interstitial_id)
        .state("Android_RewardVideo_id", &MediationHandler::Android_RewardVideo_id)
        .state("Android_NativeAd_id", &MediationHandler::Android_NativeAd_id)
        .handler("RequestInterstitial", &MediationHandler::RequestInterstitial)
        .handler("ShowInterstitial", &MediationHandler::ShowInterstitial)
        .handler("RequestRewardBasedVideo", &MediationHandler::RequestRewardBasedVideo)
        .handler("ShowRewardBasedVideo", &MediationHandler::ShowRewardBasedVideo);
}

// accountName() is virtual, so the derived class decides under which account the ids are looked
// up. The ids must be in place before start(), which passes the app id to the SDK and sends the
// first requests.
void MediationHandler::awake() {
    const ads::AdsSettings& s = sdk().settings();
    Android_App_id = s.account(accountName(), "app_id");
    Android_Banner_id = s.account(accountName(), "banner_id");
    Android_Interstitial_id = s.account(accountName(), "interstitial_id");
    Android_RewardVideo_id = s.account(accountName(), "rewarded_video_id");
    Android_NativeAd_id = s.account(accountName(), "native_id");
}

void MediationHandler::start() {
    sdk().initialize(Android_App_id);
    // The video object belongs to the SDK and is only pointed to here; unlike an interstitial it
    // is not created anew for each request.
    rewardBasedVideo = &sdk().rewardedVideo();
    const Obj self = gameObject();
    // The lambdas call through this, so virtual handlers overridden in a derived class get the
    // events, and the component has to be alive whenever one fires.
    rewardBasedVideo->onLoaded.connect(self, [this] { HandleRewardBasedVideoLoaded(); });
    rewardBasedVideo->onFailedToLoad.connect(
        self, [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
    rewardBasedVideo->onOpening.connect(self, [this] { HandleRewardBasedVideoOpened(); });
    rewardBasedVideo->onStarted.connect(self, [this] { HandleRewardBasedVideoStarted(); });
    rewardBasedVideo->onRewarded.connect(self,
                                         [this](const ads::Reward& r) { HandleRewardBasedVideoRewarded(r); });
    rewardBasedVideo->onClosed.connect(self, [this] { HandleRewardBasedVideoClosed(); });
    rewardBasedVideo->onLeavingApplication.connect(self, [this] { HandleRewardBasedVideoLeftApplication(); });
    // Sent only after the connections above, so that no result of the first video load is missed.
    RequestRewardBasedVideo();
    RequestInterstitial();
}

// ---- requests ----------------------------------------------------------------------------------

void MediationHandler::RequestRewardBasedVideo() {
    sdk().rewardedVideo().load(CreateAdRequest(), Android_RewardVideo_id);
}

void MediationHandler::RequestInterstitial() {
    // The previous interstitial is destroyed first, since the assignment below drops this
    // handler's reference to it.
    if (interstitial) interstitial->destroy();
    interstitial = sdk().createInterstitial(Android_Interstitial_id);
    // Each interstitial is a new object, so all five connections are made again, and before load()
    // so that its result is heard.
    const Obj self = gameObject();
    interstitial->onLoaded.connect(self, [this] { HandleInterstitialLoaded(); });
    interstitial->onFailedToLoad.connect(self,
                                         [this](const std::string& m) { HandleInterstitialFailedToLoad(m); });
    interstitial->onOpening.connect(self, [this] { HandleInterstitialOpened(); });
    interstitial->onClosed.connect(self, [this] { HandleInterstitialClosed(); });
    interstitial->onLeavingApplication.connect(self, [this] { HandleInterstitialLeftApplication(); });
    interstitial->load(CreateAdRequest());
}

void MediationHandler::requestBannerAt(BannerPosition pos) {
    // The old banner goes before its replacement is created, even when only the edge changes.
    destroyBannerView();
    bannerView = sdk().createBanner(Android_Banner_id, ads::BannerSize::SmartBanner, pos);
    const Obj self = gameObject();
    bannerView->onLoaded.connect(self, [this] { HandleAdLoaded(); });
    bannerView->onFailedToLoad.connect(self, [this](const std::string& m) { HandleAdFailedToLoad(m); });
    bannerView->onOpening.connect(self, [this] { HandleAdOpened(); });
    bannerView->onClosed.connect(self, [this] { HandleAdClosed(); });
    bannerView->onLeavingApplication.connect(self, [this] { HandleAdLeftApplication(); });
    bannerView->load(CreateAdRequest());
}

void MediationHandler::destroyBannerView() {
    // Before the first banner request there is nothing to destroy.
    if (bannerView) bannerView->destroy();
}

void MediationHandler::ShowInterstitial() {
    // A request without a loaded ad is not queued: it ends with a log line and the caller must ask
    // again.
    if (!interstitial || !interstitial->isLoaded()) {
        log::info("Interstitial is not ready yet");
        return;
    }
    // Reached only with an ad ready, so a refused request leaves the banner in place.
    if (removesBannerBeforeShow()) destroyBannerView();
    interstitial->show();
}

void MediationHandler::ShowRewardBasedVideo() {
    ads::RewardedVideoAd& video = sdk().rewardedVideo();
    if (!video.isLoaded()) {
        log::info("Reward based video ad is not ready yet");
        return;
    }
    if (removesBannerBeforeShow()) destroyBannerView();
    video.show();
}

// ---- events ------------------------------------------------------------------------------------

void MediationHandler::HandleAdLoaded() {
    log::info("HandleAdLoaded event received");
}
void MediationHandler::HandleAdFailedToLoad(const std::string& message) {
    log::info("HandleFailedToReceiveAd event received with message: {}", message);
}
void MediationHandler::HandleAdOpened() {
    log::info("HandleAdOpened event received");
}
void MediationHandler::HandleAdClosed() {
    log::info("HandleAdClosed event received");
}
void MediationHandler::HandleAdLeftApplication() {
    log::info("HandleAdLeftApplication event received");
}

void MediationHandler::HandleInterstitialLoaded() {
    log::info("HandleInterstitialLoaded event received");
}
// Logs only; Brevan_MediationHandler extends this with a limited number of retries.
void MediationHandler::HandleInterstitialFailedToLoad(const std::string& message) {
    log::info("HandleInterstitialFailedToLoad event received with message: {}", message);
}
void MediationHandler::HandleInterstitialOpened() {
    log::info("HandleInterstitialOpened event received");
}
void MediationHandler::HandleInterstitialClosed() {
    log::info("HandleInterstitialClosed event received");
    // Loads the next interstitial right after one closes, so a later show call can find it ready.
    RequestInterstitial();
}
void MediationHandler::HandleInterstitialLeftApplication() {
    log::info("HandleInterstitialLeftApplication event received");
}

void MediationHandler::HandleRewardBasedVideoLoaded() {
    log::info("HandleRewardBasedVideoLoaded event received");
}
void MediationHandler::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    log::info("HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
}
void MediationHandler::HandleRewardBasedVideoOpened() {
    log::info("HandleRewardBasedVideoOpened event received");
}
void MediationHandler::HandleRewardBasedVideoStarted() {
    log::info("HandleRewardBasedVideoStarted event received");
}
void MediationHandler::HandleRewardBasedVideoClosed() {
    log::info("HandleRewardBasedVideoClosed event received");
}
// Only writes the amount and type to the log; no reward is granted in this method.
void MediationHandler::HandleRewardBasedVideoRewarded(const ads::Reward& reward) {
    log::info("HandleRewardBasedVideoRewarded event received for {} {}", reward.amount, reward.type);
}
void MediationHandler::HandleRewardBasedVideoLeftApplication() {
    log::info("HandleRewardBasedVideoLeftApplication event received");
}

// ---- the test panel ----------------------------------------------------------------------------

std::string MediationHandler::fpsText(float seconds) {
    // A frame time of 0.03 gives 33.3 and thus "33 fps"; a time of 0 gives infinity, which lround
    // could not convert, so it is caught first.
    const float fps = 1.0f / seconds;
    if (!std::isfinite(fps)) return "Infinity fps";
    return fmt::format("{} fps", std::lround(fps));
}

void MediationHandler::onGui() {
    if (!drawsPanel()) return;
    const float W = Gui::screenWidth(), H = Gui::screenHeight();
    GuiStyle fps;
    // Font sizes are fractions of the screen cut to whole numbers: a height of 1080 gives 64.8 and
    // thus 64.
    fps.fontSize = std::trunc(H * 0.06f);
    fps.align = 2;
    fps.valign = 2;
    fps.color = {0, 0, 0.5f, 1};
    Gui::label({0, 0, W, H}, fpsText(deltaTime), fps);

    GuiStyle bs;
    bs.fontSize = std::trunc(W * 0.035f);
    // Left and top are fractions of the screen. Rows are 0.175 apart with a button height of 0.15,
    // which leaves a gap of 0.025; the columns cover 0.1 to 0.45 and 0.55 to 0.9 of the width.
    auto button = [&](float left, float top, const char* text) {
        return Gui::button({W * left, H * top, W * 0.35f, H * 0.15f}, text, bs);
    };
    if (button(0.1f, 0.05f, "Request\nBanner")) requestBannerButton();
    if (button(0.1f, 0.225f, "Destroy\nBanner")) destroyBannerView();
    if (button(0.1f, 0.4f, "Request\nInterstitial")) RequestInterstitial();
    if (button(0.1f, 0.575f, "Show\nInterstitial")) ShowInterstitial();
    // The button call stands first because it also draws the button; with the pointer tested
    // first, the button would vanish while no interstitial exists.
    if (button(0.1f, 0.75f, "Destroy\nInterstitial") && interstitial) interstitial->destroy();
    if (hasNativeButtons()) {
        button(0.55f, 0.05f, "Request Native\nExpress Ad");
        button(0.55f, 0.225f, "Destroy Native\nExpress Ad");
    }
    if (button(0.55f, 0.4f, "Request\nRewarded Video")) RequestRewardBasedVideo();
    if (button(0.55f, 0.575f, "Show\nRewarded Video")) ShowRewardBasedVideo();

    GuiStyle plain;
    plain.align = 0;
    plain.valign = 0;
    plain.fontSize = std::trunc(H * 0.03f);
    // Starts at 0.925 of the height, below the last button row, which ends at 0.9.
    Gui::label({W * 0.55f, H * 0.925f, W * 0.35f, H * 0.05f}, outputText(), plain);
}
