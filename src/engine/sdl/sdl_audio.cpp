#include "engine/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#define MEADOW_QUIET_ALSA 1
#endif

#include "engine/log.h"

#ifdef MEADOW_QUIET_ALSA
extern "C" {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
static void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}
#endif

namespace engine {
namespace {

// On a machine without a sound card the ALSA library prints a screen of configuration errors to
// stderr while SDL probes it; our own log line says the same in one line. The library is the
// one SDL loads later (same process), so its error handler is silenced while the device opens.
class QuietAlsa {
public:
    QuietAlsa() {
#ifdef MEADOW_QUIET_ALSA
        lib_ = dlopen("libasound.so.2", RTLD_LAZY);
        if (lib_) set_ = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&ignoreAlsaError);
#endif
    }
    ~QuietAlsa() {
#ifdef MEADOW_QUIET_ALSA
        if (set_) set_(nullptr);  // the library's own handler again, for later real errors
        if (lib_) dlclose(lib_);
#endif
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
#ifdef MEADOW_QUIET_ALSA
    void* lib_ = nullptr;
    int (*set_)(AlsaErrorHandler) = nullptr;
#endif
};

// A voice id is the channel (or, when recording only, the recorder's voice) in the low 16 bits
// and that channel's play count above them, so an id kept after its sound ended never matches
// the channel's next sound.
constexpr int kChannelBits = 16;
constexpr uint32_t kChannelMask = (1u << kChannelBits) - 1;
constexpr uint32_t kGenerationMask = 0x7FFF;
// The music stream's voices carry this in place of a channel.
constexpr uint32_t kStreamSlot = kChannelMask;

int toMixVolume(float v) {
    return static_cast<int>(clamp01(v) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudio::SdlAudio(int effectChannels, int musicChannels) {
    music_ = std::clamp(musicChannels, 0, 50);
    const int total = std::clamp(music_ + std::max(effectChannels, 1), 1, 250);
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info("no sound device ({}): the game goes on without sound", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::info("no sound device ({}): the game goes on without sound", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(total)));
    music_ = std::min(music_, static_cast<int>(channels_.size()) - 1);
    Mix_ReserveChannels(music_);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    freeStream();
    freeChunks();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::freeStream() {
    Mix_HaltMusic();
    if (streaming_) Mix_FreeMusic(streaming_);
    streaming_ = nullptr;
}

void SdlAudio::freeChunks() {
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
}

Mix_Chunk* SdlAudio::chunk(AudioClip clip) {
    if (Assets::root() != catalogueRoot_) {
        // Clip ids belong to one catalogue.
        freeStream();
        freeChunks();
        catalogueRoot_ = Assets::root();
    }
    if (auto it = chunks_.find(clip.id); it != chunks_.end()) return it->second;
    const ClipAsset& a = Assets::clip(clip.id);
    Mix_Chunk* c = Mix_LoadWAV(a.path.c_str());
    if (!c) log::warn("sound '{}' cannot be loaded ({}): it stays silent", a.name, Mix_GetError());
    chunks_[clip.id] = c;
    return c;
}

bool SdlAudio::isStream(Voice v) const {
    return v >= 0 && (static_cast<uint32_t>(v) & kChannelMask) == kStreamSlot &&
           stream_.generation == static_cast<uint32_t>(v) >> kChannelBits;
}

Voice SdlAudio::playStream(const AudioClip& clip, float volume, bool loop) {
    if (Mix_PlayingMusic()) return -1;
    if (Assets::root() != catalogueRoot_) {
        freeChunks();
        catalogueRoot_ = Assets::root();
    }
    freeStream();
    const ClipAsset& a = Assets::clip(clip.id);
    streaming_ = Mix_LoadMUS(a.path.c_str());
    if (!streaming_) return -1;
    Mix_VolumeMusic(toMixVolume(volume));
    if (Mix_PlayMusic(streaming_, loop ? -1 : 1) < 0) {
        freeStream();
        return -1;
    }
    stream_.generation = (stream_.generation + 1) & kGenerationMask;
    if (stream_.generation == 0) stream_.generation = 1;
    stream_.clip = clip.name();
    stream_.loop = loop;
    events.push_back({clip.name(), true, loop, volume});
    return static_cast<Voice>((stream_.generation << kChannelBits) | kStreamSlot);
}

int SdlAudio::channelOf(Voice v) const {
    if (v < 0) return -1;
    const uint32_t ch = static_cast<uint32_t>(v) & kChannelMask;
    if (ch >= channels_.size()) return -1;
    const uint32_t gen = static_cast<uint32_t>(v) >> kChannelBits;
    return channels_[ch].generation == gen ? static_cast<int>(ch) : -1;
}

Voice SdlAudio::newVoice(int ch, const AudioClip& clip, bool loop) {
    if (static_cast<size_t>(ch) >= channels_.size()) channels_.resize(static_cast<size_t>(ch) + 1);
    Channel& state = channels_[static_cast<size_t>(ch)];
    state.generation = (state.generation + 1) & kGenerationMask;
    if (state.generation == 0) state.generation = 1;
    state.clip = clip.name();
    state.loop = loop;
    return static_cast<Voice>((state.generation << kChannelBits) | static_cast<uint32_t>(ch));
}

Voice SdlAudio::play(AudioClip clip, float volume, bool loop, bool music) {
    if (!open_) {
        const Voice v = RecordingAudio::play(clip, volume, loop, music);
        return v < 0 || static_cast<uint32_t>(v) > kChannelMask ? -1 : newVoice(v, clip, loop);
    }
    if (!clip || clip.missing()) return -1;
    if (music)
        if (const Voice v = playStream(clip, volume, loop); v >= 0) return v;
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    // Music sits on the reserved channels, effects on the rest; a busy set gives no voice.
    const int from = music ? 0 : music_;
    const int to = music ? music_ : static_cast<int>(channels_.size());
    int ch = -1;
    for (int i = from; i < to && ch < 0; ++i)
        if (!Mix_Playing(i)) ch = i;
    if (ch < 0) return -1;
    Mix_Volume(ch, toMixVolume(volume));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        log::warn("sound '{}' cannot play: {}", clip.name(), Mix_GetError());
        return -1;
    }
    events.push_back({clip.name(), true, loop, volume});
    return newVoice(ch, clip, loop);
}

void SdlAudio::stop(Voice v) {
    if (open_ && isStream(v)) {
        if (!Mix_PlayingMusic()) return;
        Mix_HaltMusic();
        events.push_back({stream_.clip, false, stream_.loop, 0});
        return;
    }
    const int ch = channelOf(v);
    if (!open_) return RecordingAudio::stop(ch);
    if (ch < 0 || !Mix_Playing(ch)) return;
    Mix_HaltChannel(ch);
    const Channel& state = channels_[static_cast<size_t>(ch)];
    events.push_back({state.clip, false, state.loop, 0});
}

bool SdlAudio::isPlaying(Voice v) const {
    if (open_ && isStream(v)) return Mix_PlayingMusic() != 0;
    const int ch = channelOf(v);
    if (!open_) return RecordingAudio::isPlaying(ch);
    return ch >= 0 && Mix_Playing(ch);
}

void SdlAudio::setVolume(Voice v, float volume) {
    if (open_ && isStream(v)) {
        Mix_VolumeMusic(toMixVolume(volume));
        return;
    }
    const int ch = channelOf(v);
    if (!open_) return RecordingAudio::setVolume(ch, volume);
    if (ch >= 0) Mix_Volume(ch, toMixVolume(volume));
}

void SdlAudio::stopAll() {
    // Through stop(), so both modes record each stop once (the recorder's own stopAll would
    // call stop() with its raw indices).
    if (open_) stop(static_cast<Voice>((stream_.generation << kChannelBits) | kStreamSlot));
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        const Voice v =
            static_cast<Voice>((channels_[ch].generation << kChannelBits) | static_cast<uint32_t>(ch));
        stop(v);
    }
}

}  // namespace engine
