// Scene loading through the framework: the factories and the root's choices, the handler that
// forwards to the loading screen registered last, the scene loader's modes, the start-up switch,
// and the loading screen's covered, fake and uncovered changes with their timing.
#include <thread>

#include "../engine/test_support.h"
#include "framework/ads/single_advertisement_handler.h"
#include "framework/analytics/i_analytics_service.h"
#include "framework/common/kelbrix_game_manager.h"
#include "framework/loading/loading_factories.h"
#include "framework/loading/loading_screen.h"
#include "framework/loading/loading_screen_handler.h"
#include "framework/loading/null_loading_screen.h"
#include "framework/loading/scene_loader.h"
#include "framework/register_framework.h"
#include "game/register_game.h"

using namespace Zorvane;
using namespace Zorvane::LoadingScreen::Api;
using LoadingScreenImpl = Zorvane::LoadingScreen::Impl::LoadingScreen;

namespace {

// Keeps only the screen names, the one analytics call these tests check; the other overrides are
// there to make the type usable.
struct ScreenLog : Analytics::Api::IAnalyticsHandler {
    std::vector<std::string> screens;
    void LogEvent(const std::string&, const std::string&, const std::string&, int64_t) override {}
    void LogException(const std::string&, bool) override {}
    void LogScreen(const std::string& t) override { screens.push_back(t); }
    void LogSocial(const std::string&, const std::string&, const std::string&) override {}
    void StartSession() override {}
    void StopSession() override {}
};

// Records the request without loading anything, so the tests using it see what a screen asked for
// while the engine's scenes stay as they are.
struct RecordingLoader : NullSceneLoader {
    std::vector<std::string> loads;
    void LoadScene(const std::string& name, LoadMode mode) override {
        loads.push_back(name + (mode == LoadMode::Single ? " single" : " other"));
    }
};

// Logs what the handler forwards and keeps the loader it was given, so a test can check that two
// screens share one.
struct RecordingScreen : NullLoadingScreen {
    std::vector<std::string> calls;
    std::shared_ptr<ISceneLoader> loader;
    void Init(std::shared_ptr<ISceneLoader> l, std::shared_ptr<Ads::Api::IAdHandler>,
              std::shared_ptr<Analytics::Api::IAnalyticsHandler>) override {
        loader = l;
        calls.push_back("init");
    }
    void LoadSceneAndShowLoadingScreen(const std::string& n, bool ad) override {
        calls.push_back(n + (ad ? " ad" : ""));
    }
    void ShowFakeLoadingScreen(float d, bool) override { calls.push_back("fake " + std::to_string(int(d))); }
};

class LoadingTest : public ::testing::Test {
  protected:
    // All component types are registered before the engine is built, and so before any scene text
    // that names them is loaded.
    LoadingTest() {
        engine::log::init({}, true);
        engine::registerEngineComponents();
        Zorvane::registerFrameworkComponents();
        game::registerGameComponents();
        auto c = testing_support::config();
        c.loadCatalogue = true;
        e = std::make_unique<engine::Engine>(c);
    }
    engine::World& w() { return e->world(); }
    void loadText(const std::string& text) {
        // ASSERT_TRUE leaves only this helper, so a test continues after a failed load; the
        // message carries the loader's own error.
        ASSERT_TRUE(e->scenes().loadFromText(text, "t.yaml", "Start")) << e->scenes().lastError();
    }
    // A scene with the loading screen; it registers at the first frame.
    LoadingScreenImpl& withLoadingScreen() {
        // The Ads object supplies the live handler that the ad step of a covered change asks. The
        // returned reference points into the world and is valid only while that object lives.
        loadText(
            "objects:\n  - name: Main Camera\n    components: [Camera: {}]\n  - prefab: LoadingScreen\n"
            "  - name: Ads\n    components: [Brevan_MediationHandler: { ShowTestSuite: false }]\n");
        e->runFrames(1);
        return *w().findByPath("/LoadingScreen")->getComponent<LoadingScreenImpl>();
    }
    // Looks at the canvas, not at the background inside it: the background can already be hidden
    // while the canvas still counts as covering.
    bool covered() { return w().findByPath("/LoadingScreen/Canvas")->activeSelf(); }
    std::unique_ptr<engine::Engine> e;
};

TEST_F(LoadingTest, TheRootBuildsOnceAndHandsTheDefaultServices) {
    std::vector<ILoadingScreenHandler*> seen(4);
    std::vector<std::thread> threads;
    // Four threads race for the first access to the root. Each writes its own slot of a vector
    // sized beforehand, so they need no lock, and the joins come before the slots are read.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = KelbrixGameManager::LoadingScreenHandler(); });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(seen[0]);
    for (auto* h : seen) EXPECT_EQ(h, seen[0]);
    EXPECT_TRUE(KelbrixGameManager::AnalyticsHandler());
    ASSERT_TRUE(KelbrixGameManager::Advertisement());
    EXPECT_TRUE(dynamic_cast<Ads::Impl::SingleAdvertisementHandler*>(
        KelbrixGameManager::Advertisement()->AdHandler().get()));

    // "nullloadingscreen" is not the default identifier: every non-null screen is made, the last kept.
    LoadingScreenFactory screens;
    EXPECT_TRUE(dynamic_cast<LoadingScreenImpl*>(screens.GetService("nullloadingscreen").get()));
    SceneLoaderFactory loaders;
    EXPECT_TRUE(
        dynamic_cast<Zorvane::LoadingScreen::Impl::SceneLoader*>(loaders.GetService("default").get()));
    // The null loader is registered first, yet "default" gave the real one above: the choice skips
    // the null implementation rather than taking the front entry.
    EXPECT_EQ(loaders.Types().front().first, "nullsceneloader");
}

TEST_F(LoadingTest, TheHandlerForwardsToTheScreenRegisteredLast) {
    auto loader = std::make_shared<RecordingLoader>();
    LoadingScreenHandler handler(loader, nullptr, std::make_shared<ScreenLog>());
    auto first = std::make_shared<RecordingScreen>();
    auto second = std::make_shared<RecordingScreen>();
    handler.SetLoadingScreenInstance(first);
    handler.SetLoadingScreenInstance(second);
    handler.LoadSceneAndShowLoadingScreen("Cow", true);
    handler.ShowFakeLoadingScreen(3, false);
    // Registering a screen initialises it, so both log "init", but requests after the second
    // registration reach only the second.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"init"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"init", "Cow ad", "fake 3"}));
    EXPECT_EQ(second->loader, first->loader);
    EXPECT_EQ(handler.LoadingScreen(), second);
    // A screen that is gone reads as none; requests then do nothing.
    second.reset();
    // The reset drops the test's last owning pointer, so a null result also shows that the handler
    // does not keep the screen alive.
    EXPECT_EQ(handler.LoadingScreen(), nullptr);
    handler.LoadSceneWithoutLoadingScreen("Cow");
}

TEST_F(LoadingTest, TheNullScreenLoadsPlainlyWhateverTheAdFlag) {
    auto loader = std::make_shared<RecordingLoader>();
    auto log = std::make_shared<ScreenLog>();
    NullLoadingScreen screen;
    screen.Init(loader, nullptr, log);
    // The ad handler passed to Init is null, so this would fail if the null screen acted on the ad
    // flag.
    screen.LoadSceneAndShowLoadingScreen("Market", true);
    screen.LoadSceneWithoutLoadingScreen("Menu");
    EXPECT_EQ(log->screens, (std::vector<std::string>{"Market", "Menu"}));
    EXPECT_EQ(loader->loads, (std::vector<std::string>{"Market single", "Menu single"}));
}

TEST_F(LoadingTest, TheSceneLoaderKeepsTheModesApart) {
    Zorvane::LoadingScreen::Impl::SceneLoader loader;
    loadText("objects:\n  - name: Here\n");
    // The cast builds a value that is neither named mode, to separate the two methods: LoadScene
    // ignores it, while LoadSceneAsync below treats it as additive.
    loader.LoadScene("Demo", static_cast<LoadMode>(5));  // neither mode: nothing
    // Running frames gives a wrongly queued load time to happen before the name is checked.
    e->runFrames(2);
    EXPECT_EQ(loader.LoadedLevelName(), "Start");
    auto load = loader.LoadSceneAsync("Demo", static_cast<LoadMode>(5));  // any mode but Single adds
    while (!load->isDone()) e->runFrames(1);
    // Two levels are the original Start plus the added Demo; the object from Start is still found
    // as well.
    EXPECT_EQ(loader.LevelCount(), 2);
    EXPECT_TRUE(w().findByPath("/Here"));
    // Single replaces both levels at once, so the count falls from 2 to 1.
    loader.LoadScene("Demo", LoadMode::Single);
    e->runFrames(1);
    EXPECT_EQ(loader.LoadedLevelName(), "Demo");
    EXPECT_EQ(loader.LoadedLevelIndex(), e->scenes().indexOf("Demo"));
    EXPECT_EQ(loader.LevelCount(), 1);
    // An index outside the scene list yields an operation that reports failure, not a null
    // pointer, so callers can query the result directly.
    EXPECT_TRUE(loader.LoadSceneAsync(99, LoadMode::Single)->failed());
}

TEST_F(LoadingTest, TheStartUpSwitchMovesHomeAfterOneSecondAndOnlyWithASwitch) {
    loadText(R"(
objects:
  - prefab: LoadingScreen
  - name: Startup
    components: [SwitchScene: {}, AutomaticSceneSwitch: {}]
)");
    // Checks both sides of the one-second mark: at 0.9 s nothing has moved, and after 0.2 s more,
    // at 1.1 s, Home is active.
    e->runFor(0.9f);
    EXPECT_EQ(e->scenes().activeSceneName(), "Start");
    e->runFor(0.2f);
    EXPECT_EQ(e->scenes().activeSceneName(), "Home");
    EXPECT_FALSE(covered());  // a plain change

    // Here the automatic switch has no SwitchScene beside it, so even 1.5 s must leave the scene
    // unchanged.
    loadText("objects:\n  - name: Alone\n    components: [AutomaticSceneSwitch: {}]\n");
    e->runFor(1.5f);
    EXPECT_EQ(e->scenes().activeSceneName(), "Start");
}

TEST_F(LoadingTest, ACoveredChangeUncoversHalfASecondAfterTheLoadOrASecondWithTheAdStep) {
    for (bool showAd : {false, true}) {
        LoadingScreenImpl& screen = withLoadingScreen();
        // Discards the lines logged so far, so the count of ad messages below covers only this
        // change.
        engine::log::takeRecent();
        screen.LoadSceneAndShowLoadingScreen("Demo", showAd);
        screen.LoadSceneAndShowLoadingScreen("Menu", showAd);  // dropped: one covered change at a time
        EXPECT_TRUE(covered());
        EXPECT_FLOAT_EQ(screen.Progress(), 0);
        // 0.95 s is just short of the covering second, so the load must not have shown its result
        // yet.
        e->runFor(0.95f);
        EXPECT_EQ(e->scenes().activeSceneName(), "Start") << "the screen covers a full second first";
        // -1 means "not seen yet". Both moments are read from engine time, so the speed of the
        // machine does not affect the measured gap.
        float loadedAt = -1, uncoveredAt = -1;
        // The cap of 240 frames keeps a screen that never uncovers from hanging the test;
        // uncoveredAt then stays -1 and the timing check fails.
        for (int frame = 0; frame < 240 && uncoveredAt < 0; ++frame) {
            e->runFrames(1);
            if (loadedAt < 0 && e->scenes().activeSceneName() == "Demo") loadedAt = e->time().time;
            if (!covered()) uncoveredAt = e->time().time;
        }
        ASSERT_GT(loadedAt, 0);
        // The gap is 0.5 s without the ad step and 1 s with it. Both times are sampled after whole
        // frames, hence the tolerance of 0.05 s.
        EXPECT_NEAR(uncoveredAt - loadedAt, showAd ? 1.0f : 0.5f, 0.05f) << "showAd " << showAd;
        // The ad step asks the live ad handler once (none is loaded: it says so and the screen goes on).
        int asked = 0;
        for (const std::string& line : engine::log::takeRecent())
            asked += line.find("Interstitial is not") != std::string::npos;
        EXPECT_EQ(asked, showAd ? 1 : 0) << "showAd " << showAd;
        EXPECT_EQ(e->scenes().activeSceneName(), "Demo");
        // Progress runs from 0 to 100 and keeps its final value after the screen has uncovered.
        EXPECT_FLOAT_EQ(screen.Progress(), 100);
        EXPECT_FALSE(screen.isLoading());
    }
}

TEST_F(LoadingTest, AFakeScreenCoversAtLeastASecondWhileItsProgressClimbs) {
    LoadingScreenImpl& screen = withLoadingScreen();
    engine::Obj background = w().findByPath("/LoadingScreen/Canvas/Background");
    // Asks for 0.3 s, deliberately less than the minimum of one second, so the measured time shows
    // which of the two wins.
    screen.ShowFakeLoadingScreen(0.3f, false);
    // Starting at -1 lets a first progress reading of 0 pass the check that progress never falls.
    float last = -1, backgroundGoneAt = -1;
    const float start = e->time().time;
    // Ends when the background disappears, or after 3 s so that a stuck screen fails instead of
    // looping forever.
    while (backgroundGoneAt < 0 && e->time().time - start < 3) {
        e->runFrames(1);
        EXPECT_GE(screen.Progress(), last);
        last = screen.Progress();
        if (!background->activeSelf()) backgroundGoneAt = e->time().time - start;
    }
    EXPECT_GE(backgroundGoneAt, 1.0f);
    EXPECT_LT(backgroundGoneAt, 1.1f);
    EXPECT_FLOAT_EQ(screen.Progress(), 100);
    // The background goes first and the canvas stays for a short pause; the 0.6 s run below is
    // long enough to get past it.
    EXPECT_TRUE(covered());  // the pause before uncovering
    e->runFor(0.6f);
    EXPECT_FALSE(covered());
    EXPECT_EQ(e->scenes().activeSceneName(), "Start");
}

TEST_F(LoadingTest, APlainChangeRunsBesideACoveredOneAndAnUnknownSceneStillUncovers) {
    LoadingScreenImpl& screen = withLoadingScreen();
    screen.LoadSceneAndShowLoadingScreen("NoSuchScene", false);
    // Issued while the covered change is still waiting: the plain change does not queue behind it
    // and is not dropped, unlike a second covered request.
    screen.LoadSceneWithoutLoadingScreen("Demo");
    // At 0.3 s the covering second is still running, so Demo is already active under a visible
    // screen.
    e->runFor(0.3f);
    EXPECT_EQ(e->scenes().activeSceneName(), "Demo");
    EXPECT_TRUE(covered());
    // This brings the total to 1.8 s, past the covering second and the half-second pause. The
    // unknown scene must neither leave the screen up nor replace Demo.
    e->runFor(1.5f);
    EXPECT_FALSE(covered());
    EXPECT_EQ(e->scenes().activeSceneName(), "Demo");
}

TEST_F(LoadingTest, OneLoadingScreenServesTheRunAndLaterCopiesRemoveThemselves) {
    // The reference stays usable after the next load because the first loading screen outlives its
    // scene.
    LoadingScreenImpl& first = withLoadingScreen();
    EXPECT_EQ(LoadingScreenImpl::Instance(), &first);
    EXPECT_EQ(KelbrixGameManager::LoadingScreenHandler()->LoadingScreen().get(), &first);
    // The same scene again: its loading screen is a copy.
    loadText("objects:\n  - prefab: LoadingScreen\n");
    // Gives the copy frames in which to start and remove itself before the count.
    e->runFrames(2);
    int copies = 0;
    // Looks at every object rather than one path, so a second screen would be counted wherever it
    // sits.
    w().forEach([&](engine::GameObject& g) { copies += g.getComponent<LoadingScreenImpl>() != nullptr; });
    EXPECT_EQ(copies, 1);
    // The handler normally follows the latest registration, so this shows that the copy left
    // without replacing the first screen.
    EXPECT_EQ(KelbrixGameManager::LoadingScreenHandler()->LoadingScreen().get(), &first);
}

TEST_F(LoadingTest, AScreenWithoutAnObjectLoadsDirectly) {
    auto loader = std::make_shared<RecordingLoader>();
    auto log = std::make_shared<ScreenLog>();
    // Built on the stack and attached to no game object, so there is no canvas to show; the
    // request goes to the loader at once, with no frame run.
    LoadingScreenImpl detached;
    detached.Init(loader, nullptr, log);
    detached.LoadSceneAndShowLoadingScreen("Cow", true);
    // A fake screen has nothing to load, so without an object it does nothing: both lists below
    // hold only the "Cow" entry.
    detached.ShowFakeLoadingScreen(2, false);
    EXPECT_EQ(loader->loads, (std::vector<std::string>{"Cow single"}));
    EXPECT_EQ(log->screens, (std::vector<std::string>{"Cow"}));
}

}  // namespace
