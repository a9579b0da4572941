#pragma once
// Removes whatever collides with its object (the floor under the swatted insects).
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class DestroyInsect : public engine::Component {
    MEADOW_COMPONENT(DestroyInsect)
public:
    /// Collision begin (other = the colliding object): destroys it.
    void OnCollisionEnter2D(engine::Obj other);
    static void describe(engine::Describe<DestroyInsect>& d);
};

}  // namespace game
