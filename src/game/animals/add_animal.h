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
};

}  // namespace game
