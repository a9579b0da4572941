#pragma once
// Lines up the active children of its object in a row (or a column) around the object's centre,
// in child order, each spaced by its own rect size plus `spacing`. For rows whose buttons are
// created at run time (the dress-up's part buttons). Inactive children take no place.
#include "engine/component.h"

namespace game {

class RowLayout : public engine::Behaviour {
    MEADOW_COMPONENT(RowLayout)
  public:
    float spacing = 20;     ///< gap between neighbours, parent units (reference pixels)
    bool vertical = false;  ///< a column from top to bottom instead of a row from left to right

    void update() override;
    /// Places the children now.
    void arrange();
    static void describe(engine::Describe<RowLayout>& d);
};

/// Shows or hides a target object (a popup's close button); plays the button click.
class ObjectSwitch : public engine::Component {
    MEADOW_COMPONENT(ObjectSwitch)
  public:
    engine::Obj Target;
    void Show();
    void Hide();
    static void describe(engine::Describe<ObjectSwitch>& d);
};

}  // namespace game
