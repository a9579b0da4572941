#pragma once
// The final clean-up of an animal shed: props slide in one after another (duster for webs, the
// rubbish into the bin, foam brush and wiper for the wall, spray for stains, shovel for
// droppings, water for puddles); one progress bar measures each prop. Done once per scene.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace game {

class FinalDustClean : public engine::Component {
    MEADOW_COMPONENT(FinalDustClean)
public:
    engine::Obj HandAnim;                ///< the hint hand
    engine::Obj ParentObj;               ///< dragged things are moved under it
    engine::Obj Loader;                  ///< progress bar frame
    engine::Obj LoaderBar;               ///< its fill; x scale = ScaleVal
    engine::Obj Step3;                   ///< the activity shown when done
    engine::Obj Step4;                   ///< this stage
    std::vector<engine::Obj> PropsArr;   ///< props 0..5 in order of use (named by index)
    std::vector<engine::Obj> posArr;     ///< [0] where a prop rests in use, [1] where props come from
    std::vector<engine::Obj> SpiderArr;  ///< spider webs (CanvasGroup)
    engine::Obj DustObj;                 ///< where the rubbish hint starts
    engine::Obj DustBin;                 ///< the bin; child 0 is its particle effect
    engine::Sprite DustBinOpen;
    engine::Sprite DustBinClosed;
    engine::Obj WallDust;                ///< the dirty wall (CanvasGroup)
    engine::Obj WallDustBubble;          ///< the foam on it (CanvasGroup)
    std::vector<engine::Obj> SparyDust;  ///< stains (CanvasGroup)
    std::vector<engine::Obj> PoopsArr;   ///< droppings
    std::vector<engine::Obj> WaterDust;  ///< puddles (CanvasGroup)
    int TotalDust = 6;                   ///< rubbish pieces to collect
    engine::AudioClip BinClip;           ///< optional: played when something lands in the bin

    engine::Obj CurrObj;
    int currid = 0;
    engine::Vec3 pos{};
    engine::Obj TempParent;
    int TempIndex = 0;
    int DustCount = 0;                   ///< rubbish collected
    float ScaleVal = 0;                  ///< progress of the current prop, 0..1

    void start() override;
    /// Props: begin-drag (obj = the prop), drag, end-drag.
    void OnPropsBeginDrag(engine::Obj obj);
    void OnPropsDrag();
    void OnPropsEndDrag();
    /// Rubbish pieces (named by numbers).
    void OnBeginDrag(engine::Obj obj);
    void Ondrag();
    void OnEndDrag();
    /// Delayed call 1 s after the start: the duster comes.
    void StartCleanSpider();
    /// Delayed call 2 s after the last piece of rubbish.
    void NextProcess();
    /// Waits 1 s, then runs the hint hand from obj1 to obj2 until a drag hides it.
    engine::Routine ShowGuide(engine::Obj obj1, engine::Obj obj2);
    static void describe(engine::Describe<FinalDustClean>& d);

private:
    void bringIn(int k, engine::Obj firstTarget);
    void retire(int k);
    void showBar();
    void emitFromProp(int childIndex);
    bool fadeTargets(const std::vector<engine::Obj>& targets, engine::Obj from, float reach, float gain, float doneAt);
    void workWebs();
    void workFoam();
    void workWiper();
    void workStains();
    void workShovel();
    void workWater();
};

}  // namespace game
