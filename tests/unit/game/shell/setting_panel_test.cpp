// Settings panel: the switches' pictures and volumes from the store, what survives into later
// scenes, and restarting the current scene.
#include "game/shell/setting_panel.h"
#include "shell_fixture.h"

using namespace engine;
using game::SettingPanel;

namespace {

class SettingPanelTest : public shell_test::ShellTest {
protected:
    float volumeOf(const std::string& source) { return comp<AudioSource>("/SoundPlayer/" + source).volume; }
    // Looked up on each call and not kept, because every scene load builds a new panel.
    SettingPanel& panel() { return comp<SettingPanel>("/Canvas/SettingPanel"); }
};

TEST_F(SettingPanelTest, EmptyStoreShowsBothSwitchesOnAndSetsEveryVolumeToOne) {
    loadScene("Reception");
    e->runFrames(1);
    EXPECT_EQ(spriteAt("/Canvas/SettingPanel/Board/Music"), "music_on");
    EXPECT_EQ(spriteAt("/Canvas/SettingPanel/Board/Sfx"), "sfx_on");
    // The flags run opposite to the pictures: MusicOn is false while music_on is shown, and true
    // once the music is off, as the restart test checks.
    EXPECT_FALSE(panel().MusicOn);
    EXPECT_FALSE(panel().SfxOn);
    // The sound player's own scene volumes are below 1; the panel must have replaced them.
    for (const char* source : {"BGM", "PlaySound", "PlayLoop", "BtnClick"}) EXPECT_EQ(volumeOf(source), 1.0f) << source;
}

// One switch: the handler to call, the store key it writes, its button with both pictures, and the
// four sound sources split into those it silences and those it must leave alone.
struct SwitchCase {
    const char* handler;
    const char* key;
    const char* button;
    const char* offPicture;
    const char* onPicture;
    std::vector<const char*> silenced;  // sources that go quiet
    std::vector<const char*> untouched;
};

class SwitchPersistence : public SettingPanelTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchPersistence, OffIsStoredAndAppliedInLaterScenesUntilTheStoreIsCleared) {
    const SwitchCase& c = GetParam();
    loadScene("Menu");
    e->runFrames(1);
    // The handler is called by its name, which lets one test body serve both switches.
    w().sendMessage(at("/Canvas/SettingPanel"), Name(c.handler));
    // The default is the opposite of the expected value, so a key that was never written fails
    // here. The check for switching back on uses 0.0 for the same reason.
    EXPECT_EQ(e->store().getFloat(c.key, 1.0f), 0.0f);
    EXPECT_EQ(spriteAt(std::string("/Canvas/SettingPanel/Board/") + c.button), c.offPicture);

    // The round ends in Menu, and the handler calls after the loop act on the panel of that last
    // load.
    for (const char* scene : {"Reception", "SheepFarm", "Menu"}) {
        loadScene(scene);
        e->runFrames(1);
        EXPECT_EQ(spriteAt(std::string("/Canvas/SettingPanel/Board/") + c.button), c.offPicture) << scene;
        for (const char* s : c.silenced) EXPECT_EQ(volumeOf(s), 0.0f) << scene << " " << s;
        for (const char* s : c.untouched) EXPECT_EQ(volumeOf(s), 1.0f) << scene << " " << s;
    }

    // Switching back on stores 1.0 and the sound returns at once.
    w().sendMessage(at("/Canvas/SettingPanel"), Name(c.handler));
    EXPECT_EQ(e->store().getFloat(c.key, 0.0f), 1.0f);
    for (const char* s : c.silenced) EXPECT_EQ(volumeOf(s), 1.0f) << s;
    // Switched off once more so that the store holds 0.0 before it is cleared. Without this the
    // reload would show the on picture whether or not the clearing worked.
    w().sendMessage(at("/Canvas/SettingPanel"), Name(c.handler));

    e->store().deleteAll();
    loadScene("Reception");
    e->runFrames(1);
    EXPECT_EQ(spriteAt(std::string("/Canvas/SettingPanel/Board/") + c.button), c.onPicture);
    for (const char* s : c.silenced) EXPECT_EQ(volumeOf(s), 1.0f) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchPersistence,
    ::testing::Values(SwitchCase{"AdjustMusicVolume", "MUSICVOL", "Music", "music_off", "music_on", {"BGM"},
                                 {"PlaySound", "PlayLoop", "BtnClick"}},
                      SwitchCase{"AdjustSfxVolume", "SFXVOL", "Sfx", "sfx_off", "sfx_on",
                                 {"PlaySound", "PlayLoop", "BtnClick"}, {"BGM"}}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(SettingPanelTest, GotoRestartReloadsTheCurrentSceneFromTheStore) {
    loadScene("Reception");
    e->runFrames(1);
    // A handle to the old panel, which tests false once that object is destroyed. The calls to
    // panel() after the restart find the new one by path.
    Obj before = at("/Canvas/SettingPanel");
    e->store().setFloat("MUSICVOL", 0.0f);  // written behind the panel's back: only a rebuild shows it
    EXPECT_FALSE(panel().MusicOn);

    panel().GotoRestart();
    e->runFrames(2);
    EXPECT_EQ(e->scenes().activeSceneName(), "Reception");
    EXPECT_FALSE(before) << "the old scene's objects must be gone";
    EXPECT_TRUE(panel().MusicOn);
    EXPECT_EQ(spriteAt("/Canvas/SettingPanel/Board/Music"), "music_off");
    EXPECT_EQ(volumeOf("BGM"), 0.0f);
}

TEST_F(SettingPanelTest, HomeAndMenuButtonsLoadTheirScenes) {
    loadScene("Reception");
    e->runFrames(1);
    panel().GotoHome(7);
    // The scene name is read only after a frame has run, so that the requested load can take
    // place.
    e->runFrames(1);
    EXPECT_EQ(e->scenes().activeSceneName(), "Home");
    loadScene("Reception");
    e->runFrames(1);
    panel().GotoMenu(3);
    e->runFrames(1);
    EXPECT_EQ(e->scenes().activeSceneName(), "Menu");
    // Called on the panel of Menu, where the step before ended. It must both load Reception and
    // leave StoryMode at 1 in the store.
    panel().StartStoryMode();
    e->runFrames(1);
    EXPECT_EQ(e->scenes().activeSceneName(), "Reception");
    EXPECT_EQ(e->store().getInt("StoryMode"), 1);
}

}  // namespace
