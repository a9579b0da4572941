#pragma once
// A patch of the vegetable field. The cycle is CropPatch's; the field's keys and numbering are
// CropRules::vegetableField().
#include "game/crops/crop_patch.h"

namespace game {

class Seed : public CropPatch {
    MEADOW_COMPONENT(Seed)
public:
    static void describe(engine::Describe<Seed>& d) { d.base<CropPatch>(); }

protected:
    CropRules makeRules() const override { return CropRules::vegetableField(); }
    CropField* field() const override;
};

}  // namespace game
