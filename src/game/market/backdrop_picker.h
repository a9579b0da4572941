#pragma once
// The dress-up's stage: tapping one of the backdrop pictures puts it behind the model; the
// choice is saved ("DressBackdrop", the picture's index) and shown again on the next visit.
#include <vector>

#include "engine/component.h"

namespace game {

class BackdropPicker : public engine::Component {
    MEADOW_COMPONENT(BackdropPicker)
  public:
    engine::Obj Backdrop;              ///< the big picture behind the model
    std::vector<engine::Obj> Choices;  ///< the backdrop buttons; choice i is saved as i

    void start() override;
    /// Shows the picture of choice obj behind the model and saves it.
    void Choose(engine::Obj obj);
    static void describe(engine::Describe<BackdropPicker>& d);

  private:
    void show(size_t i);
};

}  // namespace game
