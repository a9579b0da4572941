#pragma once
// The vegetable field's controller: four crops (carrot, tomato, pumpkin, corn) on a row of spots.
// The machine is CropField; what is the field's own is in CropRules::vegetableField().
#include "game/crops/crop_field.h"

namespace game {

class MainVegController : public CropField {
    MEADOW_COMPONENT(MainVegController)
public:
    int ValCheck = 0;  ///< spots restored at scene start; all of them hide the dig button

    /// The field of the running scene, from its start on.
    static engine::Ref<MainVegController> instance;
    static void describe(engine::Describe<MainVegController>& d);

protected:
    CropRules makeRules() const override { return CropRules::vegetableField(); }
    void becomeInstance() override { instance = this; }
    int& restoredSpots() override { return ValCheck; }
};

}  // namespace game
