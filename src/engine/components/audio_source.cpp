/*
 * Controls one tracked voice on the engine's audio device. play stores the voice id, and stop,
 * isPlaying and refresh act on it, with -1 meaning there is none. One-shots start without their id
 * being kept, so later stops and volume changes do not reach them.
 */
#include "engine/components/audio_source.h"

#include "engine/engine.h"

namespace engine {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .handler("Play", &AudioSource::play)
        .handler("Stop", &AudioSource::stop);
}

void AudioSource::play() {
    AudioDevice& a = Engine::current().audio();
    if (voice_ >= 0) a.stop(voice_);
    // Cleared before the clip check, so playing with no clip still ends the old sound and leaves
    // no stale id.
    voice_ = -1;
    if (!clip) return;
    voice_ = a.play(clip, mute ? 0.0f : volume, loop, music);
}

void AudioSource::playOneShot(AudioClip c, float volumeScale) {
    if (!c) return;
    Engine::current().audio().play(c, mute ? 0.0f : volume * volumeScale, false, false);
}

void AudioSource::stop() {
    if (voice_ >= 0) Engine::current().audio().stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && Engine::current().audio().isPlaying(voice_); }

void AudioSource::refresh() {
    // Muting sets the volume to 0 and lets the voice run on, so unmuting continues mid-clip.
    if (voice_ >= 0) Engine::current().audio().setVolume(voice_, mute ? 0.0f : volume);
}

void AudioSource::setVolume(float v) {
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    refresh();
}

void AudioSource::setMute(bool m) {
    mute = m;
    refresh();
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace engine
