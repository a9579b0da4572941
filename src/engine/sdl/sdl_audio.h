#pragma once
// Sound through SDL_mixer. Effects are decoded once and play as chunks, each on a channel of its
// own, so each source has its own volume. Music is streamed from its file through the mixer's one
// music stream (minutes of music are never decoded whole); a second piece of music playing at the
// same time falls back to a chunk on a channel reserved for music. It records starts and stops like
// RecordingAudio (and is one: without a sound device, as on CI, it records only and plays nothing).
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"

namespace engine {

class SdlAudio : public RecordingAudio {
  public:
    /// Opens the default sound device with `effectChannels` channels for effects and
    /// `musicChannels` reserved for music (at most 250 in all); logs one line and records only
    /// when no device opens.
    explicit SdlAudio(int effectChannels = 32, int musicChannels = 4);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Volume 0..1; loop plays until stopped; music uses the reserved channels.
    Voice play(AudioClip clip, float volume, bool loop, bool music) override;
    /// Stops the voice; a voice whose channel has since started another sound is left alone.
    void stop(Voice v) override;
    bool isPlaying(Voice v) const override;
    /// Volume 0..1.
    void setVolume(Voice v, float volume) override;
    void stopAll() override;
    /// True when sound reaches a device; false when only recording.
    bool deviceOpen() const { return open_; }

  private:
    struct Channel {
        uint32_t generation = 0;
        std::string clip;
        bool loop = false;
    };
    Mix_Chunk* chunk(AudioClip clip);
    // Starts clip on the music stream; -1 when the stream is busy or the file does not open.
    Voice playStream(const AudioClip& clip, float volume, bool loop);
    bool isStream(Voice v) const;
    void freeStream();
    // Starts a new generation on channel ch for clip and returns its voice id.
    Voice newVoice(int ch, const AudioClip& clip, bool loop);
    // The channel of a current voice, or -1 for an unknown or stale voice id.
    int channelOf(Voice v) const;
    void freeChunks();

    bool open_ = false;
    int music_ = 0;
    std::vector<Channel> channels_;
    std::unordered_map<int32_t, Mix_Chunk*> chunks_;
    Channel stream_;                 // the voice on the music stream
    Mix_Music* streaming_ = nullptr;  // what the music stream plays (or played last)
    std::string catalogueRoot_;
};

}  // namespace engine
