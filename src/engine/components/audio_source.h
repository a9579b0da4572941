#pragma once
// AudioSource: a clip with volume, mute and loop; play from the start, play once overlapping,
// stop, is playing. Plays through the engine's audio device.
#include "engine/assets.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
    MEADOW_COMPONENT(AudioSource)
public:
    AudioClip clip;
    float volume = 1;   ///< 0..1
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;  ///< streamed music channel

    /// Plays `clip` from the start (stops what this source played before).
    void play();
    /// Plays c once without stopping other one-shots of this source.
    void playOneShot(AudioClip c, float volumeScale = 1);
    void stop();
    bool isPlaying() const;
    /// Applies volume and mute to what is playing (call after changing them).
    void refresh();
    void setVolume(float v);
    void setMute(bool m);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(Describe<AudioSource>& d);

private:
    int voice_ = -1;  // the device's voice of play(); one-shots are fire and forget
};

}  // namespace engine
