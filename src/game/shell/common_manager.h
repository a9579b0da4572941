#pragma once
// Shared utilities of the whole run. The object factory builds lock buttons and other objects
// from a template: a copy placed under a parent, numbered, showing a picture at a given size.
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace game {

class CommonManager : public engine::Component {
    MEADOW_COMPONENT(CommonManager)
  public:
    /// The manager that started last.
    static engine::Ref<CommonManager> instance;

    void start() override;

    /// Copies obj, puts the copy under parentObj at local position pos (the same numbers that
    /// placed it in the world first), scale 1; a per-object record gets myID = itemID and
    /// myGroup = groupID and the copy is named itemID. Activates it and shows spr sized
    /// sprite-world-size * ratio (layout units). Returns the copy.
    static engine::Obj CreateSceneObject(engine::Obj obj, engine::Sprite spr, engine::Vec3 pos,
                                         engine::Obj parentObj, int itemID, float ratio, int groupID);
    static void describe(engine::Describe<CommonManager>&) {}
};

}  // namespace game
