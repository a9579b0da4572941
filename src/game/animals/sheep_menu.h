#pragma once
// The sheep scene's entry: the wallet, the back button, and the choice between the pen's first
// clean-up (until it was once finished) and the sheep part (pen, shed clean-up, grooming).
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class SheepMenu : public engine::Component {
    MEADOW_COMPONENT(SheepMenu)
public:
    engine::Obj Cleaning;      ///< the clean-up stage
    engine::Obj SheepGameobj;  ///< the sheep part of the scene

    void start() override;
    /// Back to the menu.
    void BackBtn();
    /// Scene wiring: the finished clean-up opens the sheep part.
    void ShowSheepPart();
    static void describe(engine::Describe<SheepMenu>& d);
};

}  // namespace game
