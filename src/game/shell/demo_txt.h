#pragma once
// The start-up wipe: when its object is created it deletes every saved entry. Never put it in a
// scene a child reaches; it erases the whole farm on every load of its scene.
#include "engine/component.h"

namespace game {

class DemoTxt : public engine::Component {
    MEADOW_COMPONENT(DemoTxt)
public:
    void awake() override;
    static void describe(engine::Describe<DemoTxt>&) {}
};

}  // namespace game
