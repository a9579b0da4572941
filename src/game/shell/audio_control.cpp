/*
 * Plays sounds by number on a small set of audio sources. Other game code goes through the static
 * calls, which find the current player in instance, set by the latest awake, and pass the request
 * on to its methods. A missing source or clip makes a request silent instead of failing.
 */
#include "game/shell/audio_control.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"

namespace game {
using namespace engine;

Ref<AudioControl> AudioControl::instance;

void AudioControl::describe(Describe<AudioControl>& d) {
    d.field("BGM", &AudioControl::BGM)
        .field("PlaySound", &AudioControl::PlaySound)
        .field("PlayLoop", &AudioControl::PlayLoop)
        .field("BtnClick", &AudioControl::BtnClick)
        .field("SingleClips", &AudioControl::SingleClips)
        .field("LoopClips", &AudioControl::LoopClips)
        .handler("Play", &AudioControl::Play)
        .handler("PlayLoops", &AudioControl::PlayLoops)
        .handler("PlayBtnClick", &AudioControl::PlayBtnClick)
        .handler("StopLoop", &AudioControl::StopLoop)
        .handler("StopAllSounds", &AudioControl::StopAllSounds)
        .handler("BGVolumeControl", &AudioControl::BGVolumeControl)
        .handler("SfxVolumeControl", &AudioControl::SfxVolumeControl);
}

void AudioControl::awake() {
    instance = this;
    // Only a saved value of exactly 0 mutes; a missing key counts as 1, and a value such as 0.5
    // leaves the source's volume as it is.
    if (store().getFloat("MUSICVOL", 1.0f) == 0.0f) BGVolumeControl(0);
    if (store().getFloat("SFXVOL", 1.0f) == 0.0f) SfxVolumeControl(0);
}

void AudioControl::Play(int n) {
    AudioSource* s = PlaySound.get();
    // The range test comes before the lookup: with three clips, 0 to 2 are accepted, while -1 and
    // 3 are ignored.
    if (!s || n < 0 || static_cast<size_t>(n) >= SingleClips.size() || !SingleClips[n]) return;
    s->playOneShot(SingleClips[n]);
}

void AudioControl::PlayLoops(int n) {
    AudioSource* s = PlayLoop.get();
    if (!s || n < 0 || static_cast<size_t>(n) >= LoopClips.size() || !LoopClips[n]) return;
    s->clip = LoopClips[n];
    // Asking again for a loop that is already playing does not call play a second time.
    if (!s->isPlaying()) s->play();
}

void AudioControl::PlayBtnClick() {
    if (AudioSource* s = BtnClick.get()) s->play();
}

void AudioControl::StopLoop() {
    if (AudioSource* s = PlayLoop.get()) s->stop();
}

void AudioControl::StopAllSounds() {}

void AudioControl::BGVolumeControl(float n) {
    if (AudioSource* s = BGM.get()) s->setVolume(n);
}

void AudioControl::SfxVolumeControl(float n) {
    // Holds pointers to the references, and a source that is not set is skipped. BGM is left out
    // because BGVolumeControl handles it.
    for (auto* r : {&PlaySound, &PlayLoop, &BtnClick})
        if (AudioSource* s = r->get()) s->setVolume(n);
}

void AudioControl::click() {
    if (AudioControl* a = instance.get()) a->PlayBtnClick();
}
void AudioControl::playOnce(int n) {
    if (AudioControl* a = instance.get()) a->Play(n);
}
void AudioControl::playLoop(int n) {
    if (AudioControl* a = instance.get()) a->PlayLoops(n);
}
void AudioControl::stopLooping() {
    if (AudioControl* a = instance.get()) a->StopLoop();
}
// The caller supplies the clip itself, so it need not be listed in SingleClips; an empty clip is
// skipped.
void AudioControl::playClip(const AudioClip& clip) {
    if (AudioControl* a = instance.get())
        if (AudioSource* s = a->PlaySound.get(); s && clip) s->playOneShot(clip);
}

}  // namespace game
