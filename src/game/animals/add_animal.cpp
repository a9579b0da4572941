#include "game/animals/add_animal.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;

void AddAnimal::describe(Describe<AddAnimal>& d) {
    d.field("AnimalClone", &AddAnimal::AnimalClone)
        .field("AnimalParent", &AddAnimal::AnimalParent)
        .field("Animalpos", &AddAnimal::Animalpos);
}

void AddAnimal::onEnable() {
    const int n = store().getInt("CowCount");
    // A stored count beyond the places would index past them; the places bound the herd.
    for (int i = 0; i <= n && static_cast<size_t>(i) < Animalpos.size(); ++i) {
        Obj clone = world().instantiate(AnimalClone, AnimalParent);
        clone->setActive(true);
        ExtensionMethods::SetScale(clone, 0.72f);
        clone->setPosition(Animalpos[static_cast<size_t>(i)]->position());
    }
}

}  // namespace game
