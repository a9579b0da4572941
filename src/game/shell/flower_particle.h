#pragma once
// Flower petals for celebrations. The first set of the run is kept across scene loads; copies
// that later scenes bring remove themselves.
#include <vector>

#include "engine/component.h"
#include "engine/components/particles.h"

namespace game {

class FlowerParticle : public engine::Component {
    MEADOW_COMPONENT(FlowerParticle)
public:
    std::vector<engine::Ref<engine::ParticleSystem>> FlowerP;

    void awake() override;
    void PlayFlowerParticle();
    static void describe(engine::Describe<FlowerParticle>& d);
};

}  // namespace game
