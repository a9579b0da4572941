#pragma once
// The ad network that refuses every request at once: each preload raises its FetchFailed event
// and each show its ShowFailed event, with the message "NullAdNetwork", inside the call. It is
// the only network of this program, so the framework never fetches or shows an ad.
#include "framework/ads/ad_event_fields.h"

namespace Zorvane::Ads::Api {

class NullAdNetwork : public IAdNetwork, public AdEventFields {
  public:
    std::string Identifier() const override { return "Null"; }
    void Init(const Parameters&) override {}

    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    void DestroyBannerAd() override {}
    bool IsBannerAdAvailable() override { return false; }

    void PreloadInterstitialAd() override { onInterstitialAdFetchFailed.raise(kMessage); }
    void PreloadInterstitialAd(const std::string&) override { PreloadInterstitialAd(); }
    void ShowInterstitialAd() override { onInterstitialAdShowFailed.raise(kMessage); }
    void ShowInterstitialAd(const std::string&) override { ShowInterstitialAd(); }
    bool IsInterstitialAdAvailable() override { return false; }
    bool IsInterstitialAdAvailable(const std::string&) override { return false; }

    void PreloadRewardedVideoAd() override { onRewardedVideoAdFetchFailed.raise(kMessage); }
    void PreloadRewardedVideoAd(const std::string&) override { PreloadRewardedVideoAd(); }
    void ShowRewardedVideoAds() override { onRewardedVideoAdShowFailed.raise(kMessage); }
    void ShowRewardedVideoAds(const std::string&) override { ShowRewardedVideoAds(); }
    bool IsRewardedVideoAvailable() override { return false; }
    bool IsRewardedVideoAvailable(const std::string&) override { return false; }

  private:
    static constexpr const char* kMessage = "NullAdNetwork";
};

}  // namespace Zorvane::Ads::Api
