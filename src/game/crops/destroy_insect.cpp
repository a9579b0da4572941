/*
 * Destroys whatever object starts colliding with this one; a null handle in the event is ignored.
 */
#include "game/crops/destroy_insect.h"

#include "engine/engine.h"

namespace game {
using namespace engine;

void DestroyInsect::describe(Describe<DestroyInsect>& d) {
    d.handler("OnCollisionEnter2D", &DestroyInsect::OnCollisionEnter2D);
}

void DestroyInsect::OnCollisionEnter2D(Obj other) {
    if (other) world().destroy(other);
}

}  // namespace game
