#pragma once
// One dug patch of a crop scene and its growing cycle: the seed bubble, three care needs in an
// order drawn once per cycle, growth pictures and bar, insects, ripening, the harvest tray and
// the clearing that starts the next cycle. Every step is saved under the patch's spot id, so a
// patch cloned at scene start resumes where it stood. The scene's rules (keys, numbering) come
// from the concrete class: Seed in the vegetable field, SeedFruit in the orchard.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "game/crops/crop_rules.h"

namespace game {

class CropField;

class CropPatch : public engine::Component {
    MEADOW_COMPONENT(CropPatch)
public:
    // ---- designer-set, on the patch template ----
    engine::Obj Popup;                      ///< the need bubble (Image)
    engine::Obj StatusBar;                  ///< growth bar frame, shown while the bar moves
    engine::Obj Bar;                        ///< the bar fill; its x scale is the fill, 0..1
    engine::Obj Seeds;                      ///< the plant picture; takes input only while ripe
    engine::Obj tray;                       ///< the harvest tray
    engine::Obj VegPart;                    ///< harvest effect
    engine::Obj VegTray;                    ///< the crop picture in the tray
    engine::Obj posTray;                    ///< the tray's home position
    std::vector<engine::Obj> StatusObjs;    ///< need icons in step order (at most 4)
    std::vector<engine::Obj> Animobj;       ///< action animation per need id 0..4
    std::vector<engine::Obj> insects;       ///< insect group per crop id
    std::vector<engine::Obj> Ticks;         ///< tick per step 0..3
    std::vector<engine::Sprite> PopupSpr;       ///< bubble picture per need id 0..4
    std::vector<engine::Sprite> StatusObjsSpr;  ///< icon picture per need id 0..3
    std::vector<engine::Sprite> SeedSprs;       ///< 6 growth pictures per crop: [stage + 6 * crop]
    std::vector<engine::Sprite> trayVegSprs;    ///< tray picture per crop id
    std::vector<int> FruitCnt;                  ///< units added per harvest, per crop id

    // ---- run-time ----
    int PosCheckId = 0;                     ///< spot id (the spot's index)
    int CurId = 0;                          ///< crop id
    int OrderId = 99;                       ///< need id of the bubble; 99 = none yet this cycle
    int popupCount = 0;                     ///< needs fulfilled this cycle, 0..4
    std::vector<int> PopupOrder{0, 1, 2, 3};  ///< need per step
    std::vector<int> tempArr{0, 0, 0, 0};     ///< need per step, as the icons show it
    float BarVal = 0;                       ///< growth bar fill
    bool isSeed = false;                    ///< a matching item was dropped; its animation runs
    int val = 0;                            ///< last growth picture index

    void start() override;

    /// The harvest: input on the ripe plant picture.
    void buyVeg();
    /// Spot id from the store, for a patch rebuilt at scene start.
    void resetId();
    void InitSeed();
    void preSetPopups();
    /// Puts up the current need (or the insects, the ripe plant, the clearing bubble).
    void showPopups();
    /// A matching care item or seed was dropped.
    void NextOrderShow();
    /// The clearing tool was dropped on the clearing bubble.
    void FinalNextOrderShow();
    /// Hides insect group n.
    void insectsoff(int n);
    /// Ripens 2..4 s from now.
    void enableSprite();
    // Named handlers of delayed calls and tween completions.
    void AnimFalse();
    void NextShow();
    void FinalAnimFalse();
    void ChangeSpritee();
    void PositionEnd();
    void DestroyFinalObj();

    /// The scene's rules (built on first use).
    const CropRules& rules() const;
    static void describe(engine::Describe<CropPatch>& d);

protected:
    /// The scene's rules; asked once.
    virtual CropRules makeRules() const = 0;
    /// The scene controller (its static instance).
    virtual CropField* field() const = 0;

private:
    std::string key(const char* name) const;
    void showStage(int index);
    void popBubble(int need);
    void scheduleShowPopups();
    mutable CropRules rules_;
    mutable bool haveRules_ = false;
};

}  // namespace game
