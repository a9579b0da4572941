// The objects that outlive scenes: the exit panel and its back key, the flower petals, and the
// start-up wipe.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/components/animator.h"
#include "engine/components/camera.h"
#include "engine/input.h"
#include "engine/components/particles.h"
#include "game/shell/exit_panel.h"
#include "game/shell/flower_particle.h"
#include "shell_fixture.h"

using namespace engine;
using game::ExitPanel;

namespace {

// {PREFAB} is a placeholder that sceneWith fills in; the text is not loaded as it stands.
const char* kWithPrefab = R"(
objects:
  - name: Main Camera
    pos: [0, 0, -10]
    components: [Camera: {}]
  - prefab: {PREFAB}
)";

// The 8 is the length of "{PREFAB}", braces included. If the placeholder is renamed, both the
// search text and this length have to follow.
std::string sceneWith(const std::string& prefab) {
    std::string s = kWithPrefab;
    s.replace(s.find("{PREFAB}"), 8, prefab);
    return s;
}

class PersistentTest : public shell_test::ShellTest {};

TEST_F(PersistentTest, BackKeyRaisesTheExitPanelOnceUntilItIsClosed) {
    loadScene("Menu");
    e->runFrames(1);
    auto& panel = comp<ExitPanel>("/ExitPanel");
    auto& anim = comp<Animator>("/ExitPanel/Panel");
    Obj block = at("/ExitPanel/BlockPanel");
    ASSERT_FALSE(panel.isPanelIn);

    // The second round shows that closing the panel makes the back key work again, not just that
    // it works once.
    for (int round = 0; round < 2; ++round) {
        e->input().pushBackKey();
        e->runFrames(1);
        EXPECT_TRUE(panel.isPanelIn) << round;
        EXPECT_TRUE(block->activeSelf());
        EXPECT_EQ(anim.currentState(), "movein");
        e->runFor(0.3f);
        // A restarted slide would set the state time back to near zero, below this value. A larger
        // time after the second key press therefore proves that the same slide went on.
        const float shownFor = anim.stateTime();

        // Pressing again while it is in must not restart the slide nor close it.
        e->input().pushBackKey();
        e->runFrames(1);
        EXPECT_TRUE(panel.isPanelIn);
        EXPECT_EQ(anim.currentState(), "movein");
        EXPECT_GT(anim.stateTime(), shownFor);

        panel.ClosePanel();
        EXPECT_FALSE(panel.isPanelIn);
        EXPECT_FALSE(block->activeSelf());
        EXPECT_EQ(anim.currentState(), "moveout");
        // Gives the panel time to move out before the next round raises it again.
        e->runFor(0.5f);
    }
}

// A prefab, which is also the name of its root object, and the tag by which its copies are
// counted.
struct KeptCase {
    const char* prefab;
    const char* tag;
};

class KeptAcrossLoads : public PersistentTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptAcrossLoads, ACopyArrivingWithALaterSceneRemovesItselfAndTheFirstStays) {
    const KeptCase& c = GetParam();
    loadText(sceneWith(c.prefab), "First");
    e->runFrames(1);
    Obj first = w().findByPath(std::string("/") + c.prefab);
    ASSERT_TRUE(first);

    // Two later loads are made because each brings a fresh copy that has to give way to the first
    // object.
    for (const char* next : {"Second", "Third"}) {
        loadText(sceneWith(c.prefab), next);
        e->runFrames(2);
        // Counting by tag finds a copy wherever it is, and the comparison with first then tells
        // which one survived. A count of one alone would also pass if the newcomer had replaced
        // the original.
        auto tagged = w().findAllWithTag(Name(c.tag));
        ASSERT_EQ(tagged.size(), 1u) << next;
        EXPECT_EQ(tagged[0], first) << next;
        EXPECT_TRUE(first->keptAcrossLoads());
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, KeptAcrossLoads,
                         ::testing::Values(KeptCase{"ExitPanel", "GameController"},
                                           KeptCase{"FlowerParticle", "Respawn"}),
                         [](const auto& info) { return std::string(info.param.prefab); });

TEST_F(PersistentTest, FlowerPetalsStartHiddenAndPlayOnRequest) {
    loadText(sceneWith("FlowerParticle"));
    e->runFrames(1);
    auto& flowers = comp<game::FlowerParticle>("/FlowerParticle");
    ASSERT_EQ(flowers.FlowerP.size(), 3u);
    for (auto& p : flowers.FlowerP) EXPECT_FALSE(p->go().activeSelf());
    flowers.PlayFlowerParticle();
    for (auto& p : flowers.FlowerP) {
        EXPECT_TRUE(p->go().activeSelf());
        EXPECT_TRUE(p->isPlaying());
    }
}

// An object with the DemoTxt component, which empties the store when its scene loads.
const char* kWipeScene = R"(
objects:
  - name: Wipe
    tag: Demo
    components: [DemoTxt: {}]
)";

// The store is filled again before each load, so the second pass shows that the wipe happens every
// time. MUSICVOL is read with a default of 1.0 to tell a removed key from the stored 0.0.
TEST_F(PersistentTest, EveryLoadOfTheWipeSceneEmptiesTheStoreAndOneWipeObjectStays) {
    for (int load = 0; load < 2; ++load) {
        e->store().setInt("TotalCoins_", 40);
        e->store().setFloat("MUSICVOL", 0.0f);
        e->store().setString("VegFarms", "0110");
        loadText(kWipeScene, "Wipe");
        EXPECT_EQ(e->store().getInt("TotalCoins_"), 0) << load;
        EXPECT_EQ(e->store().getFloat("MUSICVOL", 1.0f), 1.0f);
        EXPECT_EQ(e->store().getString("VegFarms"), "");
        e->runFrames(2);
        EXPECT_EQ(w().findAllWithTag(Name("Demo")).size(), 1u);
    }
}

// The files are searched as plain text without starting an engine, so the word DemoTxt counts even
// inside a YAML comment. Only .yaml files directly in the two folders are read. A missing folder
// makes directory_iterator throw, which fails the test instead of passing it with nothing
// examined.
TEST(ShippedAssets, NoSceneOrPrefabCarriesTheStartupWipe) {
    namespace fs = std::filesystem;
    std::vector<std::string> offenders;
    for (const char* dir : {"scenes", "prefabs"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(MEADOW_ASSETS_DIR) / dir)) {
            if (entry.path().extension() != ".yaml") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find("DemoTxt") != std::string::npos) offenders.push_back(entry.path().string());
        }
    }
    EXPECT_TRUE(offenders.empty()) << "the start-up wipe erases the child's farm on every load; found in "
                                   << ::testing::PrintToString(offenders);
}

}  // namespace

namespace {

class LeaveButtonTest : public shell_test::ShellTest {
protected:
    // The button's screen point is taken only after the slide, because the panel moves while it
    // comes in and an earlier point would miss the button at rest.
    LeaveButtonTest() {
        loadScene("Menu");
        e->runFrames(1);
        e->input().pushBackKey();
        e->runFor(0.6f);  // the panel has slid in
        Obj leave = at("/ExitPanel/Panel/Leave");
        button = Camera::main()->worldToScreen(leave->position());
    }
    // Press and release are separate so that a test decides how much time passes between them.
    void press() { e->input().push({PointerEvent::Down, button}); }
    void release() { e->input().push({PointerEvent::Up, button}); }
    // Counts the active segments of the ring; each activeSelf adds 0 or 1.
    int lit() {
        int n = 0;
        for (Obj s : at("/ExitPanel/Panel/LeaveRing/Segments")->children()) n += s->activeSelf();
        return n;
    }
    Vec2 button;
};

TEST_F(LeaveButtonTest, ATapOnlyShowsTheRing) {
    // Both events are queued before the next frame, so this is the shortest possible tap, and the
    // ring has to show even then.
    press();
    release();
    e->runFrames(1);
    EXPECT_TRUE(at("/ExitPanel/Panel/LeaveRing")->activeSelf());
    e->runFor(2);
    EXPECT_FALSE(e->quitRequested());
    EXPECT_FALSE(at("/ExitPanel/Panel/LeaveRing")->activeSelf()) << "the ring goes again";
}

TEST_F(LeaveButtonTest, HeldTheRingFillsAndTheGameQuitsWhenItIsFull) {
    press();
    // Half the ring after 0.75 s means a full hold of about 1.5 s, and about 20 segments in all.
    // The tolerance of one segment allows for frame steps.
    e->runFor(0.75f);
    EXPECT_FALSE(e->quitRequested());
    EXPECT_NEAR(lit(), 10, 1) << "half full after half the time";
    release();
    e->runFor(2);
    EXPECT_FALSE(e->quitRequested()) << "let go early: nothing happens";

    press();
    // Just past the 1.5 s of a full hold, so the quit must have been requested by now.
    e->runFor(1.6f);
    EXPECT_TRUE(e->quitRequested());
}

}  // namespace
