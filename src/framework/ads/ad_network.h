#pragma once
// The network side of the advertising framework: one ad network's binding, which fetches and
// shows banners, interstitials and rewarded videos and reports what happens through events.
// An empty tag means untagged.
#include <memory>
#include <string>

#include "framework/ads/ad_event.h"
#include "framework/common/factory.h"

namespace Zorvane::Ads::Api {

/// Set-up arguments of a network (IAdNetworkInit::Init); their meaning is the network's own.
using Parameters = Common::Api::Arguments;

class IBannerAdEvents {
  public:
    virtual ~IBannerAdEvents() = default;
    virtual AdEventSlot& OnBannerAdLoaded() = 0;
    virtual AdEventSlot& OnBannerAdError() = 0;
};

class IInterstitialAdEvents {
  public:
    virtual ~IInterstitialAdEvents() = default;
    virtual AdEventSlot& OnInterstitialAdAvailable() = 0;    ///< an interstitial was fetched
    virtual AdEventSlot& OnInterstitialAdShow() = 0;         ///< it was opened
    virtual AdEventSlot& OnInterstitialAdHide() = 0;         ///< the shown one was closed
    virtual AdEventSlot& OnInterstitialAdShowFailed() = 0;   ///< a show request was not served
    virtual AdEventSlot& OnInterstitialAdFetchFailed() = 0;  ///< fetching (preloading) failed
};

class IRewardedVideoAdEvents {
  public:
    virtual ~IRewardedVideoAdEvents() = default;
    virtual AdEventSlot& OnRewardedVideoAdAvailable() = 0;
    virtual AdEventSlot& OnRewardedVideoAdShow() = 0;
    virtual AdEventSlot& OnRewardedVideoAdHide() = 0;
    virtual AdEventSlot& OnRewardedVideoAdShowFailed() = 0;
    virtual AdEventSlot& OnRewardedVideoAdFetchFailed() = 0;
    virtual AdEventSlot& OnRewardedVideoAdResultComplete() = 0;  ///< watched to the end: reward due
};

class IBannerAd : public virtual IBannerAdEvents {
  public:
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    virtual void DestroyBannerAd() = 0;
    virtual bool IsBannerAdAvailable() = 0;
};

class IInterstitialAd : public virtual IInterstitialAdEvents {
  public:
    virtual void PreloadInterstitialAd() = 0;
    virtual void PreloadInterstitialAd(const std::string& tag) = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowInterstitialAd(const std::string& tag) = 0;
    virtual bool IsInterstitialAdAvailable() = 0;
    virtual bool IsInterstitialAdAvailable(const std::string& tag) = 0;
};

class IRewardedVideoAd : public virtual IRewardedVideoAdEvents {
  public:
    virtual void PreloadRewardedVideoAd() = 0;
    virtual void PreloadRewardedVideoAd(const std::string& tag) = 0;
    virtual void ShowRewardedVideoAds() = 0;
    virtual void ShowRewardedVideoAds(const std::string& tag) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual bool IsRewardedVideoAvailable(const std::string& tag) = 0;
};

class IAdNetworkInit {
  public:
    virtual ~IAdNetworkInit() = default;
    virtual void Init(const Parameters& parameters) = 0;
};

class IAdNetwork : public virtual IInterstitialAd,
                   public virtual IInterstitialAdEvents,
                   public virtual IRewardedVideoAd,
                   public virtual IRewardedVideoAdEvents,
                   public virtual IBannerAd,
                   public virtual IBannerAdEvents,
                   public virtual IAdNetworkInit {
  public:
    virtual std::string Identifier() const = 0;
};

class IAdNetworkFactory {
  public:
    virtual ~IAdNetworkFactory() = default;
    virtual std::shared_ptr<IAdNetwork> GetService(const std::string& description,
                                                   const Parameters& parameters) = 0;
};

/// A network as text: its qualified class name, "Zorvane.Ads.Api.NullAdNetwork".
std::string textOf(const IAdNetwork& network);

}  // namespace Zorvane::Ads::Api
