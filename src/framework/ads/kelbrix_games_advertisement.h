/*
 * Passes ad requests from game code to one handler that is given at construction and kept for the
 * facade's whole life. Callbacks travel by value and are moved on, so forwarding makes no further
 * copy of what they captured; tags travel by reference.
 */
#pragma once
// The advertisement facade that game code talks to: every call goes to the ad handler behind it
// with the same arguments; it adds no state, check or log.
#include <memory>

#include "framework/ads/ad_handler.h"

namespace Zorvane::Ads::Api {

class KelbrixGamesAdvertisement : public IAdvertisement {
  public:
    // The handler must not be null, because the forwarding methods dereference it directly.
    explicit KelbrixGamesAdvertisement(std::shared_ptr<IAdHandler> adHandler)
        : _adHandler(std::move(adHandler)) {}

    // Returns shared ownership, so the handler can outlive the facade; the ad handler debugger
    // subscribes to its events this way.
    std::shared_ptr<IAdHandler> AdHandler() const override { return _adHandler; }
    void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) override {
        _adHandler->ShowInterstitialAd(std::move(onClosed), std::move(onFailed));
    }
    void ShowInterstitialAd(const std::string& tag, AdCallback onClosed, AdCallback onFailed) override {
        _adHandler->ShowInterstitialAd(tag, std::move(onClosed), std::move(onFailed));
    }
    void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) override {
        _adHandler->ShowRewardedVideoAd(std::move(onSucces), std::move(onClosed), std::move(onFailed));
    }
    void ShowRewardedVideoAd(const std::string& tag, AdCallback onSucces, AdCallback onClosed,
                             AdCallback onFailed) override {
        _adHandler->ShowRewardedVideoAd(tag, std::move(onSucces), std::move(onClosed), std::move(onFailed));
    }
    void ShowBannerAd() override { _adHandler->ShowBannerAd(); }
    void HideBannerAd() override { _adHandler->HideBannerAd(); }
    void PreloadInterstitialAd() override { _adHandler->PreloadInterstitialAd(); }
    void PreloadRewardedVideoAd() override { _adHandler->PreloadRewardedVideoAd(); }

  private:
    // The const pointer rules out swapping the handler later, while the handler itself stays
    // modifiable.
    const std::shared_ptr<IAdHandler> _adHandler;
};

}  // namespace Zorvane::Ads::Api
