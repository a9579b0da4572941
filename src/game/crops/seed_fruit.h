#pragma once
// A fruit tree of the orchard. The cycle is CropPatch's; the orchard's keys and numbering are
// CropRules::orchard(LevelName).
#include <string>

#include "game/crops/crop_patch.h"

namespace game {

class SeedFruit : public CropPatch {
    MEADOW_COMPONENT(SeedFruit)
public:
    /// The orchard's level name; the same string as on MainFrtController.
    std::string LevelName = "Orchard";

    static void describe(engine::Describe<SeedFruit>& d);

protected:
    CropRules makeRules() const override;
    CropField* field() const override;
};

}  // namespace game
