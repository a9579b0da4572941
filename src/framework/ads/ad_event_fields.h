/*
 * Stores the events as protected AdEvent members and hands each one out through the accessor its
 * contract demands. Outside code gets an AdEventSlot reference to subscribe through, while a
 * derived class reaches the AdEvent itself to raise it. A subscriber and the raising class
 * therefore work on the same object, with no copy in between.
 */
#pragma once
// The thirteen events of the three event contracts as fields, for the classes that raise them
// (the null network, the null handler, the single advertisement handler).
#include "framework/ads/ad_network.h"

namespace Zorvane::Ads::Api {

// Virtual inheritance matters here: IAdNetwork and IAdHandler inherit the same contracts
// virtually, so a class deriving from one of them and from this one has a single copy of each
// contract, and the accessors below satisfy its pure virtual methods.
class AdEventFields : public virtual IBannerAdEvents,
                      public virtual IInterstitialAdEvents,
                      public virtual IRewardedVideoAdEvents {
  public:
    AdEventSlot& OnBannerAdLoaded() override { return onBannerAdLoaded; }
    AdEventSlot& OnBannerAdError() override { return onBannerAdError; }
    AdEventSlot& OnInterstitialAdAvailable() override { return onInterstitialAdAvailable; }
    AdEventSlot& OnInterstitialAdShow() override { return onInterstitialAdShow; }
    AdEventSlot& OnInterstitialAdHide() override { return onInterstitialAdHide; }
    AdEventSlot& OnInterstitialAdShowFailed() override { return onInterstitialAdShowFailed; }
    AdEventSlot& OnInterstitialAdFetchFailed() override { return onInterstitialAdFetchFailed; }
    AdEventSlot& OnRewardedVideoAdAvailable() override { return onRewardedVideoAdAvailable; }
    AdEventSlot& OnRewardedVideoAdShow() override { return onRewardedVideoAdShow; }
    AdEventSlot& OnRewardedVideoAdHide() override { return onRewardedVideoAdHide; }
    AdEventSlot& OnRewardedVideoAdShowFailed() override { return onRewardedVideoAdShowFailed; }
    AdEventSlot& OnRewardedVideoAdFetchFailed() override { return onRewardedVideoAdFetchFailed; }
    AdEventSlot& OnRewardedVideoAdResultComplete() override { return onRewardedVideoAdResultComplete; }

  protected:
    AdEvent onBannerAdLoaded, onBannerAdError;
    AdEvent onInterstitialAdAvailable, onInterstitialAdShow, onInterstitialAdHide, onInterstitialAdShowFailed,
        onInterstitialAdFetchFailed;
    AdEvent onRewardedVideoAdAvailable, onRewardedVideoAdShow, onRewardedVideoAdHide,
        onRewardedVideoAdShowFailed, onRewardedVideoAdFetchFailed, onRewardedVideoAdResultComplete;
};

}  // namespace Zorvane::Ads::Api
