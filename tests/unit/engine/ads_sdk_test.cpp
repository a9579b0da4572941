// The simulated mobile ads SDK: load outcomes after the delay, events only in the ads stage of a
// frame, the full-screen test ad (reward, close button, input it takes), and subscribers whose
// object left with its scene.
#include <thread>

#include "engine/ads/ads_sdk.h"
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "engine/gui.h"
#include "test_support.h"

using namespace engine;
using namespace engine::ads;

namespace {

// Fixture for the tests below. Its constructor sets short, known times before a test creates an
// ad, and the record helpers turn callbacks into strings in got, so a test can compare the whole
// order of events with one vector. A missing, doubled or swapped event then fails the comparison.
class AdsSdkTest : public testing_support::EngineTest {
  protected:
    AdsSdkTest() {
        AdsSettings s;
        // The run times in the tests are chosen around these three values: 0.4 s is still inside
        // the load delay and 0.6 s is past it, 1.0 s of a video is half of it, and 2.1 s is past
        // its end. Change one and the waits must follow.
        s.loadSeconds = 0.5f;
        s.interstitialCountdown = 1.0f;
        s.videoSeconds = 2.0f;
        s.reward = {"stars", 2.5};
        sdk().configure(s);
    }
    AdsSdk& sdk() { return e->ads(); }
    // Records the events of an ad as text, in order.
    void record(Ad& ad) {
        ad.onLoaded.connect([this] { got.push_back("loaded"); });
        ad.onFailedToLoad.connect([this](const std::string& m) { got.push_back("failed " + m); });
        ad.onOpening.connect([this] { got.push_back("opening"); });
        ad.onClosed.connect([this] { got.push_back("closed"); });
    }
    // Adds the two video events to the common four. The amount goes through std::to_string, which
    // prints six decimals, so the configured 2.5 is recorded as "rewarded stars 2.500000".
    void recordVideo(RewardedVideoAd& v) {
        record(v);
        v.onStarted.connect([this] { got.push_back("started"); });
        v.onRewarded.connect([this](const Reward& r) {
            got.push_back("rewarded " + r.type + " " + std::to_string(r.amount));
        });
    }
    std::vector<std::string> got;
};

TEST_F(AdsSdkTest, ALoadEndsAfterTheDelayWithTheOutcomeOfTheSettingsOrOfAForcedFailure) {
    struct Case {
        const char* name;
        std::string unit;
        bool loadsFail;
        const char* forced;  // a failure asked for by a script, or null
        std::string expect;
    };
    const Case cases[] = {
        {"served", "unit-1", false, nullptr, "loaded"},
        {"no network", "unit-1", true, nullptr, "failed No fill"},
        {"no ad unit", "", false, nullptr, "failed Invalid ad unit id"},
        {"forced", "unit-1", false, "Timeout", "failed Timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the current settings so that the fixture's delays stay. loadsFail is written
        // in every case, so the failure switched on for "no network" does not leak into the next
        // one.
        AdsSettings s = sdk().settings();
        s.loadsFail = c.loadsFail;
        sdk().configure(s);
        // The count of 1 is used up by this case's single load.
        if (c.forced) sdk().failNextLoads(AdFormat::Interstitial, 1, c.forced);
        got.clear();
        auto ad = sdk().createInterstitial(c.unit);
        record(*ad);
        ad->load(AdRequest{});
        EXPECT_TRUE(got.empty()) << "no event inside the call";
        e->runFor(0.4f);
        EXPECT_TRUE(got.empty()) << "nothing before the delay";
        // 0.4 + 0.2 = 0.6 s in total, past the 0.5 s delay.
        e->runFor(0.2f);
        EXPECT_EQ(got, std::vector<std::string>{c.expect});
        EXPECT_EQ(ad->isLoaded(), c.expect == "loaded");
        ad->destroy();
    }
}

TEST_F(AdsSdkTest, TheVideoGrantsItsRewardOnlyAfterItRanAndAShownAdMustLoadAgain) {
    RewardedVideoAd& v = sdk().rewardedVideo();
    // The SDK hands out the rewarded video by reference and both passes use the same one, so the
    // handlers are connected once, before the loop. Connecting them inside would record each event
    // twice in the second pass.
    recordVideo(v);
    for (bool runToEnd : {true, false}) {
        SCOPED_TRACE(runToEnd ? "watched" : "closed early");
        got.clear();
        v.load(AdRequest{}, "unit-v");
        e->runFor(0.6f);
        v.show();
        e->runFrames(1);
        EXPECT_EQ(sdk().shown(), &v);
        // 2.1 s outlasts the 2 s video and earns the reward; 1.0 s stops halfway, and closing then
        // must give "closed" with no reward before it.
        e->runFor(runToEnd ? 2.1f : 1.0f);
        sdk().closeShown();
        e->runFrames(1);
        std::vector<std::string> want{"loaded", "opening", "started"};
        if (runToEnd) want.push_back("rewarded stars 2.500000");
        want.push_back("closed");
        EXPECT_EQ(got, want);
        // Showing used up the load, which is why the next pass has to call load again.
        EXPECT_FALSE(v.isLoaded());
        EXPECT_EQ(sdk().shown(), nullptr);
    }
    got.clear();
    v.show();  // nothing loaded: nothing shows
    e->runFrames(1);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(sdk().shown(), nullptr);
}

TEST_F(AdsSdkTest, AnEventPostedFromAnotherThreadRunsInTheFrameOnTheFrameThread) {
    const auto frameThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread t([&] { sdk().post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the callback is already posted, and that the other thread is done
    // before ranOn is read.
    t.join();
    // A default id stands for no thread: posting alone has not run the callback.
    EXPECT_EQ(ranOn, std::thread::id());
    e->runFrames(1);
    EXPECT_EQ(ranOn, frameThread);
}

TEST_F(AdsSdkTest, ASubscriberWhoseObjectLeftWithItsSceneIsNotCalled) {
    Obj kept = w().create("Kept");
    w().keepAcrossLoads(kept);
    Obj leaving = w().create("SceneObject");
    auto ad = sdk().createInterstitial("unit-1");
    std::vector<std::string> calls;
    // The object passed to connect ties the subscription to its lifetime. The lambdas only touch
    // the local list, so a wrong call would show up as an extra entry.
    ad->onLoaded.connect(kept, [&] { calls.push_back("kept"); });
    ad->onLoaded.connect(leaving, [&] { calls.push_back("leaving"); });
    ad->load(AdRequest{});
    // Stops 0.1 s short of the load's end, so the object is destroyed while the result is still
    // pending. The next 0.2 s delivers it.
    e->runFor(0.4f);
    w().destroy(leaving);  // the load ends in the frame in which the scene goes away
    e->runFor(0.2f);
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

TEST_F(AdsSdkTest, ADestroyedAdReportsNothingMore) {
    auto ad = sdk().createInterstitial("unit-1");
    record(*ad);
    ad->load(AdRequest{});
    e->runFor(0.6f);
    ad->show();
    ad->destroy();  // its opening event is still queued
    // Two frames give the queued event every chance to arrive; the log must still end at "loaded".
    e->runFrames(2);
    EXPECT_EQ(got, std::vector<std::string>{"loaded"});
    EXPECT_EQ(sdk().shown(), nullptr);
}

TEST_F(AdsSdkTest, AShownAdTakesThePointerUntilItsCloseButtonIsPressedAfterTheCountdown) {
    Obj cam = w().create("Main Camera");
    cam->addComponent<Camera>();
    Obj canvas = w().create("Canvas");
    // At this scale the 1920x1080 button measures 19.2 by 10.8 world units and fills the view, so
    // a press anywhere would reach it if the ad let it through.
    canvas->setLocalScale({0.01f, 0.01f, 1});
    Obj b = w().create("Button", canvas);
    b->setSize({1920, 1080});
    b->addComponent<Image>()->sprite = Sprite::named("coin");
    b->addComponent<Button>();
    auto ad = sdk().createInterstitial("unit-1");
    record(*ad);
    ad->load(AdRequest{});
    e->runFor(0.6f);
    ad->show();
    e->runFrames(1);

    // Press and release go into the same frame, so one call is a complete click and costs only one
    // frame of the countdown.
    auto click = [&](Vec2 p) {
        e->input().push({PointerEvent::Down, p});
        e->input().push({PointerEvent::Up, p});
        e->runFrames(1);
    };
    // The close button sits in the top-right corner (140 reference pixels, 30 from the edges).
    const Vec2 closeButton{1920 - 30 - 70, 1080 - 30 - 70};
    click({960, 540});
    EXPECT_EQ(e->events().pressed(), Obj()) << "the scene under the ad gets no press";
    EXPECT_TRUE(Gui::modal());
    // The button's centre is at (1820, 980), with y counted up from the bottom. Only a few frames
    // of the 1 s countdown have passed, so the ad must stay.
    click(closeButton);  // still counting down
    e->input().pushBackKey();
    e->runFrames(1);
    EXPECT_EQ(sdk().shown(), ad.get());
    EXPECT_FALSE(e->input().backKeyDown()) << "the back key is the ad's, not the game's";
    // Together with the frames already run, this takes the ad past its 1 s countdown.
    e->runFor(1.0f);
    click(closeButton);
    EXPECT_EQ(sdk().shown(), nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"loaded", "opening", "closed"}));
    // The ad is gone at once, but the modal state is checked after one more frame.
    e->runFrames(1);
    EXPECT_FALSE(Gui::modal());

    // After its countdown the back key closes an ad too.
    ad = sdk().createInterstitial("unit-1");
    // This ad is not recorded; only whether it is still shown matters here.
    ad->load(AdRequest{});
    e->runFor(0.6f);
    ad->show();
    e->runFor(1.1f);
    e->input().pushBackKey();
    e->runFrames(1);
    EXPECT_EQ(sdk().shown(), nullptr);
}

TEST_F(AdsSdkTest, ALoadedBannerShowsAtItsEdgeUntilHiddenOrDestroyed) {
    for (BannerPosition pos : {BannerPosition::Top, BannerPosition::Bottom}) {
        auto banner = sdk().createBanner("unit-b", BannerSize::SmartBanner, pos);
        banner->load(AdRequest{});
        e->runFor(0.6f);
        // The banner appears by itself once loaded, without a call to show.
        ASSERT_EQ(sdk().visibleBanner(), banner.get());
        // The banner's strip takes presses; the rest of the screen does not.
        const float edge = pos == BannerPosition::Top ? 1075.0f : 5.0f;
        // With a height of 1080 and y counted from the bottom, 1075 lies 5 pixels below the top
        // edge and 5 lies just above the bottom one.
        EXPECT_TRUE(e->input().shielded({960, edge}));
        EXPECT_FALSE(e->input().shielded({960, 540}));
        banner->hide();
        EXPECT_EQ(sdk().visibleBanner(), nullptr);
        // Shown again so that destroy has a visible banner to take down.
        banner->show();
        banner->destroy();
        EXPECT_EQ(sdk().visibleBanner(), nullptr);
        // visibleBanner changes at once, while the shielded strip is checked after a further
        // frame.
        e->runFrames(1);
        EXPECT_FALSE(e->input().shielded({960, edge}));
    }
}

}  // namespace
