/*
 * Keeps two volumes in the progress store and carries each change to a button picture and the
 * audio control. CheckSliderStatus reads the stored values into the fields, and start runs it
 * first because the two Adjust methods decide by those fields before they write them back. Home,
 * menu and restart go straight to the scene loader, while story mode goes through gotothisScene
 * and the camera's switcher.
 */
#include "game/shell/setting_panel.h"

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"
#include "game/shell/switch_scene_old.h"

namespace game {
using namespace engine;

void SettingPanel::describe(Describe<SettingPanel>& d) {
    d.field("MusicObj", &SettingPanel::MusicObj)
        .field("SfxObj", &SettingPanel::SfxObj)
        .field("MusicBtns", &SettingPanel::MusicBtns)
        .field("MusicSlider", &SettingPanel::MusicSlider)
        .field("SfxSlider", &SettingPanel::SfxSlider)
        .state("MusicVolume", &SettingPanel::MusicVolume)
        .state("SfxVolume", &SettingPanel::SfxVolume)
        .state("MusicOn", &SettingPanel::MusicOn)
        .state("SfxOn", &SettingPanel::SfxOn)
        .handler("CheckSliderStatus", &SettingPanel::CheckSliderStatus)
        .handler("AdjustMusicVolume", &SettingPanel::AdjustMusicVolume)
        .handler("AdjustSfxVolume", &SettingPanel::AdjustSfxVolume)
        .handler("StartStoryMode", &SettingPanel::StartStoryMode)
        .handler("gotothisScene", &SettingPanel::gotothisScene)
        .handler("GotoHome", &SettingPanel::GotoHome)
        .handler("GotoMenu", &SettingPanel::GotoMenu)
        .handler("GotoRestart", &SettingPanel::GotoRestart);
}

void SettingPanel::start() { CheckSliderStatus(); }

void SettingPanel::showPicture(Obj button, size_t index) {
    GameObject* g = button.get();
    // An index past the end leaves the button as it is: with only two pictures set, the effects
    // button, which uses 2 and 3, does not change.
    if (!g || index >= MusicBtns.size()) return;
    if (auto* img = g->getComponent<Image>()) img->sprite = MusicBtns[index];
}

void SettingPanel::CheckSliderStatus() {
    // With nothing stored, both volumes start at 1.0. Only exactly 0.0 counts as silent: a stored
    // 0.5 gives MusicOn false and picture 0, and the next press takes it to 0.0.
    MusicVolume = store().getFloat("MUSICVOL", 1.0f);
    SfxVolume = store().getFloat("SFXVOL", 1.0f);
    MusicOn = MusicVolume == 0.0f;
    showPicture(MusicObj, MusicOn ? 1 : 0);
    SfxOn = SfxVolume == 0.0f;
    showPicture(SfxObj, SfxOn ? 3 : 2);
    if (AudioControl* a = AudioControl::instance.get()) {
        a->BGVolumeControl(MusicVolume);
        a->SfxVolumeControl(SfxVolume);
    }
}

// The old flag picks the branch, so presses alternate between 1.0 and 0.0. The value is stored
// even when there is no AudioControl; CheckSliderStatus can then apply it later.
void SettingPanel::AdjustMusicVolume() {
    if (MusicOn) {
        showPicture(MusicObj, 0);
        MusicOn = false;
        MusicVolume = 1.0f;
    } else {
        showPicture(MusicObj, 1);
        MusicVolume = 0.0f;
        MusicOn = true;
    }
    store().setFloat("MUSICVOL", MusicVolume);
    if (AudioControl* a = AudioControl::instance.get()) a->BGVolumeControl(MusicVolume);
}

void SettingPanel::AdjustSfxVolume() {
    if (SfxOn) {
        showPicture(SfxObj, 2);
        SfxOn = false;
        SfxVolume = 1.0f;
    } else {
        showPicture(SfxObj, 3);
        SfxVolume = 0.0f;
        SfxOn = true;
    }
    store().setFloat("SFXVOL", SfxVolume);
    if (AudioControl* a = AudioControl::instance.get()) a->SfxVolumeControl(SfxVolume);
}

void SettingPanel::StartStoryMode() {
    // Stored before the load is requested, so the flag is already set when the new scene starts.
    store().setInt("StoryMode", 1);
    gotothisScene("Reception");
}

void SettingPanel::gotothisScene(std::string str) {
    Obj cam = world().find("Main Camera");
    SwitchSceneOld* sw = cam ? cam->getComponent<SwitchSceneOld>() : nullptr;
    if (!sw) {
        log::warn("no SwitchSceneOld on \"Main Camera\"; loading {} directly", str);
        scenes().load(str);
        return;
    }
    sw->LoadLevel(str);
}

void SettingPanel::GotoHome(int) { scenes().load("Home"); }
void SettingPanel::GotoMenu(int) { scenes().load("Menu"); }
void SettingPanel::GotoRestart() { scenes().load(scenes().activeSceneName()); }

}  // namespace game
