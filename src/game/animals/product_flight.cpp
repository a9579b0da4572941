/*
 * Runs the flights that carry a product picture onto its spot and then into the stock. Each flight
 * stores the start position in a variable of the caller, who hands it back to landed or finish
 * once the named handler of the owner is called.
 */
#include "game/animals/product_flight.h"

#include "engine/game_object.h"
#include "game/shell/extension_methods.h"

namespace game::product_flight {

using EM = ExtensionMethods;
using engine::Obj;
using engine::Vec3;

void bringIn(Obj owner, Obj from, Obj spot, Vec3& fromHome) {
    from->setActive(true);
    // Read before the tween starts, since the flight changes this position.
    fromHome = from->position();
    EM::moveTo(from, from, spot, 0.5f, owner, "FinalFun");
}

void landed(Obj from, Obj product, Vec3 fromHome) {
    product->setActive(true);
    from->setPosition(fromHome);
    from->setActive(false);
}

void sendToStock(Obj owner, Obj product, Obj stockEnd, Vec3& productHome) {
    productHome = product->position();
    EM::scaleTo(product, 0, 0, 0, 1);
    // Both tweens last 1 s, but only this one reports to the owner, so OnComplete2 comes once.
    EM::moveTo(product, product, stockEnd, 1, owner, "OnComplete2");
}

void finish(Obj product, Vec3 productHome, Obj stableStep, Obj productStep) {
    product->setPosition(productHome);
    // Undoes the shrink to 0 from sendToStock.
    EM::SetScale(product, 1);
    product->setActive(false);
    stableStep->setActive(true);
    productStep->setActive(false);
}

}  // namespace game::product_flight
