#pragma once
// The template sound manager: music tracks and named effect sources. It is kept across scene
// loads; a copy that a later scene brings (a second object tagged "Player") removes itself.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/audio_source.h"

namespace game {

class AudioManager : public engine::Component {
    MEADOW_COMPONENT(AudioManager)
  public:
    using Source = engine::Ref<engine::AudioSource>;
    Source bgmSrc, btnClickSrc, settingClickSrc, revealSrc, dropSrc, fireSrc, levelFinishSrc, particleSrc1,
        particleSrc2, specialSrc1, specialSrc2;
    std::vector<engine::AudioClip> BGMClips;
    std::vector<engine::AudioClip> clips;
    std::vector<engine::AudioClip> particleClips;
    int curBGMId = 0;
    bool isBGMPlaying = true;
    bool isSoundPlaying = true;

    void awake() override;
    void start() override;
    /// Switches the music to track n unless it is the one playing.
    void ChangeBGM(int n);
    void PlayBtnClickSnd(int n);
    void PlayAtOnce(int n);
    void PlayAtOnce1(int n);
    void PlayParticle1Snd(int n);
    void PlayParticle2Snd(int n);
    void StopSounds();
    /// n != 0 flips the music; the music source is muted while it is off. Returns music on.
    bool BGMControl(int n);
    /// n != 0 flips the effects; every effect source follows. Returns effects on.
    bool SoundControl(int n);
    static void describe(engine::Describe<AudioManager>& d);
};

}  // namespace game
