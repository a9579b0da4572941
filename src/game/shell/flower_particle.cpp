/*
 * Hides the petal particle systems on awake, then switches them on and plays them each time the
 * PlayFlowerParticle handler is called.
 */
#include "game/shell/flower_particle.h"

#include "engine/engine.h"

namespace game {
using namespace engine;

void FlowerParticle::describe(Describe<FlowerParticle>& d) {
    d.field("FlowerP", &FlowerParticle::FlowerP).handler("PlayFlowerParticle", &FlowerParticle::PlayFlowerParticle);
}

void FlowerParticle::awake() {
    for (auto& p : FlowerP)
        if (ParticleSystem* ps = p.get()) ps->go().setActive(false);
    world().keepAcrossLoads(gameObject());
    // Relies on the tag "Respawn": with this copy counted too, two matches mean another set is
    // already there.
    if (world().findAllWithTag("Respawn").size() >= 2) world().destroy(gameObject());
}

void FlowerParticle::PlayFlowerParticle() {
    for (auto& p : FlowerP)
        if (ParticleSystem* ps = p.get()) {
            ps->go().setActive(true);
            ps->play();
        }
}

}  // namespace game
