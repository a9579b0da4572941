// The advertising framework: events, the null network and handler, the single advertisement
// handler's one-shot callbacks, retries and republished events, and the facade.
#include <gtest/gtest.h>

#include <thread>

#include "engine/log.h"
#include "framework/ads/kelbrix_games_advertisement.h"
#include "framework/ads/null_ad_handler.h"
#include "framework/ads/null_ad_network.h"
#include "framework/ads/single_advertisement_handler.h"

using namespace Zorvane::Ads::Api;
using Zorvane::Ads::Impl::SingleAdvertisementHandler;

namespace {

using Calls = std::vector<std::string>;

// The null network that also records its calls and lets a test raise any event, as a network
// that serves ads would.
class ScriptedNetwork : public NullAdNetwork {
  public:
    // The list is held by reference and belongs to the test, so it has to outlive the network.
    explicit ScriptedNetwork(Calls& calls) : calls_(calls) {}
    // Only the number of parameters is recorded, and the base version is not called. A handler
    // that passes no parameters therefore leaves "init 0".
    void Init(const Parameters& p) override { calls_.push_back("init " + std::to_string(p.size())); }
    // The base call is qualified with NullAdNetwork, which bypasses virtual dispatch; an
    // unqualified call would come back to this override without end. The other request methods
    // follow the same pattern.
    void PreloadInterstitialAd() override {
        record("preload interstitial", [&] { NullAdNetwork::PreloadInterstitialAd(); });
    }
    // The tag is appended to the recorded text, so a test can tell from the list which overload
    // the handler chose.
    void PreloadInterstitialAd(const std::string& t) override {
        record("preload interstitial " + t, [&] { NullAdNetwork::PreloadInterstitialAd(t); });
    }
    void ShowInterstitialAd() override {
        record("show interstitial", [&] { NullAdNetwork::ShowInterstitialAd(); });
    }
    void ShowInterstitialAd(const std::string& t) override {
        record("show interstitial " + t, [&] { NullAdNetwork::ShowInterstitialAd(t); });
    }
    void PreloadRewardedVideoAd() override {
        record("preload video", [&] { NullAdNetwork::PreloadRewardedVideoAd(); });
    }
    void PreloadRewardedVideoAd(const std::string& t) override {
        record("preload video " + t, [&] { NullAdNetwork::PreloadRewardedVideoAd(t); });
    }
    void ShowRewardedVideoAds() override {
        record("show video", [&] { NullAdNetwork::ShowRewardedVideoAds(); });
    }
    void ShowRewardedVideoAds(const std::string& t) override {
        record("show video " + t, [&] { NullAdNetwork::ShowRewardedVideoAds(t); });
    }
    /// While false, preloads and shows are only recorded (a network whose answer is pending).
    bool refuses = true;
    // These methods raise an event with "net" as its message, whereas a refusal by the base class
    // says "NullAdNetwork". A test can thus see from the message which of the two it received.
    void raiseInterstitialShow() { onInterstitialAdShow.raise("net"); }
    void raiseInterstitialHide() { onInterstitialAdHide.raise("net"); }
    void raiseVideoComplete() { onRewardedVideoAdResultComplete.raise("net"); }
    void raiseVideoHide() { onRewardedVideoAdHide.raise("net"); }
    void raiseInterstitialFetchFailed() { onInterstitialAdFetchFailed.raise("net"); }

  private:
    // The call is recorded before it is refused. A refusal raises its event at once, and a handler
    // may answer it with another request from inside that event, so this order keeps the list in
    // the order in which the calls began.
    template <typename F>
    void record(std::string what, F&& refuse) {
        calls_.push_back(std::move(what));
        if (refuses) refuse();
    }
    Calls& calls_;
};

// Hands out the one network that the test built beforehand, so the test can keep its own pointer
// to the object that the handler uses.
class OneNetworkFactory : public IAdNetworkFactory {
  public:
    std::shared_ptr<IAdNetwork> net;
    std::shared_ptr<IAdNetwork> GetService(const std::string& description,
                                           const Parameters& parameters) override {
        EXPECT_EQ(description, "default");
        // Initialisation happens in the factory, before the handler receives the network, which is
        // why "init 0" comes ahead of the preloads in the recorded calls.
        net->Init(parameters);
        return net;
    }
};

class SingleHandlerTest : public ::testing::Test {
  protected:
    SingleHandlerTest() {
        // The log is started before the handler is built, since one test reads back a line that
        // the handler's constructor writes.
        engine::log::init({}, true);
        auto f = std::make_shared<OneNetworkFactory>();
        auto n = std::make_shared<ScriptedNetwork>(calls);
        // A plain pointer for raising events and switching refusals. It owns nothing: the network
        // is kept alive by the shared pointers behind the handler.
        net = n.get();
        f->net = n;
        // The constructor already calls the network, which refuses by default at this point. Tests
        // that want only their own calls clear the list first.
        handler = std::make_shared<SingleAdvertisementHandler>(f);
    }
    // The callback appends its label to got when it runs. It captures the fixture by pointer and
    // the label by value, so it can be kept by the handler after the calling statement has ended.
    AdCallback note(const std::string& what) {
        return [this, what] { got.push_back(what); };
    }
    // Declared ahead of the handler and therefore destroyed after it, because the network and the
    // callbacks write into these lists.
    Calls calls, got;
    ScriptedNetwork* net = nullptr;
    std::shared_ptr<SingleAdvertisementHandler> handler;
};

// ---- events ------------------------------------------------------------------------------------

TEST(AdEventTest, SubscribersRunInOrderAndRemovingTakesTheLastEqualEntry) {
    AdEvent ev;
    Calls got;
    int target = 0;
    const char keyA = 0, keyB = 0;
    // Identity is made of the target and the key, not of the function: a1 and a2 share both and
    // count as equal, although their texts differ. That is also why the removals below can pass an
    // empty function.
    auto named = [&](const char* key, std::string text) {
        return AdEventHandler(&target, key, [&got, text](const std::string& m) { got.push_back(text + m); });
    };
    ev.add(named(&keyA, "a1:"));
    ev.add(named(&keyB, "b:"));
    ev.add(named(&keyA, "a2:"));
    ev.remove(AdEventHandler(&target, &keyA, {}));  // the same function on the same target: a2 goes
    ev.raise("x");
    EXPECT_EQ(got, (Calls{"a1:x", "b:x"}));
    ev.remove(AdEventHandler(&keyA, &keyA, {}));  // another target: nothing goes
    got.clear();
    ev.raise("y");
    EXPECT_EQ(got.size(), 2u);
}

TEST(AdEventTest, ASubscriberThatRemovesItselfIsCalledForThisRaiseOnly) {
    AdEvent ev;
    int calls = 0;
    // The handler is created empty and filled in afterwards, because its own function has to refer
    // to it in order to remove it.
    auto self = std::make_shared<AdEventHandler>();
    *self = AdEventHandler([&](const std::string&) {
        ++calls;
        ev.remove(*self);
    });
    ev.add(*self);
    // The removal takes place while this raise is still running, so the event must cope with its
    // list changing under it. The second raise then finds nobody.
    ev.raise("1");
    ev.raise("2");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ev.hasSubscribers());
}

// Four threads each add 200 subscribers and remove the first 100 of their own, so 400 must remain.
// An update lost between threads would change that count.
TEST(AdEventTest, ConcurrentAddsAndRemovesLoseNoSubscriber) {
    AdEvent ev;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            std::vector<AdEventHandler> mine;
            for (int i = 0; i < 200; ++i) {
                mine.emplace_back([&](const std::string&) { ++calls; });
                ev.add(mine.back());
            }
            for (int i = 0; i < 100; ++i) ev.remove(mine[static_cast<size_t>(i)]);
        });
    // All threads are joined before the raise, so the list no longer changes and the count is
    // exact.
    for (auto& t : threads) t.join();
    ev.raise("m");
    EXPECT_EQ(calls.load(), 4 * 100);
}

// ---- null implementations ----------------------------------------------------------------------

TEST(NullAdNetworkTest, RefusesEveryRequestAtOnceThroughItsEventsOnly) {
    NullAdNetwork n;
    Calls got;
    n.OnInterstitialAdFetchFailed().add(
        AdEventHandler([&](const std::string& m) { got.push_back("1 " + m); }));
    n.OnInterstitialAdFetchFailed().add(
        AdEventHandler([&](const std::string& m) { got.push_back("2 " + m); }));
    // Both subscribers have run, in the order they were added, by the time this call returns; the
    // message names the class that refused.
    n.PreloadInterstitialAd("any");
    EXPECT_EQ(got, (Calls{"1 NullAdNetwork", "2 NullAdNetwork"}));
    n.ShowRewardedVideoAds();  // no subscriber: nothing at all
    // An empty tag and a real one are both asked about, since a tag must not make an ad appear
    // available.
    for (const std::string tag : {"", "level"}) {
        EXPECT_FALSE(n.IsInterstitialAdAvailable(tag));
        EXPECT_FALSE(n.IsRewardedVideoAvailable(tag));
    }
    EXPECT_FALSE(n.IsInterstitialAdAvailable() || n.IsRewardedVideoAvailable() || n.IsBannerAdAvailable());
    EXPECT_EQ(n.Identifier(), "Null");
    // The text form uses dots between the namespaces, unlike C++ spelling. Log lines are built
    // from this form.
    EXPECT_EQ(textOf(n), "Zorvane.Ads.Api.NullAdNetwork");
}

TEST(NullAdHandlerTest, EveryShowReportsClosedThenFailedAndNeverASuccess) {
    NullAdHandler h;
    Calls got;
    // The label is captured by value because the parameter ends with the call, while got is
    // captured by reference so that all callbacks fill the same list.
    auto note = [&](std::string w) -> AdCallback { return [&got, w] { got.push_back(w); }; };
    struct Case {
        const char* name;
        std::function<void()> call;
        Calls expect;
    };
    // The second case passes null for the closed callback, which must be skipped without stopping
    // the failed one. The video cases also supply a success callback, so a wrongly granted reward
    // would show up as an extra entry.
    const Case cases[] = {
        {"interstitial", [&] { h.ShowInterstitialAd(note("closed"), note("failed")); }, {"closed", "failed"}},
        {"interstitial, only onFailed",
         [&] { h.ShowInterstitialAd("t", nullptr, note("failed")); },
         {"failed"}},
        {"video",
         [&] { h.ShowRewardedVideoAd(note("success"), note("closed"), note("failed")); },
         {"closed", "failed"}},
        {"tagged video",
         [&] { h.ShowRewardedVideoAd("t", note("success"), note("closed"), note("failed")); },
         {"closed", "failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        c.call();
        EXPECT_EQ(got, c.expect);
    }
}

// ---- single advertisement handler --------------------------------------------------------------

TEST_F(SingleHandlerTest, ConstructionInitialisesTheNetworkPreloadsBothKindsAndLogsIt) {
    // The list is compared whole, so it also shows that the two preloads refused during
    // construction were not tried again.
    EXPECT_EQ(calls, (Calls{"init 0", "preload interstitial", "preload video"}));
    EXPECT_EQ(handler->Identifier(), "Single");
    // The network's text form is its qualified class name (the scripted one derives the null one).
    bool logged = false;
    // A find result of 0 requires the line to start with the handler's own prefix, and the class
    // name may follow anywhere after it. One matching line among the recent ones is enough.
    for (const auto& l : engine::log::recent())
        logged |= l.find("SingleAdvertisementHandler - network ") == 0 &&
                  l.find(".ScriptedNetwork") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The republished event comes before the request's own callback. The two fetch subscribers are
// there to prove silence: their "fetch" entry appears in none of the expected lists, so a refused
// show is not reported as a failed fetch.
TEST_F(SingleHandlerTest, OverTheNullNetworkEveryShowFailsOnceBeforeItReturns) {
    handler->OnInterstitialAdShowFailed().add(
        AdEventHandler([&](const std::string& m) { got.push_back("event " + m); }));
    handler->OnInterstitialAdFetchFailed().add(
        AdEventHandler([&](const std::string&) { got.push_back("fetch"); }));
    handler->OnRewardedVideoAdFetchFailed().add(
        AdEventHandler([&](const std::string&) { got.push_back("fetch"); }));
    handler->ShowInterstitialAd(note("closed"), note("failed"));
    EXPECT_EQ(got, (Calls{"event NullAdNetwork", "failed"}))
        << "the first request also republishes ShowFailed";
    got.clear();
    handler->ShowInterstitialAd(note("closed"), note("failed"));
    EXPECT_EQ(got, Calls{"failed"}) << "the forwarder was used up";
    got.clear();
    handler->ShowRewardedVideoAd(note("success"), note("closed"), note("failed"));
    EXPECT_EQ(got, Calls{"failed"});
}

TEST_F(SingleHandlerTest, AFetchFailureRetriesUpToTheLimitAndOnlyATaggedShowResetsIt) {
    // This show fails at once, but it leaves its fetch-failed subscriber attached. That subscriber
    // is what answers the preload below and starts the retries; the lists are cleared so that only
    // the preload's effects are counted.
    handler->ShowInterstitialAd(nullptr, note("failed"));
    got.clear();
    calls.clear();
    // The network refuses inside the call, so each retry runs nested within the failure before it.
    // One failure plus five retries runs the same callback six times.
    handler->PreloadInterstitialAd();
    EXPECT_EQ(got.size(), 6u) << "the failure itself and five nested retries";
    EXPECT_EQ(handler->interstitialFetchRetries(), SingleAdvertisementHandler::RetryTimes);
    // A later request at the limit: its fetch failure is answered once, with no retry, and the
    // untagged request does not reset the count.
    handler->ShowInterstitialAd(nullptr, note("failed later"));
    got.clear();
    calls.clear();
    handler->PreloadInterstitialAd();
    EXPECT_EQ(got, Calls{"failed later"});
    EXPECT_EQ(calls, Calls{"preload interstitial"}) << "no more retries";
    EXPECT_EQ(handler->interstitialFetchRetries(), SingleAdvertisementHandler::RetryTimes);
    calls.clear();
    // Only the first recorded call is compared, as it is the one that carries the tag. The count
    // is back at zero even though this show was refused too.
    handler->ShowInterstitialAd("level", nullptr, nullptr);
    EXPECT_EQ(calls.front(), "show interstitial level");
    EXPECT_EQ(handler->interstitialFetchRetries(), 0);
}

TEST_F(SingleHandlerTest, ATaggedRequestUsesTaggedOperationsAndSoDoItsPreloads) {
    // With refusals off, a show stays pending until the test raises an event, so the handler's
    // reaction to each event can be seen separately.
    net->refuses = false;
    calls.clear();
    handler->ShowRewardedVideoAd("shop", note("success"), note("closed"), note("failed"));
    // Hiding the video makes the handler preload the next one, and it reuses the tag of the
    // request that was shown.
    net->raiseVideoHide();
    EXPECT_EQ(calls, (Calls{"show video shop", "preload video shop"}));
    calls.clear();
    handler->ShowInterstitialAd("", nullptr, nullptr);  // an empty tag is untagged
    EXPECT_EQ(calls, Calls{"show interstitial"});
}

TEST_F(SingleHandlerTest, OneShotCallbacksRunOnceAndEarlierRequestsAnswerLaterEvents) {
    net->refuses = false;
    handler->OnInterstitialAdShow().add(
        AdEventHandler([&](const std::string& m) { got.push_back("shown " + m); }));
    // The complete and hide events are raised twice for this one request. The second round must
    // add nothing, since each callback is used up by its first event.
    handler->ShowRewardedVideoAd(note("success"), note("closed"), note("failed"));
    net->raiseVideoComplete();
    net->raiseVideoHide();
    net->raiseVideoComplete();
    net->raiseVideoHide();
    EXPECT_EQ(got, (Calls{"success", "closed"}));

    got.clear();
    handler->ShowInterstitialAd(note("closed 1"), note("failed 1"));
    net->raiseInterstitialShow();
    net->raiseInterstitialHide();
    net->raiseInterstitialShow();  // republished once only
    EXPECT_EQ(got, (Calls{"shown net", "closed 1"}));
    // The first request's fetch-failed subscriber is still attached and answers a later failure.
    got.clear();
    // This request adds its own fetch-failed subscriber behind the one left by the first. A single
    // failure then reaches both in that order, "failed 1" before "failed 2".
    handler->ShowInterstitialAd(note("closed 2"), note("failed 2"));
    net->refuses = false;
    net->raiseInterstitialFetchFailed();
    EXPECT_EQ(got, (Calls{"failed 1", "failed 2"}));
}

TEST_F(SingleHandlerTest, TheFacadePassesEveryCallThrough) {
    KelbrixGamesAdvertisement ad(handler);
    EXPECT_EQ(ad.AdHandler(), handler);
    // Prepares a retry count above zero: the show attaches the subscriber that retries, and the
    // refused preload then drives it. Without this the later check for zero would hold whatever
    // the facade did.
    handler->ShowRewardedVideoAd(nullptr, nullptr, nullptr);
    handler->PreloadRewardedVideoAd();
    ASSERT_GT(handler->rewardedVideoFetchRetries(), 0);
    calls.clear();
    // Only a tagged show resets the retry count, so the zero below proves that the facade passed
    // the tag on and did not fall back to the untagged form.
    ad.ShowRewardedVideoAd("shop", note("success"), note("closed"), note("failed"));
    EXPECT_EQ(calls.front(), "show video shop");
    EXPECT_EQ(handler->rewardedVideoFetchRetries(), 0);
    EXPECT_EQ(got.back(), "failed");
    calls.clear();
    ad.PreloadInterstitialAd();
    // The scripted network does not record banner calls, so these two only have to return, and the
    // list must hold the single preload.
    ad.ShowBannerAd();
    ad.HideBannerAd();
    EXPECT_EQ(calls, Calls{"preload interstitial"});
}

}  // namespace
