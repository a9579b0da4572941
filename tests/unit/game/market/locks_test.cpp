// Coin locks with the purchase popup, video locks, and the reward video handler, on the
// dress-up scene's backdrops and with a stand-in for the ad layer's rewarded video.
#include <thread>

#include "../shell/shell_fixture.h"
#include "engine/ads/ads_sdk.h"
#include "framework/ads/brevan_mediation_handler.h"
#include "game/market/reward_coin_manager.h"
#include "game/market/reward_manager.h"
#include "game/market/top_panel_coincnt.h"
#include "game/market/video_ad_handler.h"

using namespace engine;
using namespace game;

namespace {

/// The ad layer's rewarded video as the tests drive it.
struct FakeVideo : RewardedVideoSource {
    // Ready by default; a test sets this to false to play the case where no video has arrived.
    bool loaded = true;
    int requests = 0, shows = 0;
    VideoAdHandler* listener = nullptr;
    bool isLoaded() const override { return loaded; }
    void request() override { ++requests; }
    void show() override { ++shows; }
    void subscribe(VideoAdHandler* h) override { listener = h; }
    void unsubscribe(VideoAdHandler* h) override {
        // Only the present listener can remove itself. A late unsubscribe from an older handler
        // must not cut off the one that has subscribed since.
        if (listener == h) listener = nullptr;
    }
    // Does nothing without a listener, so a test can send a reward after the handler has
    // unsubscribed. A real run sends the reward before the close.
    void reward() {
        if (listener) listener->OnVideoCompleted("coins", 1);
    }
    void close() {
        if (listener) listener->OnVideoClosed();
    }
};

// `videoSource` is a plain function pointer and its lambda cannot capture anything, so the
// fixture's fake is reached through this global.
FakeVideo* gVideo = nullptr;

class LocksTest : public shell_test::ShellTest {
  protected:
    LocksTest() {
        // These statics outlive a scene. Clearing them makes sure that each test meets only the
        // managers of the scene it loads, and no callback left over from another test.
        RewardCoinManager::instance = {};
        TopPanelCoincnt::instance = {};
        RewardManager::instance = {};
        VideoAdHandler::Instance = {};
        VideoAdHandler::callBack = nullptr;
        gVideo = &video;
        // The live source is kept and put back in the destructor, because `LiveVideoTest` in the
        // same program needs it.
        liveSource_ = VideoAdHandler::videoSource;
        VideoAdHandler::videoSource = [] { return static_cast<RewardedVideoSource*>(gVideo); };
    }
    ~LocksTest() override {
        VideoAdHandler::videoSource = liveSource_;
        // The destructor body runs before the member `video` is destroyed, so the global never
        // points at a dead object.
        gVideo = nullptr;
    }
    RewardedVideoSource* (*liveSource_)() = nullptr;
    // Called again within a test it acts as a new visit: the scene is new, the store and the fake
    // video are kept.
    void open() {
        loadScene("DressUp");
        e->runFrames(2);
    }
    // The three accessors dereference the static instances and are valid only after a scene with
    // these managers has been loaded.
    RewardCoinManager& coins() { return *RewardCoinManager::instance; }
    TopPanelCoincnt& popup() { return *TopPanelCoincnt::instance; }
    RewardManager& videos() { return *RewardManager::instance; }
    bool touchable(const std::string& path) { return EventSystem::groupsAllowRaycast(*at(path)); }
    /// Taps coin lock i and buys it.
    void buy(int i) {
        // The tap tells the popup which lock is meant, and the purchase then acts on that lock, so
        // the two calls belong together in this order. Nothing is reported when the wallet is too
        // small.
        coins().UnlockReward(coins().rewardBtns[static_cast<size_t>(i)]);
        popup().buybtnclk();
    }

    FakeVideo video;
};

// The lock string has one digit per lock, 0 for closed. A button's name joins the string's key,
// the lock's index and its price, so the second lock at 30 coins is "DressBackdrops-1-30".
TEST_F(LocksTest, FirstStartStoresOneZeroPerLockAndLocksTheObjects) {
    open();
    EXPECT_EQ(e->store().getString("DressBackdrops"), "00");
    ASSERT_EQ(coins().rewardBtns.size(), 2u);
    const char* names[] = {"DressBackdrops-0-15", "DressBackdrops-1-30"};
    const char* prices[] = {"15", "30"};
    for (size_t i = 0; i < 2; ++i) {
        GameObject& b = *coins().rewardBtns[i];
        EXPECT_TRUE(b.activeInHierarchy()) << i;
        EXPECT_EQ(b.name(), names[i]);
        EXPECT_EQ(b.child(0)->getComponent<Text>()->text, prices[i]);
        EXPECT_NEAR(b.position().x, coins().rewardObjs[i]->position().x, 1e-4f)
            << "the lock sits on its object";
    }
    EXPECT_FALSE(touchable("/Canvas/Backdrops/1"));
    EXPECT_FALSE(touchable("/Canvas/Backdrops/2"));
    // Backdrop 0 has no lock. Coin locks 0 and 1 cover backdrops 1 and 2, so lock index and
    // backdrop number differ by one.
    EXPECT_TRUE(touchable("/Canvas/Backdrops/0"));
    EXPECT_EQ(e->store().getString("DressBackdropVideo"), "0");
}

// Buying lock 1 turns "00" into "01" and takes 30 of the 40 coins. The purchase is also marked
// under its price, as `SetSucPanel30`.
TEST_F(LocksTest, BuyingTheSecondLockStoresItPaysAndSurvivesReEntry) {
    e->store().setInt("TotalCoins_", 40);
    open();
    coins().UnlockReward(coins().rewardBtns[1]);
    EXPECT_TRUE(at("/Canvas/BuyPopup")->activeSelf());
    EXPECT_TRUE(at("/Canvas/BuyPopup/Buy")->activeSelf());
    EXPECT_EQ(comp<Text>("/Canvas/BuyPopup/Have/Value").text, "40");
    EXPECT_EQ(comp<Text>("/Canvas/BuyPopup/Need/Value").text, "30");
    EXPECT_EQ(spriteAt("/Canvas/BuyPopup/Offer"), "dressup/bg_snow") << "the popup shows what the coins buy";
    popup().buybtnclk();
    EXPECT_EQ(e->store().getString("DressBackdrops"), "01");
    EXPECT_EQ(e->store().getInt("TotalCoins_"), 10);
    EXPECT_EQ(e->store().getInt("SetSucPanel30"), 1);
    EXPECT_FALSE(at("/Canvas/BuyPopup")->activeSelf());
    EXPECT_EQ(comp<Text>("/Canvas/TopPanel/CoinBar/Coins").text, "10");
    EXPECT_TRUE(touchable("/Canvas/Backdrops/2"));

    // The second visit builds everything from the store, so it shows that the purchase was saved
    // and not just displayed.
    open();
    EXPECT_FALSE(coins().rewardBtns[1]->activeSelf());
    EXPECT_TRUE(coins().rewardBtns[0]->activeSelf());
    EXPECT_TRUE(touchable("/Canvas/Backdrops/2"));
    EXPECT_FALSE(touchable("/Canvas/Backdrops/1"));
    EXPECT_EQ(comp<Text>("/Canvas/TopPanel/CoinBar/Coins").text, "10");
}

// The first lock costs 15, so 14 and 15 test both sides of the limit: having exactly the price is
// enough.
TEST_F(LocksTest, OnlyAWalletBelowThePriceShowsTheEmptyPurse) {
    const struct {
        int wallet;
        bool buyShown;
    } cases[] = {{0, false}, {14, false}, {15, true}, {99, true}};
    for (const auto& c : cases) {
        e->store().setInt("TotalCoins_", c.wallet);
        open();
        coins().UnlockReward(coins().rewardBtns[0]);
        EXPECT_EQ(at("/Canvas/BuyPopup/Buy")->activeSelf(), c.buyShown) << c.wallet;
        EXPECT_EQ(at("/Canvas/BuyPopup/OutofStock")->activeSelf(), !c.buyShown) << c.wallet;
        popup().buybtnclk();  // a hold that finishes anyway never buys without the coins
        EXPECT_EQ(e->store().getString("DressBackdrops"), c.buyShown ? "10" : "00") << c.wallet;
        EXPECT_GE(e->store().getInt("TotalCoins_"), 0);
        // Clears the purchase as well as the wallet; otherwise the lock bought with 15 coins would
        // already be open for the wallet of 99.
        e->store().deleteAll();
    }
}

// One digit is stored for two locks. Lock 1 has no digit and counts as closed, and buying it
// extends the string from "1" to "11" without losing lock 0.
TEST_F(LocksTest, AShortStoredLockStringReadsMissingLocksAsLockedAndIsCompletedOnPurchase) {
    e->store().setString("DressBackdrops", "1");
    e->store().setInt("TotalCoins_", 30);
    open();
    EXPECT_FALSE(coins().rewardBtns[0]->activeSelf());
    EXPECT_TRUE(coins().rewardBtns[1]->activeSelf());
    buy(1);
    EXPECT_EQ(e->store().getString("DressBackdrops"), "11");
}

// The price mark is set while the lock string still says closed. The mark alone keeps the popup
// from opening, so the same price cannot be charged twice.
TEST_F(LocksTest, ALockWhosePriceWasAlreadyPaidOnceOpensNoPopup) {
    e->store().setInt("TotalCoins_", 99);
    e->store().setInt("SetSucPanel15", 1);
    open();
    coins().UnlockReward(coins().rewardBtns[0]);
    EXPECT_FALSE(at("/Canvas/BuyPopup")->activeSelf());
    EXPECT_EQ(e->store().getInt("TotalCoins_"), 99);
}

TEST_F(LocksTest, ReactivatedManagerShowsTheStoredStateAgainWithoutNewButtons) {
    open();
    Obj locks = at("/Canvas/CoinLocks");
    const size_t children = locks->childCount();
    // The stored string is changed while the manager is inactive, so the new state can only come
    // from reading it again on activation. An equal child count shows that the buttons were
    // reused.
    locks->setActive(false);
    e->store().setString("DressBackdrops", "01");
    locks->setActive(true);
    EXPECT_EQ(locks->childCount(), children);
    EXPECT_TRUE(coins().rewardBtns[0]->activeSelf());
    EXPECT_FALSE(coins().rewardBtns[1]->activeSelf());
    EXPECT_TRUE(touchable("/Canvas/Backdrops/2"));
}

// ---- video locks and the reward video handler ---------------------------------------------------

TEST_F(LocksTest, VideoWatchedToItsRewardOpensTheLockAndAVideoClosedEarlyOpensNothing) {
    open();
    Obj btn = videos().rewardBtns[0];
    // The early close comes first because an opened lock stays open. `shows` counts over both
    // rounds, which is why 1 is expected first and 2 afterwards.
    for (bool watchedToTheEnd : {false, true}) {
        videos().rewardAdClick(btn);
        EXPECT_TRUE(at("/Canvas/WatchPopupBackdrop")->activeSelf());
        videos().closeAndPlayAd();
        EXPECT_FALSE(at("/Canvas/WatchPopupBackdrop")->activeSelf());
        EXPECT_EQ(video.shows, watchedToTheEnd ? 2 : 1);
        // Taken after the show and before the close, so the one extra request counted below
        // belongs to the close.
        const int requests = video.requests;
        // The reward has to arrive before the close, as the handler stops listening when the video
        // closes.
        if (watchedToTheEnd) video.reward();
        video.close();
        EXPECT_EQ(video.listener, nullptr) << "handlers unsubscribed on close";
        EXPECT_EQ(video.requests, requests + 1) << "the next video is asked for";
        EXPECT_EQ(e->store().getString("DressBackdropVideo"), watchedToTheEnd ? "1" : "0");
        EXPECT_EQ(touchable("/Canvas/Backdrops/3"), watchedToTheEnd);
    }
    open();
    EXPECT_FALSE(videos().rewardBtns[0]->activeSelf());
    EXPECT_TRUE(touchable("/Canvas/Backdrops/3"));
}

TEST_F(LocksTest, NoVideoLoadedShowsTheNoVideoPopupAndAShowOnlyAsksForOne) {
    video.loaded = false;
    open();
    videos().rewardAdClick(videos().rewardBtns[0]);
    EXPECT_TRUE(at("/Canvas/NoVideoPopup")->activeSelf());
    EXPECT_FALSE(at("/Canvas/WatchPopupBackdrop")->activeSelf());
    bool ran = false;
    const int requests = video.requests;
    // With nothing loaded the call must drop the callback instead of keeping it. A kept callback
    // would run at the reward below and pay out for a video that was never shown.
    VideoAdHandler::Instance->ShowRewardVideo([&] { ran = true; });
    EXPECT_EQ(video.shows, 0);
    EXPECT_EQ(video.requests, requests + 1);
    video.loaded = true;
    video.reward();
    EXPECT_FALSE(ran) << "the dropped callback never runs";
}

// The callback is used up by the first reward. No close is sent in between, so the second reward
// comes while the same video is still open.
TEST_F(LocksTest, ARewardArrivingTwiceRunsTheCallbackOnce) {
    open();
    int runs = 0;
    VideoAdHandler::Instance->ShowRewardVideo([&] { ++runs; });
    video.reward();
    video.reward();
    EXPECT_EQ(runs, 1);
}

TEST_F(LocksTest, ARewardFromAnotherThreadIsHandledOnTheFrameThreadAtTheNextFrame) {
    open();
    // A default thread id stands for no thread, so it doubles as the sign that the callback has
    // not run.
    std::thread::id ranOn;
    VideoAdHandler::Instance->ShowRewardVideo([&] { ranOn = std::this_thread::get_id(); });
    std::thread sdk([&] {
        video.reward();
        video.close();
    });
    // Joining first means the ad thread is finished before the test reads `ranOn` and the
    // listener, so the checks do not race with it.
    sdk.join();
    EXPECT_EQ(ranOn, std::thread::id()) << "nothing ran on the ad layer's thread";
    EXPECT_NE(video.listener, nullptr);
    // Both events waited for this frame and are handled in it: the callback runs on the test's own
    // thread, and the close then removes the listener.
    e->runFrames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(video.listener, nullptr);
}

// Two locks are tapped in a row without closing the popup. The second tap replaces the first, so
// the reward gives "01" and not "10" or "11".
TEST_F(LocksTest, TheLastTappedVideoLockIsTheOneTheVideoOpensAndTestingModeOpensNothing) {
    loadText(R"(
objects:
  - name: VideoAdHandler
    components: [VideoAdHandler: {}]
  - name: Locks
    components:
      - RewardManager:
          rewardObjs: [A, B]
          RewardBtnD: Template
          adPop1: Watch
          adPop2: NoVideo
          rewardName: Two
    children:
      - { name: A, components: [Image: { sprite: coin }] }
      - { name: B, components: [Image: { sprite: coin }] }
      - { name: Template, components: [Image: { sprite: coin }] }
      - { name: Watch, active: false }
      - { name: NoVideo, active: false }
)");
    e->runFrames(1);
    RewardManager& m = videos();
    m.rewardAdClick(m.rewardBtns[0]);
    m.rewardAdClick(m.rewardBtns[1]);
    m.closeAndPlayAd();
    video.reward();
    EXPECT_EQ(e->store().getString("Two"), "01");

    // In testing mode the popup can be confirmed, but no video is shown, and the reward sent
    // afterwards must not open the lock that was tapped.
    m.isTesting = true;
    m.rewardAdClick(m.rewardBtns[0]);
    const int shows = video.shows;
    m.closeAndPlayAd();
    video.reward();
    EXPECT_EQ(video.shows, shows);
    EXPECT_EQ(e->store().getString("Two"), "01");
}

// The reward video handler on the live ad handler's rewarded video of the simulated SDK.
class LiveVideoTest : public shell_test::ShellTest {
  protected:
    LiveVideoTest() {
        // Only the instances and the callback are cleared here. `videoSource` stays as it is, so
        // the handler works with the ad layer's own video.
        Brevan_MediationHandler::Instance = {};
        VideoAdHandler::Instance = {};
        VideoAdHandler::callBack = nullptr;
    }
    VideoAdHandler& open() {
        loadText(R"(
objects:
  - name: Ads
    components: [Brevan_MediationHandler: { ShowTestSuite: false }]
  - name: VideoAdHandler
    components: [VideoAdHandler: {}]
)");
        // Runs just past the simulated loading time, so the first video is ready when the handler
        // is returned.
        e->runFor(e->ads().settings().loadSeconds + 0.1f);
        return *VideoAdHandler::Instance;
    }
};

TEST_F(LiveVideoTest, AVideoWatchedToItsEndRewardsOnceAndOneClosedEarlyNeverDoes) {
    VideoAdHandler& h = open();
    for (bool toTheEnd : {false, true}) {
        ASSERT_TRUE(h.IsRewardedVideoAvailable()) << toTheEnd;
        // The callback holds a reference to this counter, so each video has to be finished or
        // closed before its round of the loop ends.
        int rewards = 0;
        h.ShowRewardVideo([&] { ++rewards; });
        e->runFrames(1);
        // `finishShown` plays the video to its reward and `closeShown` ends it early. Either gives
        // false if nothing is on screen, which would make the count below meaningless.
        ASSERT_TRUE(toTheEnd ? e->ads().finishShown() : e->ads().closeShown());
        e->runFrames(2);
        EXPECT_EQ(rewards, toTheEnd ? 1 : 0);
        EXPECT_FALSE(h.IsRewardedVideoAvailable()) << "the next video is on its way";
        // Waits for the next video to load; without it the availability check at the start of the
        // second round would fail.
        e->runFor(e->ads().settings().loadSeconds + 0.1f);
    }
}

}  // namespace
