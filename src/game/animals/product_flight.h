#pragma once
// The end of an animal chain, shared by the milking and the grooming steps: the product picture
// flies onto its spot, the child taps it, it shrinks into the stock basket, and everything goes
// back in place for the next animal. The steps' own arrows, sounds and keys stay with them.
#include "engine/handle.h"
#include "engine/math.h"

namespace game::product_flight {

/// `from` flies onto `spot` in 0.5 s (its home kept in fromHome); then "FinalFun" of owner.
void bringIn(engine::Obj owner, engine::Obj from, engine::Obj spot, engine::Vec3& fromHome);
/// The flown picture goes home and hides; the product shows on its spot.
void landed(engine::Obj from, engine::Obj product, engine::Vec3 fromHome);
/// The tapped product shrinks on its way to stockEnd in 1 s (its home kept in productHome);
/// then "OnComplete2" of owner.
void sendToStock(engine::Obj owner, engine::Obj product, engine::Obj stockEnd, engine::Vec3& productHome);
/// The product back home, whole and hidden; the stable step shows again instead of the product's.
void finish(engine::Obj product, engine::Vec3 productHome, engine::Obj stableStep, engine::Obj productStep);

}  // namespace game::product_flight
