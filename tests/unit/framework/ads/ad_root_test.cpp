// The advertising chain that the composition root publishes: its factories, the handler it
// selects over the null network, and the scene components that use it.
#include "../../engine/test_support.h"
#include "engine/scene_manager.h"
#include "framework/ads/ad_handler_factory.h"
#include "framework/ads/ad_network_factory.h"
#include "framework/common/kelbrix_game_manager.h"
#include "game/register_game.h"

using namespace Zorvane::Ads::Api;

namespace {

// Works for any container of pairs and returns the keys in the container's own order, which the
// expected lists rely on.
std::vector<std::string> idsOf(const auto& registry) {
    std::vector<std::string> ids;
    for (const auto& entry : registry) ids.push_back(entry.first);
    return ids;
}

TEST(AdFactoriesTest, RegisterTheProgramsClassesAndSelectTheSingleHandlerOverTheNullNetwork) {
    // Held by a shared pointer because the handler factory takes it as a parameter below, as a
    // pointer to the interface; the selected handler gets its network through it.
    auto networks = std::make_shared<AdNetworkFactory>();
    AdHandlerFactory handlers;
    EXPECT_EQ(idsOf(networks->Types()), std::vector<std::string>{"nulladnetwork"});
    EXPECT_EQ(idsOf(handlers.Types()), (std::vector<std::string>{"nulladhandler", "singleadvertisementhandler"}));
    // One network registered: the null one, whatever is asked for.
    for (const char* d : {"default", "", "SomeNetwork"}) EXPECT_EQ(networks->GetService(d, {})->Identifier(), "Null");
    auto handler = handlers.GetService("default", {std::shared_ptr<IAdNetworkFactory>(networks)});
    EXPECT_EQ(handler->Identifier(), "Single");
}

class AdRootTest : public ::testing::Test {
protected:
    AdRootTest() {
        engine::log::init({}, true);
        // Both registrations come before any scene is loaded, because a scene names its components
        // by class and they must be known by then.
        engine::registerEngineComponents();
        game::registerGameComponents();
        e = std::make_unique<engine::Engine>(testing_support::config());
    }
    // Counts lines, not occurrences: the comparison adds 1 for a line that holds the text, however
    // often it appears there.
    int linesWith(const std::string& text) {
        int n = 0;
        for (const auto& l : engine::log::recent()) n += l.find(text) != std::string::npos;
        return n;
    }
    std::unique_ptr<engine::Engine> e;
};

TEST_F(AdRootTest, OverTheNullNetworkPreloadsStaySilentAndTheDebuggerLogsTheFirstShowFailureOfEachDebugger) {
    const char* scene = R"(
objects:
  - name: Ads
    components: [PreloadInterstitialAd: {}, PreloadRewardedVideoAd: {}, AdHandlerDebugger: {}, AdHandlerDebugger: {}]
)";
    // Empties the recent log, so that the counts below cover only what this scene and its requests
    // write.
    engine::log::takeRecent();
    ASSERT_TRUE(e->scenes().loadFromText(scene, "A.yaml", "A")) << e->scenes().lastError();
    // One frame lets the components start, which issues the preloads and attaches the two
    // debuggers.
    e->runFrames(1);
    IAdvertisement* ad = Zorvane::KelbrixGameManager::Advertisement();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->AdHandler()->Identifier(), "Single");
    EXPECT_EQ(linesWith("FetchFailed"), 0) << "the fetch-failure forwarders were used up at construction";

    std::vector<std::string> got;
    ad->ShowInterstitialAd([&] { got.push_back("closed"); }, [&] { got.push_back("failed"); });
    EXPECT_EQ(got, std::vector<std::string>{"failed"}) << "answered before the call returns";
    EXPECT_EQ(linesWith("OnInterstitialAdShowFailed NullAdNetwork"), 2) << "two debuggers, one shared callback each";
    // The closed callback is null here and the success callback would leave its own entry, so a
    // second "failed" shows that the video was refused without a reward.
    ad->ShowRewardedVideoAd([&] { got.push_back("success"); }, nullptr, [&] { got.push_back("failed"); });
    EXPECT_EQ(got, (std::vector<std::string>{"failed", "failed"})) << "no reward through the framework";
}

}  // namespace
