#pragma once
// The orchard's controller: three fruit trees (apple, cherry, pear). The machine is CropField;
// what is the orchard's own is in CropRules::orchard(LevelName).
#include <string>

#include "game/crops/crop_field.h"

namespace game {

class MainFrtController : public CropField {
    MEADOW_COMPONENT(MainFrtController)
public:
    /// Begins every key of this orchard (the patch template's SeedFruit holds the same string).
    std::string LevelName = "Orchard";

    /// The orchard of the running scene, from its start on.
    static engine::Ref<MainFrtController> instance;
    static void describe(engine::Describe<MainFrtController>& d);

protected:
    CropRules makeRules() const override;
    void becomeInstance() override { instance = this; }
    /// `a` counts the restored spots before it counts insect groups.
    int& restoredSpots() override { return a; }
};

/// The orchard's rules for a level name; an empty name would share the field's "BarVal" keys,
/// so it is replaced by the default one (with a log line).
CropRules orchardRulesFor(const std::string& levelName);

}  // namespace game
