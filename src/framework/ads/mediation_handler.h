#pragma once
// The shared body of the two scene components that talk to the mobile ads SDK directly: the live
// handler (Brevan_MediationHandler) and the test-only one (QuendelMediationHandler). Both keep
// one banner, one interstitial and the SDK's shared rewarded video, log every ad event, and draw
// a panel of test buttons in the immediate-mode GUI pass. Their differences are the small
// overrides below; each class keeps its own in its header.
//
// Lifetime: a handler survives every scene change once created; each later copy becomes the
// class's Instance while the earlier ones keep their SDK objects and subscriptions. SDK events
// arrive in the engine's ads stage on the frame thread.
#include <memory>
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/component.h"

class MediationHandler : public engine::Behaviour {
    MEADOW_COMPONENT(MediationHandler)
  public:
    MediationHandler() { wantsGui_ = true; }

    /// The current SDK objects (the rewarded video is the SDK's one shared instance, set at start).
    std::shared_ptr<engine::ads::BannerAd> bannerView;
    std::shared_ptr<engine::ads::InterstitialAd> interstitial;
    engine::ads::RewardedVideoAd* rewardBasedVideo = nullptr;
    /// Smoothed frame time in real seconds, shown by the frame-rate label.
    float deltaTime = 0;
    /// The ad network's app id and ad-unit ids, read from assets/config/ads.yaml at creation.
    std::string Android_App_id, Android_Banner_id, Android_Interstitial_id, Android_RewardVideo_id,
        Android_NativeAd_id;

    void awake() override;
    void start() override;
    void onGui() override;

    /// The request every load of this handler uses.
    virtual engine::ads::AdRequest CreateAdRequest() = 0;
    /// Replaces the interstitial with a new one for Android_Interstitial_id and loads it.
    void RequestInterstitial();
    /// Shows the interstitial when one is loaded; else logs "Interstitial is not ready yet".
    virtual void ShowInterstitial();
    /// Loads the shared rewarded video for Android_RewardVideo_id.
    void RequestRewardBasedVideo();
    /// Shows the video when one is loaded; else logs "Reward based video ad is not ready yet".
    void ShowRewardBasedVideo();

    // Event handlers; each writes its info line.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    virtual void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    virtual void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const engine::ads::Reward& reward);
    void HandleRewardBasedVideoLeftApplication();

    /// The frame-rate label's text for a frame time of `seconds` ("{0:0.} fps" of its reciprocal).
    static std::string fpsText(float seconds);

    static void describe(engine::Describe<MediationHandler>& d);

  protected:
    /// Destroys the current banner if there is one, then creates and loads one at `pos`.
    void requestBannerAt(engine::ads::BannerPosition pos);
    /// Destroys the current banner if there is one.
    void destroyBannerView();

    // What tells the two handlers apart.
    /// The section of assets/config/ads.yaml with this handler's account values.
    virtual const char* accountName() const = 0;
    /// Draw the test panel this frame.
    virtual bool drawsPanel() const = 0;
    /// The panel's "Request\nBanner" button.
    virtual void requestBannerButton() = 0;
    /// The panel carries the two native-ad buttons (that do nothing).
    virtual bool hasNativeButtons() const { return false; }
    /// A full-screen ad takes the banner off the screen before it shows.
    virtual bool removesBannerBeforeShow() const { return false; }
    /// The class's static text under the buttons.
    virtual const std::string& outputText() const = 0;
};
