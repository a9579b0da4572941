#include "game/animals/stable_rules.h"

namespace game {

const StableRules& cowStableRules() {
    static const StableRules cow{
        .built = "SetHouse",
        .house = "House",
        .wall = "Wall",
        .enable = "CowEnable",
        .process = "CowCurrProcess",
        .orderHead = "Order",
        .orderTail = "val_",
        .count = "CowCount",
    };
    return cow;
}

StableRules sheepPenRules(const std::string& prefix) {
    return StableRules{
        .built = "SetsheepHouse",
        .house = prefix + "House",
        .wall = prefix + "Wall",
        .enable = prefix + "SheepEnable",
        .process = prefix + "SheepCurrProcess",
        .orderHead = prefix + "SheepOrder",
        .orderTail = "Sheepval_0",
        .count = prefix + "SheepCount",
        // The pen shows no hand for the needs, none towards the hut after the fence, and the
        // feed and water give no click on a sheep.
        .needHints = false,
        .hintHouseAfterWall = false,
        .clickOnPropReach = false,
    };
}

}  // namespace game
