/*
 * Builds scene objects from a template with a static factory that needs no started manager, and
 * keeps a reference to the latest one.
 */
#include "game/shell/common_manager.h"

#include <string>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "game/shell/obj_manager.h"

namespace game {
using namespace engine;

Ref<CommonManager> CommonManager::instance;

void CommonManager::start() {
    instance = this;
}

Obj CommonManager::CreateSceneObject(Obj obj, Sprite spr, Vec3 pos, Obj parentObj, int itemID, float ratio,
                                     int groupID) {
    Obj copy = world().instantiate(obj);
    GameObject& g = *copy;
    g.setPosition(pos);
    g.setLocalRotation(0);
    g.setParent(parentObj, true);
    // Set again after the reparenting, so that pos now counts from the parent.
    g.setLocalPosition(pos);
    g.setLocalScale({1, 1, 1});
    if (auto* rec = g.getComponent<ObjManager>()) {
        rec->myID = itemID;
        rec->myGroup = groupID;
        g.setName(std::to_string(itemID));
    }
    g.setActive(true);
    if (auto* img = g.getComponent<Image>()) {
        img->sprite = spr;
        const Vec2 units = spr.sizeUnits();
        // A sprite of 2 by 1 units at ratio 100 becomes 200 by 100.
        g.setSize({units.x * ratio, units.y * ratio});
    }
    return copy;
}

}  // namespace game
