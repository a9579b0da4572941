#pragma once
// A sound of an object: played when a finger presses the object (or one of its children; also
// while its input is switched off, when the touch went to nothing else), and when a watched
// object comes into view (an animal's need bubble: the cow moos as it asks).
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class TouchSound : public engine::Behaviour {
    MEADOW_COMPONENT(TouchSound)
public:
    engine::AudioClip Clip;  ///< played once at the effects volume
    engine::Obj WhenShown;   ///< optional: also played each time this object becomes active

    void update() override;
    void onDisable() override;
    static void describe(engine::Describe<TouchSound>& d);

private:
    bool touchedNow() const;
    bool wasShown_ = false;
};

}  // namespace game
