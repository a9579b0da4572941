/*
 * Spawns short-lived particles at the object's position and moves them once per update in game
 * time. Continuous play and one-off bursts both go through emit(), which draws the random values
 * and respects maxParticles; update() then ages, moves and drops particles in the same vector.
 * Play and stop only flip a flag for the continuous rate, so a burst works without play(), and
 * live particles finish their life after stop().
 */
#include "engine/components/particles.h"

#include <algorithm>
#include <random>

#include "engine/engine.h"

namespace engine {
namespace {
// Visual randomness has its own generator, so particles never change the game's draws.
std::mt19937& visualRng() {
    static std::mt19937 r(12345);
    return r;
}
float rnd(float a, float b) { return std::uniform_real_distribution<float>(a, b)(visualRng()); }
}  // namespace

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
    d.field("sprite", &ParticleSystem::sprite)
        .field("color", &ParticleSystem::color)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeJitter", &ParticleSystem::lifetimeJitter)
        .field("speed", &ParticleSystem::speed)
        .field("spread", &ParticleSystem::spread)
        .field("direction", &ParticleSystem::direction)
        .field("gravity", &ParticleSystem::gravity)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("rate", &ParticleSystem::rate)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("spin", &ParticleSystem::spin)
        .handler("Play", &ParticleSystem::play)
        .handler("Stop", &ParticleSystem::stop)
        .handler("Emit", &ParticleSystem::emit);
}

void ParticleSystem::awake() {
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::emit(int count) {
    const Vec3 origin = go().position();
    // The cap counts live particles, so a burst is cut short silently: with 195 alive and
    // maxParticles 200, emit(20) adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.pos = origin.xy();
        // spread is the full width of the cone: direction 90 and spread 40 give 70 to 110 degrees.
        const float ang = (direction + rnd(-spread * 0.5f, spread * 0.5f)) * kPi / 180.0f;
        const float sp = speed * rnd(0.5f, 1.0f);
        p.vel = {std::cos(ang) * sp, std::sin(ang) * sp};
        p.life = std::max(0.05f, lifetime * (1.0f + rnd(-lifetimeJitter, lifetimeJitter)));
        p.size = rnd(0.8f, 1.2f);
        p.spin = spin ? rnd(-180.0f, 180.0f) : 0.0f;
        p.rot = rnd(0.0f, 360.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::play() { playing_ = true; }
void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::update() {
    const float dt = Engine::current().time().deltaTime;
    if (playing_ && rate > 0) {
        // The fraction is kept between frames, or low rates would never emit: rate 30 at dt 0.02
        // adds 0.6, so the first frame emits 0 and the second reaches 1.2, emits 1 and keeps 0.2.
        carry_ += rate * dt;
        const int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        emit(n);
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap, so removal is cheap but order is not kept. i stays
            // put because the moved particle has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.vel.y += gravity * dt;
        p.pos = p.pos + p.vel * dt;
        p.rot += p.spin * dt;
        ++i;
    }
}

}  // namespace engine
