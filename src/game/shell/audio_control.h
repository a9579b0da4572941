#pragma once
// The scene's sound player: music volume, one-shot effects by id, one looping effect at a time,
// and the button click. The one created last is AudioControl::instance.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/audio_source.h"

namespace game {

class AudioControl : public engine::Component {
    MEADOW_COMPONENT(AudioControl)
public:
    engine::Ref<engine::AudioSource> BGM;        ///< music; plays by itself
    engine::Ref<engine::AudioSource> PlaySound;  ///< one-shot effects
    engine::Ref<engine::AudioSource> PlayLoop;   ///< the looping effect
    engine::Ref<engine::AudioSource> BtnClick;   ///< the button click, with its own clip
    std::vector<engine::AudioClip> SingleClips;  ///< one-shots by effect id
    std::vector<engine::AudioClip> LoopClips;    ///< loops by loop id

    static engine::Ref<AudioControl> instance;

    /// Becomes the instance; a music or effects switch that is off silences this player's sources
    /// before they start, in every scene (with or without a settings panel).
    void awake() override;
    /// One-shot effect n, overlapping other one-shots; skipped when source or clip is missing.
    void Play(int n);
    /// Makes loop n the loop source's clip and starts the source unless it is playing.
    void PlayLoops(int n);
    void PlayBtnClick();
    void StopLoop();
    void StopAllSounds();
    /// Music volume 0..1.
    void BGVolumeControl(float n);
    /// Volume 0..1 of the one-shot, loop and click sources.
    void SfxVolumeControl(float n);

    // The current sound player's calls; each does nothing when the scene has no sound player.
    static void click();            ///< PlayBtnClick()
    static void playOnce(int n);    ///< Play(n)
    static void playLoop(int n);    ///< PlayLoops(n)
    static void stopLooping();      ///< StopLoop()
    /// Plays clip once on the one-shot source (at the effects volume); skipped without a player.
    static void playClip(const engine::AudioClip& clip);
    static void describe(engine::Describe<AudioControl>& d);
};

}  // namespace game
