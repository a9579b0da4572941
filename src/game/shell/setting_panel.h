#pragma once
// The settings panel: music and effects switches (stored as 0.0 or 1.0), home, menu, restart and
// story mode. MusicOn and SfxOn are true while the sound is OFF (volume exactly 0.0).
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"

namespace game {

class SettingPanel : public engine::Component {
    MEADOW_COMPONENT(SettingPanel)
public:
    engine::Obj MusicObj;
    engine::Obj SfxObj;
    std::vector<engine::Sprite> MusicBtns;  ///< music on, music off, effects on, effects off
    float MusicVolume = 1;
    float SfxVolume = 1;
    bool MusicOn = false;  ///< true while the music is silent
    bool SfxOn = false;    ///< true while the effects are silent
    engine::Obj MusicSlider;
    engine::Obj SfxSlider;

    void start() override;
    void CheckSliderStatus();
    void AdjustMusicVolume();
    void AdjustSfxVolume();
    void StartStoryMode();
    void gotothisScene(std::string str);
    void GotoHome(int n);
    void GotoMenu(int n);
    void GotoRestart();
    static void describe(engine::Describe<SettingPanel>& d);

private:
    void showPicture(engine::Obj button, size_t index);
};

}  // namespace game
