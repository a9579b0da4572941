#pragma once
// The orchard scene's entry: the coins, then the farm clean-up until it was finished once
// ("CleanProcess"), the orchard after that.
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class Manager : public engine::Component {
    MEADOW_COMPONENT(Manager)
public:
    engine::Obj Cleaning;    ///< the clean-up stage
    engine::Obj FruitPlant;  ///< the orchard stage

    void start() override;
    /// Shows the stage that "CleanProcess" asks for; also bound to the clean-up's end, so a
    /// clean-up finished during the visit opens the orchard at once.
    void ShowStage();
    static void describe(engine::Describe<Manager>& d);
};

}  // namespace game
