/*
 * Supplies the sheep versions of the hooks that the CowCare body calls, and fills the pen from the
 * stored sheep count. The count is read anew at each fill, so a sheep earned in the grooming step
 * appears the next time AddSheep is enabled.
 */
#include "game/animals/sheep_farm.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/animals/add_animal.h"

namespace game {
using namespace engine;

Ref<SheepFarm> SheepFarm::SheepDragIns;

void SheepFarm::describe(Describe<SheepFarm>& d) {
    d.base<CowCare>().field("LevelNames", &SheepFarm::LevelNames).field("objItem", &SheepFarm::objItem);
}

void SheepFarm::showPropItem(int prop) {
    // A prop id without an entry in objItem shows nothing.
    if (prop >= 0 && static_cast<size_t>(prop) < objItem.size()) objItem[static_cast<size_t>(prop)]->setActive(true);
}

void SheepFarm::hidePropItems() {
    for (Obj o : objItem) o->setActive(false);
}

void AddSheep::describe(Describe<AddSheep>& d) {
    d.field("SheepClone", &AddSheep::SheepClone)
        .field("AnimalParent", &AddSheep::AnimalParent)
        .field("Animalpos", &AddSheep::Animalpos)
        .field("LevelNames", &AddSheep::LevelNames)
        .handler("Buttonclick", &AddSheep::Buttonclick);
}

void AddSheep::Buttonclick() {
    // The prefix is part of the key, so LevelNames must equal the one SheepFinal counts under.
    AddAnimal::fill(SheepClone, AnimalParent, Animalpos, store().getInt(sheepPenRules(LevelNames).count));
}

}  // namespace game
