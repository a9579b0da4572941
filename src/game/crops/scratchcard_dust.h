#pragma once
// The last step of the farm clean-up, on the scraping tool: rubbing it over the ground erases
// the dirt layer's mask; at three quarters erased the stage is finished, saved and its
// completion raised.
#include "engine/component.h"
#include "engine/components/erase_mask.h"
#include "engine/handle.h"

namespace game {

class ScratchcardDust : public engine::Component {
    MEADOW_COMPONENT(ScratchcardDust)
public:
    engine::Ref<engine::EraseMask> Dustobjs;  ///< the mask whose erased share is read
    engine::Obj ScartchCard;                  ///< the mask's surface object
    engine::Obj Loader;                       ///< progress bar frame
    engine::Obj Bar;                          ///< its fill
    engine::Obj Dust;                         ///< the dirt layer group
    engine::Obj Handanim;                     ///< the hint hand
    /// Raised when the scraping is finished: the click bindings of this object run (scene wiring).
    engine::Obj onComplete;

    float prograssval = 0;                    ///< bar fill

    /// Drag and end-drag of the tool (the tool is this component's object).
    void onDragTool();
    void EndDrag();
    static void describe(engine::Describe<ScratchcardDust>& d);
};

}  // namespace game
