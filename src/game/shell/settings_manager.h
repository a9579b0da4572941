#pragma once
// The template settings button: a round button that spins while its small panel of switches
// slides in or out (0.8 s, input off meanwhile), and the music and effects switches of the
// template sound manager. Every call that plays or mutes does nothing until a sound manager
// (the object tagged "Player") was found, 0.3 s after the scene starts.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "game/shell/audio_manager.h"
#include "game/shell/flower_particle.h"

namespace game {

class SettingsManager : public engine::Behaviour {
    MEADOW_COMPONENT(SettingsManager)
  public:
    engine::Obj settingsBtn;  ///< the round button (with a Button)
    engine::Obj btnsMask;     ///< shown while the panel is open or moving
    engine::Obj btns;         ///< the panel, animator states "SettingsAnimIn" / "SettingsAnimOut"
    engine::Obj bgmBtn;
    engine::Obj soundBtn;
    std::vector<engine::Sprite> btnSprs;  ///< music on, music off, effects on, effects off
    float rotSpeed = 0;                   ///< degrees per frame
    bool isSettingsOpen = false;
    bool isRotating = false;
    engine::Ref<AudioManager> audioMngr;
    engine::Ref<FlowerParticle> flowerPart;

    void start() override;
    void update() override;
    void GetAudioManager();
    void SettingsControl();
    void EnableSettingsBtn();
    void HideMask();
    void BGMControl(int n);
    void SoundControl(int n);
    void ChangeBGM(int n);
    void PlayParticleSnd(int n);
    void PlayAtOnce(int n);
    void PlayAtOnce1(int n);
    void BtnClickSnd();
    void RevealSnd();
    void DropSnd();
    void FireSnd();
    void LevelFinishSnd();
    void SettingBtnClickSnd();
    void StopFire();
    void StopSounds();
    static void describe(engine::Describe<SettingsManager>& d);

  private:
    void startSource(AudioManager::Source AudioManager::*src);
    void setSwitchPicture(engine::Obj sw, size_t index);
};

}  // namespace game
