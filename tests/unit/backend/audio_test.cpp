// SdlAudio records what it plays like the recording device, with or without a sound device,
// and its voice ids stay tied to the sound they started.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of a soft tone.
void writeWav(const fs::path& p, float seconds) {
    const uint32_t rate = 22050, n = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(n);
    for (uint32_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(3000 * std::sin(i * 0.06));
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write("RIFF", 4);
    u32(f, 36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, rate);
    u32(f, rate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, n * 2);
    f.write(reinterpret_cast<const char*>(samples.data()), n * 2);
}

fs::path soundRoot() {
    const fs::path root = fs::temp_directory_path() / ("meadow-audio-test-" + std::to_string(::getpid()));
    if (!fs::exists(root)) {
        writeWav(root / "sounds/blip.wav", 0.05f);
        writeWav(root / "sounds/hum.wav", 1.0f);
    }
    return root;
}

// Each case picks the SDL audio driver: "dummy" opens a device that plays into nothing, an
// unknown driver gives no device at all (as on a machine without sound).
struct Driver {
    const char* name;
    bool opens;
};

class SdlAudioTest : public ::testing::TestWithParam<Driver> {
  protected:
    SdlAudioTest() {
        log::init({}, true);
        e = std::make_unique<Engine>(EngineConfig{soundRoot().string(), ":memory:", 1 / 60.f, false});
        ::setenv("SDL_AUDIODRIVER", GetParam().name, 1);
        audio = std::make_unique<SdlAudio>();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<Engine> e;
    std::unique_ptr<SdlAudio> audio;
};

std::string describe(const std::vector<AudioEvent>& events) {
    std::string out;
    for (const AudioEvent& ev : events)
        out += (ev.started ? "start " : "stop ") + ev.clip + (ev.loop ? " loop " : " once ") +
               std::to_string(static_cast<int>(ev.volume * 100)) + "; ";
    return out;
}

TEST_P(SdlAudioTest, RecordsStartsAndStopsLikeTheRecordingDevice) {
    EXPECT_EQ(audio->deviceOpen(), GetParam().opens);
    ASSERT_EQ(audio->recorded(), &audio->events);
    const Voice hum = audio->play(AudioClip::named("hum"), 0.5f, true, true);
    const Voice blip = audio->play(AudioClip::named("blip"), 1.0f, false, false);
    ASSERT_GE(hum, 0);
    ASSERT_GE(blip, 0);
    EXPECT_NE(hum, blip);
    EXPECT_TRUE(audio->isPlaying(hum));
    audio->setVolume(hum, 0.2f);
    audio->stop(hum);
    EXPECT_FALSE(audio->isPlaying(hum));
    audio->stop(hum);  // twice: no second record
    EXPECT_EQ(audio->play(AudioClip::named("no_such_sound"), 1, false, false), -1);
    EXPECT_EQ(describe(audio->events), "start hum loop 50; start blip once 100; stop hum loop 0; ");
}

TEST_P(SdlAudioTest, StaleVoiceDoesNotStopANewerSound) {
    const Voice first = audio->play(AudioClip::named("hum"), 1, true, false);
    audio->stop(first);
    // The channel is free again; the next sound may take it.
    const Voice second = audio->play(AudioClip::named("hum"), 1, true, false);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio->isPlaying(first));
    audio->stop(first);
    audio->setVolume(first, 0);
    EXPECT_TRUE(audio->isPlaying(second));
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(second));
    EXPECT_EQ(describe(audio->events),
              "start hum loop 100; stop hum loop 0; start hum loop 100; stop hum loop 0; ");
}

TEST_P(SdlAudioTest, MusicStreamsAndASecondPieceAtOnceStillPlays) {
    const Voice first = audio->play(AudioClip::named("hum"), 0.5f, true, true);
    ASSERT_GE(first, 0);
    // On a device the first piece takes the mixer's music stream instead of a decoded chunk.
    EXPECT_EQ(Mix_PlayingMusic() != 0, audio->deviceOpen());
    const Voice second = audio->play(AudioClip::named("hum"), 0.3f, true, true);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    audio->setVolume(second, 0.1f);
    audio->stop(first);
    EXPECT_FALSE(audio->isPlaying(first));
    EXPECT_TRUE(audio->isPlaying(second));
    // The stream is free again; a stale id of its previous piece leaves the new one alone.
    const Voice third = audio->play(AudioClip::named("hum"), 1, false, true);
    ASSERT_GE(third, 0);
    EXPECT_NE(third, first);
    audio->stop(first);
    audio->setVolume(first, 0);
    EXPECT_TRUE(audio->isPlaying(third));
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(second));
    EXPECT_FALSE(audio->isPlaying(third));
    EXPECT_EQ(describe(audio->events),
              "start hum loop 50; start hum loop 30; stop hum loop 0; start hum once 100; "
              "stop hum once 0; stop hum loop 0; ");
}

TEST_P(SdlAudioTest, ShortSoundEndsByItself) {
    // Both ways, a sound that played out is no longer playing: on a device by the mixer's clock,
    // when recording only by the engine's game time.
    e->setAudio(std::move(audio));
    AudioDevice& a = e->audio();
    const Voice v = a.play(AudioClip::named("blip"), 1, false, false);
    ASSERT_GE(v, 0);
    for (int i = 0; i < 200 && a.isPlaying(v); ++i) {
        e->runFrames(1);
        SDL_Delay(5);
    }
    EXPECT_FALSE(a.isPlaying(v));
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlAudioTest,
                         ::testing::Values(Driver{"dummy", true}, Driver{"no_such_driver", false}),
                         [](const auto& info) { return info.param.opens ? "WithDevice" : "WithoutDevice"; });

}  // namespace
