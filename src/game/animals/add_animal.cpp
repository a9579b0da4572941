/*
 * Reads the saved herd count when the component is enabled and clones the template onto the places
 * in order.
 */
#include "game/animals/add_animal.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/animals/stable_rules.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;

void AddAnimal::describe(Describe<AddAnimal>& d) {
    d.field("AnimalClone", &AddAnimal::AnimalClone)
        .field("AnimalParent", &AddAnimal::AnimalParent)
        .field("Animalpos", &AddAnimal::Animalpos);
}

void AddAnimal::onEnable() { fill(AnimalClone, AnimalParent, Animalpos, store().getInt(cowStableRules().count)); }

// The count is inclusive. With 3 places, a count of 1 makes clones 0 and 1, a count of 5 stops
// after clone 2, and a count of -1 makes none.
void AddAnimal::fill(Obj clone, Obj parent, const std::vector<Obj>& places, int count) {
    // A stored count beyond the places would index past them; the places bound the herd.
    for (int i = 0; i <= count && static_cast<size_t>(i) < places.size(); ++i) {
        Obj animal = world().instantiate(clone, parent);
        // Needed because the template itself is kept inactive.
        animal->setActive(true);
        ExtensionMethods::SetScale(animal, 0.72f);
        animal->setPosition(places[static_cast<size_t>(i)]->position());
    }
}

}  // namespace game
