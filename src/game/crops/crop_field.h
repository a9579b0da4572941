#pragma once
// The controller of a crop scene: a row of spots that the dig button turns into patches, the item
// panel whose seeds and tools are dragged onto the patches' bubbles, and the spray that is
// called in when a patch has insects. Each patch runs its own cycle (CropPatch); the rules in
// which the vegetable field and the orchard differ come from the concrete class
// (MainVegController, MainFrtController).
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/crops/crop_rules.h"

namespace game {

class CropPatch;

class CropField : public engine::Component {
    MEADOW_COMPONENT(CropField)
public:
    // ---- designer-set ----
    engine::Obj SandTool;                   ///< template of the digging-tool animation
    engine::Obj VegSand;                    ///< template of a patch (carries the patch class)
    engine::Obj Runobj;                     ///< drag image that follows the finger
    engine::Obj Panel;                      ///< the item panel
    engine::Obj Spray;                      ///< the spray; its name must be "Spray"
    engine::Obj traypos;                    ///< where harvest trays fly to
    engine::Obj HoleObj;                    ///< the dig button
    engine::Obj Arrow;                      ///< tutorial arrow at the dig button
    std::vector<engine::Obj> postionpoints; ///< the spots, in order
    std::vector<engine::Obj> PanelObj;      ///< the panel items: seeds first, then the tools
    std::vector<engine::Obj> Movepos;       ///< [0] where the spray appears, [1] where it flies to

    // ---- run-time (not saved) ----
    std::vector<int> isStart;               ///< per spot: 1 = dug
    engine::Obj CurObj;                     ///< what is being dragged
    int CurId = 0;                          ///< item id being dragged
    int InsectsId = 0;                      ///< infestations waiting for the spray
    int ResetId = 0;                        ///< harvests since the scene started
    bool isSprayMovable = false;            ///< the spray was called in and not yet put away
    int a = 0;                              ///< insect groups removed at the patch examined
    std::vector<int> StoreFruitCnt;         ///< units harvested per crop

    void awake() override;
    void start() override;

    /// The dig button.
    void PathAdder();
    /// Digs spot n.
    void AddSand(int n);
    /// Panel items: begin-drag (obj = the item), drag, end-drag.
    void BeginDrag(engine::Obj obj);
    void onDrag();
    void EndDrag();
    /// The spray: begin-drag (obj = the spray), drag, end-drag.
    void SprayBeginDrag(engine::Obj obj);
    void SprayOnDrag();
    void SprayEndDrag();
    void BackBtn();
    /// Hides the panel, the drag image and every patch's bubble (also the spray's arrival).
    void PanelOff();
    /// After a harvest: shows the panel and puts every patch's bubble up again.
    void PanelOn();
    /// Calls the spray in, unless it is already there.
    void SprayEnable();
    /// Adds a harvest of crop n to its total and fills the crop's stock.
    void storepurchese(int n);

    /// The patch on spot i, or nullptr.
    CropPatch* patchAt(size_t i) const;
    const CropRules& rules() const;
    static void describe(engine::Describe<CropField>& d);

protected:
    /// The scene's rules; asked once.
    virtual CropRules makeRules() const = 0;
    /// Makes this controller the scene's static instance.
    virtual void becomeInstance() = 0;
    /// The counter of the spots restored at scene start.
    virtual int& restoredSpots() = 0;

private:
    engine::Obj plantAt(size_t i, engine::Obj tpl);
    engine::Routine removeTool(engine::Obj tool);
    mutable CropRules rules_;
    mutable bool haveRules_ = false;
};

}  // namespace game
