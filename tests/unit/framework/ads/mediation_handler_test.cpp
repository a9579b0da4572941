// The live and the test ad handler against the simulated SDK: first-run volume defaults, what
// their requests carry, retries, banner removal, "not ready" paths, the test panel.
#include "../../engine/test_support.h"
#include "engine/ads/ads_sdk.h"
#include "engine/components/ui.h"
#include "engine/gui.h"
#include "engine/scene_manager.h"
#include "engine/store/progress_store.h"
#include "framework/ads/brevan_mediation_handler.h"
#include "framework/ads/quendel_mediation_handler.h"
#include "framework/ads/test_code_request_video_reward.h"
#include "game/register_game.h"

using namespace engine;
using namespace engine::ads;

namespace {

class MediationHandlerTest : public ::testing::Test {
  protected:
    MediationHandlerTest() {
        log::init({}, true);
        registerEngineComponents();
        game::registerGameComponents();
        // These statics outlive a test within the same process. They are cleared before the engine
        // is built so that no test sees a handler or a first-start flag from an earlier one.
        Brevan_MediationHandler::Instance = {};
        Brevan_MediationHandler::gameFirstStart = false;
        QuendelMediationHandler::Instance = {};
        TestCode_RequestVideoReward::Instance = {};
        e = std::make_unique<Engine>(testing_support::config());
    }
    // A scene holding one handler; `fields` are its designer-set values.
    template <typename H>
    H& load(const std::string& fields = "{}") {
        // The component name comes from the class itself, so the same function loads either
        // handler. For example, fields "{ ShowTestSuite: false }" become the values of that one
        // component in an otherwise empty scene.
        const std::string text = "objects:\n  - name: Ads\n    components:\n      - " +
                                 std::string(H::staticClass().name) + ": " + fields + "\n";
        // EXPECT is used because the ASSERT macros return without a value, which a function with a
        // result does not allow.
        EXPECT_TRUE(e->scenes().loadFromText(text, "T.yaml", "T")) << e->scenes().lastError();
        e->runFrames(1);  // start: the SDK starts, the first loads go out
        // The instance is the handler that was loaded last, so the reference belongs to this scene
        // even when an earlier handler is still alive.
        return *H::Instance;
    }
    bool logged(const std::string& line) {
        for (const auto& l : log::recent())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    AdsSdk& sdk() { return e->ads(); }
    // A little longer than one simulated load takes, so running for this time completes a single
    // pending load.
    float loadTime() { return sdk().settings().loadSeconds + 0.05f; }
    std::unique_ptr<Engine> e;
};

TEST_F(MediationHandlerTest, FirstRunWritesTheVolumeDefaultsOnceAndBlocksInterstitialsForThatRun) {
    struct Case {
        int setVolume;
        float volumeBefore;
        float volumeAfter;
        bool firstStart;
    };
    // With SetVolume at 0 the handler takes the run for the first one: both volumes go from 0 to 1
    // and the flag is set. With SetVolume at 1 the stored 0.3 must stay as it is.
    for (const Case c : {Case{0, 0.0f, 1.0f, true}, Case{1, 0.3f, 0.3f, false}}) {
        SCOPED_TRACE(c.setVolume);
        Brevan_MediationHandler::gameFirstStart = false;
        e->store().setInt("SetVolume", c.setVolume);
        e->store().setFloat("BGMVolume", c.volumeBefore);
        e->store().setFloat("SoundVolume", c.volumeBefore);
        load<Brevan_MediationHandler>();
        EXPECT_EQ(e->store().getInt("SetVolume"), 1);
        EXPECT_EQ(e->store().getFloat("BGMVolume"), c.volumeAfter);
        EXPECT_EQ(e->store().getFloat("SoundVolume"), c.volumeAfter);
        // A later handler of the same run (another scene holding one) keeps the rule.
        auto& later = load<Brevan_MediationHandler>();
        // The first handler has already stored SetVolume as 1, so the second one does not see a
        // first run by itself. The flag must stay true all the same, as the block lasts for the
        // whole run.
        EXPECT_EQ(Brevan_MediationHandler::gameFirstStart, c.firstStart);
        e->runFor(loadTime());
        // Makes sure that an ad is ready, so that if nothing is shown below, the first-start rule
        // is the reason and not a missing ad.
        ASSERT_TRUE(later.interstitial->isLoaded());
        later.ShowInterstitial();
        EXPECT_EQ(sdk().shown() != nullptr, !c.firstStart);
        // Closes the ad and lets a frame pass, so the next case does not start with an ad still on
        // screen.
        if (sdk().shown()) sdk().closeShown();
        e->runFrames(1);
    }
}

TEST_F(MediationHandlerTest, RequestsCarryTheChildDirectedTagAndTargetingOnlyOutsideAChildrensBuild) {
    e->store().setInt("SetVolume", 1);
    for (bool forChildren : {true, false}) {
        SCOPED_TRACE(forChildren ? "children's build" : "other build");
        AdsSettings s = sdk().settings();
        s.childDirected = forChildren;
        // The setting is changed before the handlers are loaded, because their first requests go
        // out during the load and must already follow it.
        sdk().configure(s);

        const AdRequest live = load<Brevan_MediationHandler>().CreateAdRequest();
        // The tag is expected in both builds: outside a children's build it is present with the
        // value false, not left empty.
        EXPECT_EQ(live.childDirected, std::optional<bool>(forChildren));
        EXPECT_TRUE(live.carriesNoTargeting());

        auto& q = load<QuendelMediationHandler>();
        const AdRequest test = q.CreateAdRequest();
        EXPECT_EQ(test.testDevices,
                  (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
        EXPECT_EQ(test.keywords, std::vector<std::string>{"game"});
        EXPECT_EQ(test.childDirected, std::optional<bool>(forChildren));
        // Gender and birthday are targeting data. In a children's build they must be absent, while
        // the keyword and the test devices are sent in either build.
        EXPECT_EQ(test.gender, forChildren ? Gender::Unknown : Gender::Male);
        EXPECT_EQ(test.birthday, forChildren ? std::nullopt : std::optional<Date>(Date{1985, 1, 1}));
        // What actually went out with the loads.
        ASSERT_NE(q.interstitial->lastRequest(), nullptr);
        EXPECT_EQ(q.interstitial->lastRequest()->gender, test.gender);
        EXPECT_EQ(q.interstitial->adUnitId(),
                  sdk().settings().account("QuendelMediationHandler", "interstitial_id"));
    }
}

TEST_F(MediationHandlerTest, TheLiveHandlerReRequestsAFailedInterstitialTwiceInItsLife) {
    e->store().setInt("SetVolume", 1);
    // Four failures are queued before the load, since loading sends the first request: that one,
    // its two repeats and the manual request at the end use up all four.
    sdk().failNextLoads(AdFormat::Interstitial, 4, "No fill");
    auto& h = load<Brevan_MediationHandler>();
    for (int failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        e->runFor(loadTime());
        EXPECT_EQ(h.InterstitialFailedToLoadChecker, failure);
        // After failures 1 and 2 the ad is loading again. After the third the handler gives up and
        // the ad is no longer loading.
        EXPECT_EQ(h.interstitial->state() == Ad::State::Loading, failure <= 2)
            << "a re-request after failures 1, 2";
    }
    EXPECT_TRUE(logged("HandleInterstitialFailedToLoad event received with message: No fill"));
    h.RequestInterstitial();  // the count is never reset: a fourth failure is not retried
    e->runFor(loadTime());
    EXPECT_EQ(h.InterstitialFailedToLoadChecker, 4);
    EXPECT_EQ(h.interstitial->state(), Ad::State::Idle);
}

TEST_F(MediationHandlerTest, OnlyTheLiveHandlerTakesTheBannerDownBeforeAFullScreenAd) {
    e->store().setInt("SetVolume", 1);
    AdsSettings s = sdk().settings();
    s.accounts["QuendelMediationHandler"]["banner_id"] = "test-banner";  // its account has none
    sdk().configure(s);
    struct Case {
        bool live;
        bool video;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.live ? "live" : "test") + (c.video ? " video" : " interstitial"));
        MediationHandler* h = nullptr;
        // The two handlers are loaded in separate branches because their banner requests take
        // different arguments. The common base pointer is enough for the shows that follow.
        if (c.live) {
            auto& b = load<Brevan_MediationHandler>();
            b.RequestBanner("BOTTOM");
            h = &b;
        } else {
            auto& q = load<QuendelMediationHandler>();
            q.RequestBanner();
            h = &q;
        }
        e->runFor(loadTime());
        ASSERT_NE(sdk().visibleBanner(), nullptr);
        EXPECT_EQ(sdk().visibleBanner()->position(), c.live ? BannerPosition::Bottom : BannerPosition::Top);
        if (c.video)
            h->ShowRewardBasedVideo();
        else
            h->ShowInterstitial();
        // Both handlers must get their full-screen ad on screen; the difference lies in the
        // banner, which is gone for the live one and still visible behind the ad for the test one.
        EXPECT_NE(sdk().shown(), nullptr);
        EXPECT_EQ(sdk().visibleBanner() != nullptr, !c.live);
        sdk().finishShown();
        e->runFrames(1);
        // The test handler's banner is still up at this point. It is destroyed so that the next
        // case's banner check can't be met by an old one.
        if (sdk().visibleBanner()) sdk().visibleBanner()->destroy();
    }
}

TEST_F(MediationHandlerTest, ShowingWithNothingLoadedOnlyLogsThatItIsNotReady) {
    e->store().setInt("SetVolume", 1);
    // Three failures cover the first request and both repeats, so no interstitial becomes ready
    // during this test.
    sdk().failNextLoads(AdFormat::Interstitial, 3, "No fill");
    sdk().failNextLoads(AdFormat::RewardedVideo, 1, "No fill");
    auto& h = load<Brevan_MediationHandler>();
    // Only one frame has passed since the load, so both ads are still loading. Asking for them now
    // must lead to a log line and nothing more.
    h.ShowInterstitial();
    h.ShowRewardBasedVideo();
    EXPECT_TRUE(logged("Interstitial is not ready yet"));
    EXPECT_TRUE(logged("Reward based video ad is not ready yet"));
    // Each repeat starts only after the failure before it, so three load times are needed until
    // all the queued failures have been delivered.
    e->runFor(3 * loadTime());
    h.ShowInterstitial();
    EXPECT_EQ(sdk().shown(), nullptr);
    EXPECT_TRUE(logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
}

TEST_F(MediationHandlerTest, AfterAVideoClosesOnlyTheTestHandlerRequestsTheNextOne) {
    e->store().setInt("SetVolume", 1);
    for (bool live : {true, false}) {
        SCOPED_TRACE(live ? "live" : "test");
        // The cast gives both arms of the conditional a common type, as pointers to two different
        // derived classes have none by themselves.
        MediationHandler* h = live ? static_cast<MediationHandler*>(&load<Brevan_MediationHandler>())
                                   : &load<QuendelMediationHandler>();
        e->runFor(loadTime());
        h->ShowRewardBasedVideo();
        e->runFrames(1);
        sdk().finishShown();
        e->runFrames(1);
        EXPECT_TRUE(logged("HandleRewardBasedVideoRewarded event received for 1 coins"));
        // Checked right after the close, before a new load can finish. The video is shared by the
        // handlers, so its loading state shows whether this one asked for the next.
        EXPECT_EQ(sdk().rewardedVideo().state() == Ad::State::Loading, !live);
        // Lets the load that the test handler started run to its end before the test leaves the
        // loop.
        e->runFor(loadTime());
    }
}

TEST_F(MediationHandlerTest, ThePanelIsDrawnOnlyWhileAskedForAndItsButtonsServeAds) {
    e->store().setInt("SetVolume", 1);
    auto& h = load<Brevan_MediationHandler>("{ ShowTestSuite: false }");
    e->runFor(loadTime());
    EXPECT_TRUE(Gui::commands().empty());
    h.ShowInterstitial();
    EXPECT_NE(sdk().shown(), nullptr) << "no panel, but ads are still served";
    sdk().closeShown();
    e->runFrames(1);

    h.ShowTestSuite = true;
    e->runFrames(1);
    // Finds a button by its exact text among the commands of the last frame and presses it at its
    // centre. It returns false if no such button was drawn, which the last check relies on.
    auto tap = [&](const std::string& text) {
        for (const Gui::Command& c : Gui::commands())
            if (c.isButton && c.text == text) {
                // GUI rectangles count y from the top and pointer positions from the bottom, so y
                // is mirrored: a button with y 100 and height 40 has its centre at 120 and is
                // pressed at 960.
                const Vec2 p{c.rect.x + c.rect.w / 2, 1080 - (c.rect.y + c.rect.h / 2)};
                // Press and release are queued together, so the one frame that follows handles the
                // complete tap.
                e->input().push({PointerEvent::Down, p});
                e->input().push({PointerEvent::Up, p});
                e->runFrames(1);
                // Returns straight away because the frame just run can rebuild the command list
                // that this loop is walking through.
                return true;
            }
        return false;
    };
    ASSERT_TRUE(tap("Request\nBanner"));
    // The tap only requests the banner, which becomes visible when its load completes. Destroying
    // it below needs no such wait.
    e->runFor(loadTime());
    EXPECT_NE(sdk().visibleBanner(), nullptr);
    ASSERT_TRUE(tap("Destroy\nBanner"));
    EXPECT_EQ(sdk().visibleBanner(), nullptr);
    EXPECT_FALSE(tap("Request Native\nExpress Ad")) << "native buttons are the test handler's only";
}

TEST_F(MediationHandlerTest, TheFrameRateLabelRoundsAndTheTestHandlersNeverShowsAFiniteNumber) {
    // The label is the inverse of the frame time rounded to a whole number: 1/60 gives 60, and
    // 1/29.6 gives 30 because 29.6 is rounded and not cut off.
    EXPECT_EQ(MediationHandler::fpsText(1.0f / 60.0f), "60 fps");
    EXPECT_EQ(MediationHandler::fpsText(1.0f / 29.6f), "30 fps");
    auto& q = load<QuendelMediationHandler>();
    e->runFrames(30);
    // The test handler's frame time stays at zero even after 30 frames. Its inverse is infinite in
    // floating point, and that is the label searched for below.
    EXPECT_EQ(q.deltaTime, 0.0f);
    bool infinite = false;
    for (const Gui::Command& c : Gui::commands()) infinite |= c.text == "Infinity fps";
    EXPECT_TRUE(infinite);
}

TEST_F(MediationHandlerTest, EveryHandlerSurvivesSceneLoadsAndTheNewestIsTheInstance) {
    e->store().setInt("SetVolume", 1);
    auto& first = load<Brevan_MediationHandler>();
    auto& second = load<Brevan_MediationHandler>();
    EXPECT_EQ(Brevan_MediationHandler::Instance.get(), &second);
    // The first handler's scene has been replaced by now, so a live game object shows that the
    // handler was kept across the load. The reference taken before the load is used again below
    // for the same reason.
    EXPECT_TRUE(first.gameObject());
    // Both keep their subscriptions on the shared video: its loaded event is logged twice.
    log::takeRecent();
    // A single request from one handler is enough: the loaded event of the shared video goes to
    // both subscribers, and each writes its own line.
    first.RequestRewardBasedVideo();
    e->runFor(loadTime());
    int lines = 0;
    for (const auto& l : log::recent())
        lines += l.find("HandleRewardBasedVideoLoaded event received") != std::string::npos;
    EXPECT_EQ(lines, 2);
}

}  // namespace

namespace {

TEST_F(MediationHandlerTest, TheBannerComponentRequestsOrRemovesTheLiveBannerWhenItsSceneStarts) {
    e->store().setInt("SetVolume", 1);
    // A failed ASSERT in here leaves only this lambda and not the test. The wait at the end gives
    // a banner requested by the scene time to load.
    auto sceneWith = [&](const std::string& fields) {
        const std::string text =
            "objects:\n  - name: Banner\n    components:\n      - BannerActivate: " + fields + "\n";
        ASSERT_TRUE(e->scenes().loadFromText(text, "B.yaml", "B")) << e->scenes().lastError();
        e->runFor(loadTime());
    };
    sceneWith("{}");  // no live handler yet: nothing happens
    EXPECT_EQ(sdk().visibleBanner(), nullptr);

    // The handler outlives the scenes loaded in the cases below, so this one reference serves for
    // all of them.
    auto& h = load<Brevan_MediationHandler>();
    struct Case {
        const char* fields;
        bool bannerBefore;
        bool bannerAfter;
        BannerPosition at;
    };
    // Without fields the component asks for a banner at the bottom, and position 0 moves it to the
    // top. With AdShow false it removes a visible banner, and must do nothing when there is none.
    const Case cases[] = {
        {"{}", false, true, BannerPosition::Bottom},
        {"{ position: 0 }", false, true, BannerPosition::Top},
        {"{ AdShow: false }", true, false, {}},
        {"{ AdShow: false }", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each case starts without a banner. The view is destroyed while the handler still holds
        // it, and the pointer is let go only afterwards.
        if (h.bannerView) h.bannerView->destroy();
        h.bannerView.reset();
        if (c.bannerBefore) h.RequestBanner("TOP");
        e->runFor(loadTime());
        // Confirms the starting state, since a banner that had failed to load would make the
        // removal case pass without removing anything.
        ASSERT_EQ(sdk().visibleBanner() != nullptr, c.bannerBefore);
        sceneWith(c.fields);
        // The position is read through this pointer below, so the case must stop here if the
        // banner is missing.
        ASSERT_EQ(sdk().visibleBanner() != nullptr, c.bannerAfter);
        if (c.bannerAfter) {
            EXPECT_EQ(sdk().visibleBanner()->position(), c.at);
        }
    }
}

TEST_F(MediationHandlerTest, TheRewardTestScreenShowsTheOutcome) {
    const char* scene = R"(
objects:
  - name: Status
    components: [Text: {}, TestCode_RequestVideoReward: { RewardVideoText: /Status }]
)";
    ASSERT_TRUE(e->scenes().loadFromText(scene, "R.yaml", "R")) << e->scenes().lastError();
    e->runFrames(1);
    // The scene names the object's own path as the output, so both components sit on one object.
    // The reference stays valid through the calls below, which change the text in place.
    auto& t = *e->world().findByPath("/Status")->getComponent<Text>();
    EXPECT_EQ(t.text, "Reward video status: ");
    TestCode_RequestVideoReward::Instance->GiveReward();
    EXPECT_EQ(t.text, "Reward video status: ONCOMPLETE Reward has been given!");
    // The second outcome replaces the first instead of being added to it, as the text is again the
    // fixed prefix followed by one result.
    TestCode_RequestVideoReward::Instance->GiveNoReward();
    EXPECT_EQ(t.text, "Reward video status: ONFAILED Reward has not been given!");
}

}  // namespace
