#pragma once
// The ad handler that serves nothing: every show request reports onClosed, then onFailed, at
// once; its events are never raised.
#include "framework/ads/ad_event_fields.h"
#include "framework/ads/ad_handler.h"

namespace Zorvane::Ads::Api {

class NullAdHandler : public IAdHandler, public AdEventFields {
  public:
    std::string Identifier() const override { return "Null"; }
    void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) override {
        closeThenFail(onClosed, onFailed);
    }
    void ShowInterstitialAd(const std::string&, AdCallback onClosed, AdCallback onFailed) override {
        closeThenFail(onClosed, onFailed);
    }
    // The untagged form answers as the tagged one does, so no caller waits for an answer that
    // never comes.
    void ShowRewardedVideoAd(AdCallback, AdCallback onClosed, AdCallback onFailed) override {
        closeThenFail(onClosed, onFailed);
    }
    void ShowRewardedVideoAd(const std::string&, AdCallback, AdCallback onClosed,
                             AdCallback onFailed) override {
        closeThenFail(onClosed, onFailed);
    }
    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    void PreloadInterstitialAd() override {}
    void PreloadRewardedVideoAd() override {}

  private:
    static void closeThenFail(const AdCallback& onClosed, const AdCallback& onFailed) {
        if (onClosed) onClosed();
        if (onFailed) onFailed();
    }
};

}  // namespace Zorvane::Ads::Api
