#pragma once
// Particle systems simulated in game time: emit N, play (continuous rate), stop, is playing.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class ParticleSystem : public Behaviour {
    MEADOW_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vec2 pos;   ///< world units
        Vec2 vel;   ///< world units per second
        float age = 0, life = 1, size = 1, spin = 0, rot = 0;
    };
    ParticleSystem() { role_ = Role::Particles; }
    Sprite sprite;
    Color color{1, 1, 1, 1};
    float lifetime = 1.0f;       ///< seconds
    float lifetimeJitter = 0.3f; ///< +- fraction
    float speed = 3.0f;          ///< world units per second
    float spread = 360.0f;       ///< degrees around `direction`
    float direction = 90.0f;     ///< degrees, 90 = up
    float gravity = -6.0f;       ///< world units per second squared (negative falls)
    float startSize = 0.5f;      ///< world units
    float endSize = 0.1f;
    float fadeOut = 0.5f;        ///< last fraction of life over which alpha goes to 0
    float rate = 0;              ///< particles per second while playing
    int maxParticles = 200;
    bool playOnAwake = false;
    bool spin = true;

    void emit(int count);
    void play();
    void stop();
    /// True while playing or while particles are alive.
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void awake() override;
    void update() override;
    static void describe(Describe<ParticleSystem>& d);

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float carry_ = 0;
};

}  // namespace engine
