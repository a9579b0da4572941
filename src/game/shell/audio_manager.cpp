/*
 * Plays music and effect sounds through wired audio sources, picking each clip by its index in one
 * of three lists. Requests with a bad index or a missing source fall through silently, so callers
 * need no checks. Music goes through ChangeBGM, which remembers the current track, while the
 * effect methods share two helpers and keep no record. The two switches work by muting, so sources
 * can still be started while they are off.
 */
#include "game/shell/audio_manager.h"

#include "engine/engine.h"
#include "engine/world.h"

namespace game {
using namespace engine;

namespace {

// Turns an index into a clip, or null when n is negative, past the end or names an empty slot. The
// pointer leads into the list itself, so use it before the list changes.
const AudioClip* clipAt(const std::vector<AudioClip>& list, int n) {
    if (n < 0 || static_cast<size_t>(n) >= list.size() || !list[static_cast<size_t>(n)]) return nullptr;
    return &list[static_cast<size_t>(n)];
}

// Hands the clip over for a single play at volume 1 and leaves the source's own clip field as it
// was.
void oneShot(const AudioManager::Source& src, const std::vector<AudioClip>& list, int n) {
    AudioSource* s = src.get();
    const AudioClip* c = clipAt(list, n);
    if (s && c) s->playOneShot(*c, 1.0f);
}

// Unlike oneShot, this replaces the source's clip, which therefore has to be set before play().
void playClip(const AudioManager::Source& src, const std::vector<AudioClip>& list, int n) {
    AudioSource* s = src.get();
    const AudioClip* c = clipAt(list, n);
    if (!s || !c) return;
    s->clip = *c;
    s->play();
}

}  // namespace

void AudioManager::describe(Describe<AudioManager>& d) {
    d.field("bgmSrc", &AudioManager::bgmSrc)
        .field("btnClickSrc", &AudioManager::btnClickSrc)
        .field("settingClickSrc", &AudioManager::settingClickSrc)
        .field("revealSrc", &AudioManager::revealSrc)
        .field("dropSrc", &AudioManager::dropSrc)
        .field("fireSrc", &AudioManager::fireSrc)
        .field("levelFinishSrc", &AudioManager::levelFinishSrc)
        .field("particleSrc1", &AudioManager::particleSrc1)
        .field("particleSrc2", &AudioManager::particleSrc2)
        .field("specialSrc1", &AudioManager::specialSrc1)
        .field("specialSrc2", &AudioManager::specialSrc2)
        .field("BGMClips", &AudioManager::BGMClips)
        .field("clips", &AudioManager::clips)
        .field("particleClips", &AudioManager::particleClips)
        .field("curBGMId", &AudioManager::curBGMId)
        .state("isBGMPlaying", &AudioManager::isBGMPlaying)
        .state("isSoundPlaying", &AudioManager::isSoundPlaying)
        .handler("ChangeBGM", &AudioManager::ChangeBGM)
        .handler("PlayBtnClickSnd", &AudioManager::PlayBtnClickSnd)
        .handler("PlayAtOnce", &AudioManager::PlayAtOnce)
        .handler("PlayAtOnce1", &AudioManager::PlayAtOnce1)
        .handler("PlayParticle1Snd", &AudioManager::PlayParticle1Snd)
        .handler("PlayParticle2Snd", &AudioManager::PlayParticle2Snd)
        .handler("StopSounds", &AudioManager::StopSounds)
        .handler("BGMControl", &AudioManager::BGMControl)
        .handler("SoundControl", &AudioManager::SoundControl);
}

void AudioManager::awake() {
    world().keepAcrossLoads(gameObject());
    // The count is two or more once an earlier tagged object has survived a load, and then the
    // newcomer goes.
    if (world().findAllWithTag("Player").size() >= 2) world().destroy(gameObject());
}

void AudioManager::start() {
    isBGMPlaying = isSoundPlaying = true;
}

void AudioManager::ChangeBGM(int n) {
    if (n == curBGMId) return;
    AudioSource* s = bgmSrc.get();
    const AudioClip* c = clipAt(BGMClips, n);
    if (!s || !c) return;
    s->clip = *c;
    s->play();
    // Recorded only after the track has started, so a request that failed can be repeated.
    curBGMId = n;
}

void AudioManager::PlayBtnClickSnd(int n) {
    oneShot(btnClickSrc, clips, n);
}
void AudioManager::PlayAtOnce(int n) {
    oneShot(specialSrc1, clips, n);
}
void AudioManager::PlayAtOnce1(int n) {
    oneShot(specialSrc2, clips, n);
}
void AudioManager::PlayParticle1Snd(int n) {
    playClip(particleSrc1, particleClips, n);
}
void AudioManager::PlayParticle2Snd(int n) {
    playClip(particleSrc2, particleClips, n);
}

// Only the click source stops; music and the other effects go on.
void AudioManager::StopSounds() {
    if (AudioSource* s = btnClickSrc.get()) s->stop();
}

bool AudioManager::BGMControl(int n) {
    // Zero just reapplies and reports the state. With music on, 1 mutes and returns false, and a
    // following 0 returns false again.
    if (n != 0) isBGMPlaying = !isBGMPlaying;
    if (AudioSource* s = bgmSrc.get()) s->setMute(!isBGMPlaying);
    return isBGMPlaying;
}

bool AudioManager::SoundControl(int n) {
    if (n != 0) isSoundPlaying = !isSoundPlaying;
    // A new effect source has to be added here, or the switch won't reach it. The music source is
    // left out on purpose of BGMControl.
    for (Source* src : {&btnClickSrc, &settingClickSrc, &dropSrc, &revealSrc, &fireSrc, &levelFinishSrc,
                        &particleSrc1, &particleSrc2, &specialSrc1, &specialSrc2})
        if (AudioSource* s = src->get()) s->setMute(!isSoundPlaying);
    return isSoundPlaying;
}

}  // namespace game
