/*
 * Stands in for audio output by noting starts and stops in a list and counting down each clip's
 * length. update() must be called for sounds to end; a sound that runs out frees its voice without
 * a stop event, and loops last until stopped.
 */
#include "engine/backend.h"

namespace engine {

Voice RecordingAudio::play(AudioClip clip, float volume, bool loop, bool music) {
    (void)music;
    if (!clip || clip.missing()) return -1;
    events.push_back({clip.name(), true, loop, volume});
    const float len = Assets::clip(clip.id).seconds;
    // The first ended voice is reused, so an old number may now name a newer sound.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].playing) {
            voices_[i] = {clip, loop, len, true};
            return static_cast<Voice>(i);
        }
    voices_.push_back({clip, loop, len, true});
    return static_cast<Voice>(voices_.size() - 1);
}

void RecordingAudio::stop(Voice v) {
    // A voice that already ended adds no second stop event.
    if (v < 0 || static_cast<size_t>(v) >= voices_.size() || !voices_[v].playing) return;
    voices_[v].playing = false;
    events.push_back({voices_[v].clip.name(), false, voices_[v].loop, 0});
}

bool RecordingAudio::isPlaying(Voice v) const {
    return v >= 0 && static_cast<size_t>(v) < voices_.size() && voices_[v].playing;
}

void RecordingAudio::setVolume(Voice, float) {}

void RecordingAudio::stopAll() {
    for (size_t i = 0; i < voices_.size(); ++i) stop(static_cast<Voice>(i));
}

void RecordingAudio::update(float seconds) {
    for (auto& v : voices_)
        if (v.playing && !v.loop) {
            v.left -= seconds;
            if (v.left <= 0) v.playing = false;
        }
    if (events.size() > 100000) events.erase(events.begin(), events.begin() + 50000);
}

}  // namespace engine
