/*
 * Exposes an object's references, ids and price as scene fields and records where the object stood
 * when it started.
 */
#include "game/shell/obj_manager.h"

#include "engine/game_object.h"

namespace game {
using namespace engine;

void ObjManager::describe(Describe<ObjManager>& d) {
    d.field("obj", &ObjManager::obj)
        .field("btn", &ObjManager::btn)
        .field("myImg", &ObjManager::myImg)
        .field("myAC", &ObjManager::myAC)
        .field("myParticle", &ObjManager::myParticle)
        .field("myID", &ObjManager::myID)
        .field("myGroup", &ObjManager::myGroup)
        .field("rewardPrice", &ObjManager::rewardPrice)
        .field("isDragable", &ObjManager::isDragable)
        .field("myParts", &ObjManager::myParts)
        .state("myStartPos", &ObjManager::myStartPos);
}

// Read once, so a move made before start becomes the recorded position and later moves leave it
// unchanged.
void ObjManager::start() { myStartPos = go().localPosition(); }

}  // namespace game
