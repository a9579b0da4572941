#pragma once
// The ad handler over exactly one ad network, obtained from the network factory it is given.
// Each show request becomes one-shot subscriptions on the network's events that call the
// caller's callbacks; it preloads again after an ad closes and, up to RetryTimes per ad kind,
// after a fetch failure; the network's first occurrence of each event is republished as the
// handler's own.
//
// Every call comes from the frame thread. Subscribers run on the thread that raises the network
// event: with the null network inside the handler's own call, so onFailed has run before a show
// request returns. Only the subscriber that runs removes itself: the other one-shot subscribers of
// a request stay attached and answer the next occurrence of their event, even of a later request.
// The network must not outlive the handler (its forwarders point at the handler).
#include <memory>
#include <string>

#include "framework/ads/ad_event_fields.h"
#include "framework/ads/ad_handler.h"

namespace Zorvane::Ads::Impl {

class SingleAdvertisementHandler : public Api::IAdHandler, public Api::AdEventFields {
  public:
    /// Fetch-failure retries per ad kind until a tagged show request resets the count.
    static constexpr int RetryTimes = 5;

    explicit SingleAdvertisementHandler(std::shared_ptr<Api::IAdNetworkFactory> factory);
    ~SingleAdvertisementHandler() override;

    std::string Identifier() const override { return "Single"; }
    void ShowInterstitialAd(Api::AdCallback onClosed, Api::AdCallback onFailed) override;
    void ShowInterstitialAd(const std::string& tag, Api::AdCallback onClosed,
                            Api::AdCallback onFailed) override;
    void ShowRewardedVideoAd(Api::AdCallback onSucces, Api::AdCallback onClosed,
                             Api::AdCallback onFailed) override;
    void ShowRewardedVideoAd(const std::string& tag, Api::AdCallback onSucces, Api::AdCallback onClosed,
                             Api::AdCallback onFailed) override;
    void ShowBannerAd() override;
    void HideBannerAd() override;
    void PreloadInterstitialAd() override { PreloadInterstitialAd(std::string()); }
    void PreloadRewardedVideoAd() override { PreloadRewardedVideoAd(std::string()); }
    void PreloadInterstitialAd(const std::string& tag);
    void PreloadRewardedVideoAd(const std::string& tag);

    /// Retry counts so far (tests, debugging).
    int interstitialFetchRetries() const { return _interstitialFetchRetryCounter; }
    int rewardedVideoFetchRetries() const { return _rewardedVideoFetchRetryCounter; }

  private:
    struct CallContext;
    void forward(Api::AdEventSlot& networkEvent, Api::AdEvent& own, const void* key);
    void UnSubscribeBannerEvents();
    void UnSubscribeInterstitialEvents();
    void UnSubscribeRewardedVideoEvents();

    std::shared_ptr<Api::IAdNetwork> _network;
    Api::IBannerAd* _bannerAd = nullptr;
    Api::IInterstitialAd* _interstitialAd = nullptr;
    Api::IRewardedVideoAd* _rewardedVideoAd = nullptr;
    int _interstitialFetchRetryCounter = 0;
    int _rewardedVideoFetchRetryCounter = 0;
};

}  // namespace Zorvane::Ads::Impl
