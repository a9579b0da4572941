#pragma once
// Fills the stable with 1 + "CowCount" cows cloned from the template, each at its place. It
// runs on activation, before the stable controller restores the cows (list it first).
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class AddAnimal : public engine::Component {
    MEADOW_COMPONENT(AddAnimal)
public:
    engine::Obj AnimalClone;               ///< the inactive cow template (with a CowCare record)
    engine::Obj AnimalParent;              ///< container of the cows
    std::vector<engine::Obj> Animalpos;    ///< entry i: where cow i stands (at least 3)

    void onEnable() override;
    static void describe(engine::Describe<AddAnimal>& d);

    /// Puts count + 1 clones of `clone` under `parent`, clone i at places[i] (as many as there
    /// are places), each active and at scale 0.72. Shared with the sheep pen's AddSheep.
    static void fill(engine::Obj clone, engine::Obj parent, const std::vector<engine::Obj>& places, int count);
};

}  // namespace game
