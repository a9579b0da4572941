#pragma once
// The sheep pen: the cow stable's body (CowCare) for sheep. The differences are its keys and
// rules (sheepPenRules, under the LevelNames prefix), its own static for the sheep being dragged
// to bed, and objItem: what a sheep shows while it eats or drinks. AddSheep fills the pen.
#include <string>
#include <vector>

#include "game/animals/cow_care.h"

namespace game {

class SheepFarm : public CowCare {
    MEADOW_COMPONENT(SheepFarm)
public:
    std::string LevelNames;              ///< prefix of the sheep keys (the same on every SheepFarm, AddSheep, SheepFinal)
    std::vector<engine::Obj> objItem;    ///< on a record, by prop id: shown while the sheep uses prop 0 or 1

    /// The record of the sheep being dragged to bed.
    static engine::Ref<SheepFarm> SheepDragIns;

    static void describe(engine::Describe<SheepFarm>& d);

protected:
    StableRules rules() const override { return sheepPenRules(LevelNames); }
    void setDragged(CowCare* r) override { SheepDragIns = dynamic_cast<SheepFarm*>(r); }
    CowCare* dragged() const override { return SheepDragIns.get(); }
    void showPropItem(int prop) override;
    void hidePropItems() override;
};

/// Fills the pen with 1 + L "SheepCount" sheep, whenever it becomes active (list it before the
/// pen's SheepFarm) and on Buttonclick().
class AddSheep : public engine::Component {
    MEADOW_COMPONENT(AddSheep)
public:
    engine::Obj SheepClone;               ///< the inactive sheep template (with a SheepFarm record)
    engine::Obj AnimalParent;             ///< the pen's container
    std::vector<engine::Obj> Animalpos;   ///< entry i: where sheep i stands (at least 3)
    std::string LevelNames;               ///< the sheep keys' prefix

    void onEnable() override { Buttonclick(); }
    void Buttonclick();
    static void describe(engine::Describe<AddSheep>& d);
};

}  // namespace game
