#pragma once
// A test-only ad handler: it always draws its test panel, asks for test ads for its test devices,
// and has two native-ad buttons that do nothing. No other class calls it.
//
// Against the live handler it: puts the banner at the top, leaves the banner up under a
// full-screen ad, requests the next rewarded video itself after one closes, and never updates its
// frame time (its label shows no finite number). In a build meant for children its requests
// carry no targeting data (gender, birthday) and the configured child-directed tag.
#include "framework/ads/mediation_handler.h"

class QuendelMediationHandler : public MediationHandler {
    MEADOW_COMPONENT(QuendelMediationHandler)
  public:
    /// The handler created last (null before the first one).
    static engine::Ref<QuendelMediationHandler> Instance;
    /// Shown in a label under the test buttons; nothing in the game sets it.
    static std::string outputMessage;
    static void OutputMessage(const std::string& text) { outputMessage = text; }

    void awake() override;

    /// A banner at the top of the screen.
    void RequestBanner() { requestBannerAt(engine::ads::BannerPosition::Top); }
    void RequestNativeExpressAdView() {}
    void HandleRewardBasedVideoClosed() override;
    /// The test request: test devices, a keyword and an extra; gender and birthday only outside
    /// a children's build.
    engine::ads::AdRequest CreateAdRequest() override;

    // Native-ad handlers; nothing subscribes them.
    void HandleNativeExpressAdLoaded();
    void HandleNativeExpresseAdFailedToLoad(const std::string& message);
    void HandleNativeExpressAdOpened();
    void HandleNativeExpressAdClosed();
    void HandleNativeExpressAdLeftApplication();

    static void describe(engine::Describe<QuendelMediationHandler>& d);

  protected:
    const char* accountName() const override { return "QuendelMediationHandler"; }
    bool drawsPanel() const override { return true; }
    void requestBannerButton() override { RequestBanner(); }
    bool hasNativeButtons() const override { return true; }
    const std::string& outputText() const override { return outputMessage; }
};
