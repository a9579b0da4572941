#pragma once
// A button that clicks audibly: its click handlers run first, then the button click sound.
#include "engine/components/ui.h"

namespace game {

class ButtonNew : public engine::Button {
    MEADOW_COMPONENT(ButtonNew)
public:
    static void describe(engine::Describe<ButtonNew>& d) { d.base<engine::Button>(); }

protected:
    void onClicked() override;
};

}  // namespace game
