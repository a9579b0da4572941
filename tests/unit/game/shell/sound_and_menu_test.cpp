// The sound player's loop switching, the clicking button, and the menu's button names.
#include "engine/backend.h"
#include "game/shell/menu_manager.h"
#include "shell_fixture.h"

using namespace engine;
using game::AudioControl;
using game::MenuManager;

namespace {

class SoundTest : public shell_test::ShellTest {
protected:
    // This is the live record of the engine, not a copy, so tests save its size or a count before
    // they act and compare afterwards.
    std::vector<AudioEvent>& played() { return *e->audio().recorded(); }
    size_t startsOf(const std::string& clip) {
        size_t n = 0;
        for (const AudioEvent& a : played()) n += a.started && a.clip == clip;
        return n;
    }
};

TEST_F(SoundTest, PlayLoopsWhileTheLoopRunsSwitchesTheClipWithoutStartingAgain) {
    loadScene("Reception");
    e->runFrames(1);
    AudioControl& a = *AudioControl::instance;
    AudioSource& loop = comp<AudioSource>("/SoundPlayer/PlayLoop");
    // Loading the scene may already have started sounds, so only the growth from here on counts.
    const size_t before = played().size();

    a.PlayLoops(0);
    ASSERT_TRUE(loop.isPlaying());
    EXPECT_EQ(loop.clip.name(), a.LoopClips[0].name());
    EXPECT_EQ(played().size(), before + 1);

    a.PlayLoops(1);
    EXPECT_EQ(loop.clip.name(), a.LoopClips[1].name());
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_EQ(played().size(), before + 1) << "a running loop must not be started again";

    a.StopLoop();
    EXPECT_FALSE(loop.isPlaying());
    a.PlayLoops(1);
    // The earlier switch to this clip changed a running loop and recorded no start, so the one
    // start found here comes from the call after StopLoop.
    EXPECT_EQ(startsOf(a.LoopClips[1].name()), 1u);
}

TEST_F(SoundTest, MissingClipsAndSourcesAreSkipped) {
    loadScene("Reception");
    e->runFrames(1);
    AudioControl& a = *AudioControl::instance;
    const size_t before = played().size();
    // The size is the first index past the end, and -1 lies before the start. Further down, index
    // 0 is played with the source removed, so there the missing source is the reason for the
    // silence.
    a.Play(static_cast<int>(a.SingleClips.size()));
    a.Play(-1);
    a.PlayLoops(static_cast<int>(a.LoopClips.size()));
    a.PlaySound = {};
    a.Play(0);
    EXPECT_EQ(played().size(), before);
    AudioControl::instance = {};
    AudioControl::click();  // no sound player: nothing, no throw
}

TEST_F(SoundTest, ClickingButtonRunsItsHandlersThenClicks) {
    loadScene("Menu");
    e->runFrames(1);
    const size_t clicks = startsOf("click");
    auto& stay = comp<Button>("/ExitPanel/Panel/Stay");
    stay.click();
    EXPECT_EQ(startsOf("click"), clicks + 1);
}

// The number ends at the end of the name or at the next dash, so "Tile-12-big" gives 12 while
// "Tile-3x" gives -1. No dash or no digits also gives -1.
TEST(MenuIndex, IsTheIntegerAfterTheFirstDash) {
    const std::pair<const char*, int> cases[] = {
        {"Tile-3", 3}, {"Tile-0", 0}, {"Tile-12-big", 12}, {"A-x", -1}, {"B", -1},
        {"Tile-", -1}, {"Tile-3x", -1}, {"", -1},
    };
    for (auto [name, index] : cases) EXPECT_EQ(MenuManager::indexFromName(name), index) << name;
}

class MenuTest : public shell_test::ShellTest {};

// The bad name goes first, because the good one leaves the menu and its MenuManager behind.
TEST_F(MenuTest, ButtonOpensItsLevelAndABadNameStaysInTheMenu) {
    loadScene("Menu");
    e->runFrames(1);
    auto& menu = comp<MenuManager>("/Menu");
    Obj bad = w().create("A-x");
    menu.ButtonClick(bad);
    e->runFrames(1);
    EXPECT_EQ(e->scenes().activeSceneName(), "Menu");

    menu.ButtonClick(at("/Canvas/Tiles/Tile-3"));
    e->runFrames(1);
    EXPECT_EQ(e->scenes().activeSceneName(), "VegetableField");
}

TEST_F(MenuTest, MenuShowsTheWalletWhenItStarts) {
    // Written before the load, since the counter is checked for what it shows at the start.
    e->store().setInt("TotalCoins_", 27);
    loadScene("Menu");
    e->runFrames(1);
    EXPECT_EQ(comp<Text>("/Canvas/TopPanel/CoinBar/Coins").text, "27");
}

}  // namespace

namespace {

TEST_F(SoundTest, MusicSwitchedOffStaysSilentInEveryScene) {
    for (const char* scene : {"Home", "Menu", "Cow", "Market"}) {
        SCOPED_TRACE(scene);
        e->store().setFloat("MUSICVOL", 0.0f);
        loadScene(scene);
        e->runFrames(2);
        EXPECT_EQ(comp<AudioSource>("/SoundPlayer/BGM").volume, 0.0f);
        // The record keeps growing over all four scenes, so the search runs from the back to find
        // the latest music start. rfind with position 0 tests whether the clip name begins with
        // "music_".
        const auto music = std::find_if(played().rbegin(), played().rend(), [](const AudioEvent& a) {
            return a.started && a.clip.rfind("music_", 0) == 0;
        });
        // Guards the dereference below: without any music start, the iterator would be rend.
        ASSERT_NE(music, played().rend());
        EXPECT_EQ(music->volume, 0.0f) << "the music starts silent, not loud and then turned down";
    }
}

}  // namespace
