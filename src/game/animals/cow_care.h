#pragma once
// The cow stable: building the house and wall, then every cow's four needs (two props, cleaning
// its droppings, a nap in the house) in a shuffled, saved order. One class, two roles: the
// instance on the stable step is the controller; each cow cloned from the template carries its
// own instance as that cow's record (state and views). The sheep pen runs on the same body
// (SheepFarm): its keys and rules are the StableRules that rules() gives, and the few things
// only sheep do are the virtual hooks at the end.

#include <array>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/animals/stable_rules.h"

namespace game {

class CowCare : public engine::Component {
    MEADOW_COMPONENT(CowCare)
public:
    // ---- controller (designer-set) ----
    engine::Obj AnimalParent;               ///< container of the cows; child index = cow number
    engine::Obj PropsParent;                ///< what is dragged is moved under it (drawn on top)
    engine::Obj HandAnim;                   ///< the hint hand
    std::vector<engine::Obj> PanelProps;    ///< props by need id 0..2 (names "0", "1", "2")
    engine::Obj PanelHouse;                 ///< panel of the house piece ("0"), with a CanvasGroup
    engine::Obj PanelWall;                  ///< panel of the wall piece ("1"), with a CanvasGroup
    engine::Obj HousePlace;                 ///< drop place of the house piece; on a record: where a cow sleeps
    engine::Obj DummyHouse;                 ///< the built house; end of the sleep hint
    engine::Obj wallObj;                    ///< the built wall; drop place of the wall piece
    engine::Obj WallShadow;                 ///< outline shown while the wall piece is dragged
    engine::Obj DummyCow;                   ///< the cow asleep in the house
    std::vector<engine::Sprite> popupSpr;       ///< need bubble pictures by need id 0..3
    std::vector<engine::Sprite> LoaderpopupSpr; ///< progress bar icons by need id 0..3

    // ---- record of one cow (designer-set on the template) ----
    engine::Obj Popups;                     ///< the need bubble (Image)
    engine::Obj CowObj;                     ///< the cow picture: Animator, Button (off until done), CanvasGroup
    engine::Obj CowModel;                   ///< drag handle (CanvasGroup), direct child of the cow
    engine::Obj LoaderBG;                   ///< progress bar frame
    engine::Obj LoaderBar;                  ///< its fill; x scale 0.25 per completed need
    std::vector<engine::Obj> Loaderpopups;  ///< the 4 icon slots of the bar
    engine::Obj PoopObj;                    ///< the droppings (Image)
    engine::Obj PoopParticle;               ///< the cleaning effect
    engine::Obj FinalProps;                 ///< shown when the cow is done
    engine::Obj ArrowAnim;                  ///< arrow at a done cow
    std::vector<int> OrderArr{0, 1, 2, 3};  ///< need ids in the order this cow asks for them
    std::vector<std::string> AnimLabels;    ///< animator states of CowObj for props 0 and 1
    int CurrProcessVal = 0;                 ///< needs completed, 0..4

    // ---- drag state of the handling instance ----
    engine::Obj currObj;
    int currId = 0;
    engine::Obj TempParent;
    int TempIndex = 0;
    engine::Vec3 pos{};

    /// The record last examined by a prop drop.
    static engine::Ref<CowCare> instance;
    /// The record of the cow being dragged to bed.
    static engine::Ref<CowCare> CowDragIns;

    void onEnable() override;

    /// Props 0..2: begin-drag (obj = the prop), drag, end-drag.
    void OnBeginDrag(engine::Obj obj);
    void OnDrag();
    void OnEndDrag();
    /// House piece ("0") and wall piece ("1").
    void OnBeginDrag1(engine::Obj Obj);
    void OnDrag1();
    void OnEndDrag1();
    /// A cow's CowModel dragged to bed.
    void OnCowBeginDrag(engine::Obj obj);
    void OnCowEndDrag();
    /// The done cow pressed (Obj = its animal object): restart it and remove all cows.
    void DestroyObj(engine::Obj Obj);
    /// Shows every cow's state (delayed call, 2 s after activation or building).
    void Startgame();
    /// End of a cow's bar step (a = the cow's animal object).
    void OnComplete(engine::Obj a);

    /// The record on a cow's animal object, or nullptr.
    static CowCare* recordOf(engine::Obj animal);
    /// Current need id of this record (OrderArr[CurrProcessVal]); -1 when done.
    int currentNeed() const;

    static void describe(engine::Describe<CowCare>& d);

protected:
    /// Keys and rules of this stable (the controller's decide; records only use the rules).
    virtual StableRules rules() const { return cowStableRules(); }
    /// The record of the animal being dragged to bed (the class's own shared static).
    virtual void setDragged(CowCare* r) { CowDragIns = r; }
    virtual CowCare* dragged() const { return CowDragIns.get(); }
    /// A record shows what it uses for prop 0 or 1 while it does (nothing for cows).
    virtual void showPropItem(int /*prop*/) {}
    virtual void hidePropItems() {}

private:
    static void showBuilt(engine::Obj card);
    void saveCow(int i) const;
    void saveAllCows() const;
    void fillLoaderIcons(CowCare& r) const;
    void showDone(CowCare& r) const;
    void askNeed(CowCare& r);
    void putBack();
    void barStep(engine::Obj handler);
    engine::Routine StopAnim(engine::Obj handler);
    engine::Routine CallPoopClean(engine::Obj handler);
    engine::Routine OverSleep(engine::Obj handler);
    engine::Routine StopAnimPoopAnim();
    std::array<bool, 3> hiddenForDrag_{};  // bubble, bar and arrow of the cow being dragged were shown
};

}  // namespace game
