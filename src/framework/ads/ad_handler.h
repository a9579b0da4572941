#pragma once
// The handler side of the advertising framework: the policy layer that turns a show request
// with callbacks into network calls (IAdHandler), and the facade that game code talks to
// (IAdvertisement). Callbacks take no argument and may be empty (then they are skipped):
// onClosed, the shown ad was closed; onFailed, the ad was not fetched or not shown; onSucces,
// the rewarded video was completed and the reward may be granted. An empty tag means untagged.
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/ad_network.h"

namespace Zorvane::Ads::Api {

using AdCallback = std::function<void()>;

class IAdHandler : public virtual IBannerAdEvents,
                   public virtual IInterstitialAdEvents,
                   public virtual IRewardedVideoAdEvents {
  public:
    virtual std::string Identifier() const = 0;
    virtual void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowInterstitialAd(const std::string& tag, AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowRewardedVideoAd(const std::string& tag, AdCallback onSucces, AdCallback onClosed,
                                     AdCallback onFailed) = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    virtual void PreloadInterstitialAd() = 0;
    virtual void PreloadRewardedVideoAd() = 0;
};

class IAdvertisement {
  public:
    virtual ~IAdvertisement() = default;
    /// The handler behind the facade.
    virtual std::shared_ptr<IAdHandler> AdHandler() const = 0;
    virtual void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowInterstitialAd(const std::string& tag, AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowRewardedVideoAd(const std::string& tag, AdCallback onSucces, AdCallback onClosed,
                                     AdCallback onFailed) = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    virtual void PreloadInterstitialAd() = 0;
    virtual void PreloadRewardedVideoAd() = 0;
};

class IAdHandlerFactory {
  public:
    virtual ~IAdHandlerFactory() = default;
    virtual std::shared_ptr<IAdHandler> GetService(const std::string& description,
                                                   const Parameters& parameters) = 0;
};

}  // namespace Zorvane::Ads::Api
