#pragma once
// The game's live ad handler. The banner helper, the loading screen and the reward-video unlocks
// reach it through Instance. At its creation it also writes the first-run volume defaults.
//
// Against the test handler it: requests the banner at a chosen edge, removes the banner before
// a full-screen ad, re-requests a failed interstitial twice in its life, smooths the frame time,
// draws its panel only while ShowTestSuite is set, and never shows an interstitial in the game's
// first start (the run that wrote the first-run defaults). Its requests carry nothing but the
// child-directed tag of the configuration.
#include "framework/ads/mediation_handler.h"

class Brevan_MediationHandler : public MediationHandler {
    MEADOW_COMPONENT(Brevan_MediationHandler)
  public:
    /// The handler created last (null before the first one).
    static engine::Ref<Brevan_MediationHandler> Instance;
    /// Shown in a label under the test buttons; nothing in the game sets it.
    static std::string outputMessage;
    static void OutputMessage(const std::string& text) { outputMessage = text; }
    /// True for the rest of the process once a handler wrote the first-run defaults.
    static bool gameFirstStart;

    bool ShowTestSuite = true;                ///< designer-set: draw the test panel
    int InterstitialFailedToLoadChecker = 0;  ///< interstitial load failures seen so far

    void awake() override;
    void update() override;

    /// "BOTTOM" puts the banner at the bottom of the screen, any other value at the top.
    void RequestBanner(const std::string& position);
    void DestroyBanner() { destroyBannerView(); }
    void ShowInterstitial() override;
    void HandleInterstitialFailedToLoad(const std::string& message) override;
    /// An empty request with the configured child-directed tag.
    engine::ads::AdRequest CreateAdRequest() override;

    static void describe(engine::Describe<Brevan_MediationHandler>& d);

  protected:
    const char* accountName() const override { return "Brevan_MediationHandler"; }
    bool drawsPanel() const override { return ShowTestSuite; }
    void requestBannerButton() override { RequestBanner("BOTTOM"); }
    bool removesBannerBeforeShow() const override { return true; }
    const std::string& outputText() const override { return outputMessage; }
};
