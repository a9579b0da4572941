/*
 * Turns show and preload requests into calls on one ad network and routes the network's events
 * back. The constructor attaches forwarders that republish events, then starts a first preload of
 * interstitials and rewarded videos. A show request packs its tag and callbacks into a shared
 * context, attaches one-shot subscribers that hold it, and only then asks the network to show,
 * because the answer may be raised inside that call. Subscribers are identified for removal by a
 * target and a key address. Each ad kind has one retry counter, shared by its requests.
 */
#include "framework/ads/single_advertisement_handler.h"

#include "engine/log.h"

namespace Zorvane::Ads::Impl {
using namespace Api;

namespace {
// Identities of the forwarders, one per network event.
enum Forwarder {
    BannerError,
    BannerLoaded,
    InterstitialAvailable,
    InterstitialFetchFailed,
    InterstitialHide,
    InterstitialShow,
    InterstitialShowFailed,
    VideoAvailable,
    VideoFetchFailed,
    VideoHide,
    VideoResultComplete,
    VideoShow,
    VideoShowFailed,
    Count
};
// Only the addresses of the elements are used, not their contents, so forwarders with the same
// target stay distinct. Count must remain last in the enum because it sizes this array.
const char kForwarderKeys[Count] = {};
// Identities of a call's one-shot subscribers (the call context is their target).
enum OneShot { FetchFailed, ShowFailed, Completed, Closed, OneShots };
// These keys serve every request and both ad kinds; the address of the call context keeps the
// subscribers of two requests apart.
const char kOneShotKeys[OneShots] = {};
}  // namespace

/// One show request: its tag and callbacks. Its subscribers hold it; it goes when the last of
/// them is detached from the network.
struct SingleAdvertisementHandler::CallContext {
    // A copy, because retries and the preload after closing need the tag when the caller's string
    // may be gone.
    std::string tag;
    // Any of these may be empty, and onSucces is left empty for interstitials, so each is tested
    // before it is called.
    AdCallback onSucces, onClosed, onFailed;
};

SingleAdvertisementHandler::SingleAdvertisementHandler(std::shared_ptr<IAdNetworkFactory> factory) {
    // The factory has to return a network, since the lines below dereference it. The three
    // interface pointers are views of this one object, which _network keeps alive.
    _network = factory->GetService("default", {});
    _bannerAd = _network.get();
    _interstitialAd = _network.get();
    _rewardedVideoAd = _network.get();
    IAdNetwork& n = *_network;

    forward(n.OnBannerAdError(), onBannerAdError, &kForwarderKeys[BannerError]);
    forward(n.OnBannerAdLoaded(), onBannerAdLoaded, &kForwarderKeys[BannerLoaded]);

    forward(n.OnInterstitialAdAvailable(), onInterstitialAdAvailable, &kForwarderKeys[InterstitialAvailable]);
    forward(n.OnInterstitialAdFetchFailed(), onInterstitialAdFetchFailed,
            &kForwarderKeys[InterstitialFetchFailed]);
    forward(n.OnInterstitialAdHide(), onInterstitialAdHide, &kForwarderKeys[InterstitialHide]);
    forward(n.OnInterstitialAdShow(), onInterstitialAdShow, &kForwarderKeys[InterstitialShow]);
    forward(n.OnInterstitialAdShowFailed(), onInterstitialAdShowFailed,
            &kForwarderKeys[InterstitialShowFailed]);
    // Comes after the interstitial forwarders so that an answer raised inside this call finds them
    // attached. With the null network, the fetch-failed forwarder already runs and detaches here.
    _interstitialAd->PreloadInterstitialAd();

    forward(n.OnRewardedVideoAdAvailable(), onRewardedVideoAdAvailable, &kForwarderKeys[VideoAvailable]);
    forward(n.OnRewardedVideoAdFetchFailed(), onRewardedVideoAdFetchFailed,
            &kForwarderKeys[VideoFetchFailed]);
    forward(n.OnRewardedVideoAdHide(), onRewardedVideoAdHide, &kForwarderKeys[VideoHide]);
    forward(n.OnRewardedVideoAdResultComplete(), onRewardedVideoAdResultComplete,
            &kForwarderKeys[VideoResultComplete]);
    forward(n.OnRewardedVideoAdShow(), onRewardedVideoAdShow, &kForwarderKeys[VideoShow]);
    forward(n.OnRewardedVideoAdShowFailed(), onRewardedVideoAdShowFailed, &kForwarderKeys[VideoShowFailed]);
    _rewardedVideoAd->PreloadRewardedVideoAd();

    engine::log::info("SingleAdvertisementHandler - network {}", textOf(n));
}

// Drops the subscribers of the handler's own events; those attached to the network stay with the
// network.
SingleAdvertisementHandler::~SingleAdvertisementHandler() {
    UnSubscribeBannerEvents();
    UnSubscribeInterstitialEvents();
    UnSubscribeRewardedVideoEvents();
}

void SingleAdvertisementHandler::forward(AdEventSlot& networkEvent, AdEvent& own, const void* key) {
    // Passes on the first occurrence only, then detaches itself.
    networkEvent.add(AdEventHandler(this, key, [&networkEvent, &own, this, key](const std::string& message) {
        if (own.hasSubscribers()) own.raise(message);
        // Runs even if nobody subscribed to the handler's own event. Removal needs only the target
        // and key, so the rebuilt handler has an empty body.
        networkEvent.remove(AdEventHandler(this, key, {}));
    }));
}

void SingleAdvertisementHandler::UnSubscribeBannerEvents() {
    onBannerAdLoaded.clear();
    onBannerAdError.clear();
}

void SingleAdvertisementHandler::UnSubscribeInterstitialEvents() {
    for (AdEvent* e : {&onInterstitialAdAvailable, &onInterstitialAdShow, &onInterstitialAdHide,
                       &onInterstitialAdShowFailed, &onInterstitialAdFetchFailed})
        e->clear();
}

void SingleAdvertisementHandler::UnSubscribeRewardedVideoEvents() {
    for (AdEvent* e :
         {&onRewardedVideoAdAvailable, &onRewardedVideoAdShow, &onRewardedVideoAdHide,
          &onRewardedVideoAdShowFailed, &onRewardedVideoAdFetchFailed, &onRewardedVideoAdResultComplete})
        e->clear();
}

// ---- show requests -----------------------------------------------------------------------------

namespace {
// A one-shot subscriber of a call: runs `body`, then removes itself from `event`.
template <typename Body>
AdEventHandler oneShot(AdEventSlot& event, const std::shared_ptr<void>& ctx, OneShot which, Body body) {
    const void* target = ctx.get();
    const void* key = &kOneShotKeys[which];
    // Holding ctx keeps the raw context pointer inside body valid. The subscriber detaches after
    // body returns, so it is still attached if body causes the same event again.
    return AdEventHandler(target, key, [&event, ctx, target, key, body](const std::string&) {
        body();
        event.remove(AdEventHandler(target, key, {}));
    });
}
}  // namespace

void SingleAdvertisementHandler::ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) {
    ShowInterstitialAd(std::string(), std::move(onClosed), std::move(onFailed));
}

void SingleAdvertisementHandler::ShowInterstitialAd(const std::string& tag, AdCallback onClosed,
                                                    AdCallback onFailed) {
    auto ctx = std::make_shared<CallContext>(CallContext{tag, {}, std::move(onClosed), std::move(onFailed)});
    CallContext* c = ctx.get();
    IInterstitialAd& n = *_interstitialAd;
    // All subscribers are attached before the show call, or an answer raised inside that call
    // would be missed.
    n.OnInterstitialAdFetchFailed().add(oneShot(n.OnInterstitialAdFetchFailed(), ctx, FetchFailed, [this, c] {
        if (c->onFailed) c->onFailed();
        if (_interstitialFetchRetryCounter < RetryTimes) {
            // Counted before the preload, because the network may fail again inside that call. At
            // a count of 4, the test 4 < 5 allows one more preload and the count becomes 5; the
            // next failure only calls onFailed.
            ++_interstitialFetchRetryCounter;
            PreloadInterstitialAd(c->tag);
        }
    }));
    // A failed show does not retry. Fetch and show failures have separate subscribers, so onFailed
    // can run more than once for one request.
    n.OnInterstitialAdShowFailed().add(oneShot(n.OnInterstitialAdShowFailed(), ctx, ShowFailed, [c] {
        if (c->onFailed) c->onFailed();
    }));
    n.OnInterstitialAdHide().add(oneShot(n.OnInterstitialAdHide(), ctx, Closed, [this, c] {
        if (c->onClosed) c->onClosed();
        // Refills the slot under the same tag, so a later request for it can find an ad ready.
        PreloadInterstitialAd(c->tag);
    }));
    // The untagged path returns early and leaves the retry count as it is.
    if (tag.empty()) {
        n.ShowInterstitialAd();
        return;
    }
    n.ShowInterstitialAd(tag);
    // Placed after the show call, so retries made inside that call are cleared too.
    _interstitialFetchRetryCounter = 0;
}

void SingleAdvertisementHandler::ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed,
                                                     AdCallback onFailed) {
    ShowRewardedVideoAd(std::string(), std::move(onSucces), std::move(onClosed), std::move(onFailed));
}

// Works like the interstitial form, with one more subscriber for a completed result. Completion
// and hiding are separate events, so onSucces and onClosed run independently, in the order the
// network raises them.
void SingleAdvertisementHandler::ShowRewardedVideoAd(const std::string& tag, AdCallback onSucces,
                                                     AdCallback onClosed, AdCallback onFailed) {
    auto ctx = std::make_shared<CallContext>(
        CallContext{tag, std::move(onSucces), std::move(onClosed), std::move(onFailed)});
    CallContext* c = ctx.get();
    IRewardedVideoAd& n = *_rewardedVideoAd;
    n.OnRewardedVideoAdFetchFailed().add(
        oneShot(n.OnRewardedVideoAdFetchFailed(), ctx, FetchFailed, [this, c] {
            if (c->onFailed) c->onFailed();
            // This count is separate, so using up the video retries leaves those for interstitials
            // untouched.
            if (_rewardedVideoFetchRetryCounter < RetryTimes) {
                ++_rewardedVideoFetchRetryCounter;
                PreloadRewardedVideoAd(c->tag);
            }
        }));
    n.OnRewardedVideoAdShowFailed().add(oneShot(n.OnRewardedVideoAdShowFailed(), ctx, ShowFailed, [c] {
        if (c->onFailed) c->onFailed();
    }));
    n.OnRewardedVideoAdResultComplete().add(oneShot(n.OnRewardedVideoAdResultComplete(), ctx, Completed, [c] {
        if (c->onSucces) c->onSucces();
    }));
    n.OnRewardedVideoAdHide().add(oneShot(n.OnRewardedVideoAdHide(), ctx, Closed, [this, c] {
        if (c->onClosed) c->onClosed();
        // Depends on hiding alone, so a video closed before completion is also followed by a
        // preload.
        PreloadRewardedVideoAd(c->tag);
    }));
    if (tag.empty()) {
        n.ShowRewardedVideoAds();
        return;
    }
    n.ShowRewardedVideoAds(tag);
    _rewardedVideoFetchRetryCounter = 0;
}

// ---- preloads and banner -----------------------------------------------------------------------

void SingleAdvertisementHandler::PreloadInterstitialAd(const std::string& tag) {
    // An empty tag means no tag and selects the network's untagged overload; a tag such as "menu"
    // is passed on.
    if (tag.empty())
        _interstitialAd->PreloadInterstitialAd();
    else
        _interstitialAd->PreloadInterstitialAd(tag);
}

void SingleAdvertisementHandler::PreloadRewardedVideoAd(const std::string& tag) {
    if (tag.empty())
        _rewardedVideoAd->PreloadRewardedVideoAd();
    else
        _rewardedVideoAd->PreloadRewardedVideoAd(tag);
}

// Banner calls go straight to the network, without callbacks or retries.
void SingleAdvertisementHandler::ShowBannerAd() {
    _bannerAd->ShowBannerAd();
}
void SingleAdvertisementHandler::HideBannerAd() {
    _bannerAd->HideBannerAd();
}

}  // namespace Zorvane::Ads::Impl
