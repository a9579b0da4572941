/*
 * Drives a settings button with a sliding panel and passes sound requests on to the audio manager.
 * The timed steps run through invoke: start schedules the lookup of the manager, and
 * SettingsControl schedules the end of each slide. The sound methods share the audioMngr reference
 * that the lookup fills, check it on every call and so can be called at any time. The two switches
 * take their pictures from what the manager returns, so this class keeps no on or off state of its
 * own for them.
 */
#include "game/shell/settings_manager.h"

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;

// The strings given to invoke below are the handler names registered here, so renaming
// GetAudioManager, HideMask or EnableSettingsBtn means changing both places.
void SettingsManager::describe(Describe<SettingsManager>& d) {
    d.field("settingsBtn", &SettingsManager::settingsBtn)
        .field("btnsMask", &SettingsManager::btnsMask)
        .field("btns", &SettingsManager::btns)
        .field("bgmBtn", &SettingsManager::bgmBtn)
        .field("soundBtn", &SettingsManager::soundBtn)
        .field("btnSprs", &SettingsManager::btnSprs)
        .state("rotSpeed", &SettingsManager::rotSpeed)
        .state("isSettingsOpen", &SettingsManager::isSettingsOpen)
        .state("isRotating", &SettingsManager::isRotating)
        .state("audioMngr", &SettingsManager::audioMngr)
        .state("flowerPart", &SettingsManager::flowerPart)
        .handler("GetAudioManager", &SettingsManager::GetAudioManager)
        .handler("SettingsControl", &SettingsManager::SettingsControl)
        .handler("EnableSettingsBtn", &SettingsManager::EnableSettingsBtn)
        .handler("HideMask", &SettingsManager::HideMask)
        .handler("BGMControl", &SettingsManager::BGMControl)
        .handler("SoundControl", &SettingsManager::SoundControl)
        .handler("ChangeBGM", &SettingsManager::ChangeBGM)
        .handler("PlayParticleSnd", &SettingsManager::PlayParticleSnd)
        .handler("PlayAtOnce", &SettingsManager::PlayAtOnce)
        .handler("PlayAtOnce1", &SettingsManager::PlayAtOnce1)
        .handler("BtnClickSnd", &SettingsManager::BtnClickSnd)
        .handler("RevealSnd", &SettingsManager::RevealSnd)
        .handler("DropSnd", &SettingsManager::DropSnd)
        .handler("FireSnd", &SettingsManager::FireSnd)
        .handler("LevelFinishSnd", &SettingsManager::LevelFinishSnd)
        .handler("SettingBtnClickSnd", &SettingsManager::SettingBtnClickSnd)
        .handler("StopFire", &SettingsManager::StopFire)
        .handler("StopSounds", &SettingsManager::StopSounds);
}

void SettingsManager::start() {
    if (GameObject* m = btnsMask.get()) m->setActive(false);
    invoke(Name("GetAudioManager"), 0.3f);
}

void SettingsManager::update() {
    if (!isRotating) return;
    // The step is per frame, not per second: at 60 frames a second a 0.8 s slide is about 48
    // frames, or 48 * 5 = 240 degrees.
    if (GameObject* b = settingsBtn.get()) b->setLocalRotation(b->localRotation() + rotSpeed);
}

void SettingsManager::GetAudioManager() {
    if (Obj player = world().findWithTag(Name("Player"))) {
        audioMngr = player->getComponent<AudioManager>();
        // Both controls are called once with 0 so that the switch pictures match the manager's
        // state from the start. If the tagged object has no AudioManager, they return without
        // touching the pictures.
        BGMControl(0);
        SoundControl(0);
    }
    if (Obj petals = world().find("FlowerParticle")) flowerPart = petals->getComponent<FlowerParticle>();
}

void SettingsManager::SettingsControl() {
    // The button stays locked until EnableSettingsBtn runs. Otherwise a press 0.3 s into closing
    // would open the panel again, and the HideMask still pending from the close would take the
    // mask away 0.5 s later.
    if (GameObject* b = settingsBtn.get())
        if (auto* btn = b->getComponent<Button>()) btn->interactable = false;
    isRotating = true;
    if (!isSettingsOpen) {
        btnsMask->setActive(true);
        ExtensionMethods::Play(btns, "SettingsAnimIn", true);
        rotSpeed = -5;
    } else {
        ExtensionMethods::Play(btns, "SettingsAnimOut", true);
        // The mask stays up until the panel has slid out; opening shows it at once instead.
        invoke(Name("HideMask"), 0.8f);
        rotSpeed = 5;
    }
    // Flipped when the slide begins, not when it ends, so during a closing slide it is already
    // false while the mask is still shown.
    isSettingsOpen = !isSettingsOpen;
    invoke(Name("EnableSettingsBtn"), 0.8f);
    SettingBtnClickSnd();
}

void SettingsManager::EnableSettingsBtn() {
    if (GameObject* b = settingsBtn.get())
        if (auto* btn = b->getComponent<Button>()) btn->interactable = true;
    isRotating = false;
}

void SettingsManager::HideMask() {
    if (GameObject* m = btnsMask.get()) m->setActive(false);
}

void SettingsManager::setSwitchPicture(Obj sw, size_t index) {
    GameObject* g = sw.get();
    // A missing picture leaves the switch showing its old one.
    if (!g || index >= btnSprs.size()) return;
    if (auto* img = g->getComponent<Image>()) img->sprite = btnSprs[index];
}

void SettingsManager::BGMControl(int n) {
    AudioManager* a = audioMngr.get();
    if (!a) return;
    // The manager's answer picks the picture: true gives 0 (music on), false gives 1 (music off).
    // SoundControl does the same with 2 and 3.
    setSwitchPicture(bgmBtn, a->BGMControl(n) ? 0 : 1);
}

void SettingsManager::SoundControl(int n) {
    AudioManager* a = audioMngr.get();
    if (!a) return;
    setSwitchPicture(soundBtn, a->SoundControl(n) ? 2 : 3);
}

void SettingsManager::ChangeBGM(int n) {
    if (AudioManager* a = audioMngr.get()) a->ChangeBGM(n);
}
void SettingsManager::PlayParticleSnd(int n) {
    if (AudioManager* a = audioMngr.get()) a->PlayParticle1Snd(n);
}
void SettingsManager::PlayAtOnce(int n) {
    if (AudioManager* a = audioMngr.get()) a->PlayAtOnce(n);
}
void SettingsManager::PlayAtOnce1(int n) {
    if (AudioManager* a = audioMngr.get()) a->PlayAtOnce1(n);
}

// Takes a pointer to a member of AudioManager, so one method serves every single-sound handler.
// The source is looked up on the current manager at each call, and an empty one is skipped.
void SettingsManager::startSource(AudioManager::Source AudioManager::*src) {
    AudioManager* a = audioMngr.get();
    if (!a) return;
    if (AudioSource* s = (a->*src).get()) s->play();
}

void SettingsManager::BtnClickSnd() {
    startSource(&AudioManager::btnClickSrc);
}
void SettingsManager::RevealSnd() {
    startSource(&AudioManager::revealSrc);
}
void SettingsManager::DropSnd() {
    startSource(&AudioManager::dropSrc);
}
void SettingsManager::FireSnd() {
    startSource(&AudioManager::fireSrc);
}
void SettingsManager::SettingBtnClickSnd() {
    startSource(&AudioManager::settingClickSrc);
}

void SettingsManager::LevelFinishSnd() {
    // Without a manager the petals are skipped as well, although they do not depend on it; with
    // one, they play even if the finish sound has no source.
    if (!audioMngr.get()) return;
    startSource(&AudioManager::levelFinishSrc);
    if (FlowerParticle* f = flowerPart.get()) f->PlayFlowerParticle();
}

void SettingsManager::StopFire() {
    if (AudioManager* a = audioMngr.get())
        if (AudioSource* s = a->fireSrc.get()) s->stop();
}

void SettingsManager::StopSounds() {
    if (AudioManager* a = audioMngr.get()) a->StopSounds();
}

}  // namespace game
