#pragma once
// One hen of the hen yard (a clone of the yard's hen template): four needs in its own shuffled,
// saved order with a random pause before each (grain and water are eaten, the droppings are
// swept, a nap in the hen house), its status icons and progress bar, and at the end the last
// bubble that makes the hen a button to the nest step.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace game {

class Hen : public engine::Component {
    MEADOW_COMPONENT(Hen)
public:
    engine::Obj Popup;                         ///< the need bubble (Image)
    std::vector<engine::Sprite> PopupSpr;      ///< bubble pictures by need id
    engine::Sprite LastPopupSpr;               ///< the bubble of a done hen
    std::vector<engine::Obj> StatusObjs;       ///< 4 icons: icon k shows the k-th need of the order
    std::vector<engine::Sprite> StatusObjsSpr; ///< icon pictures by need id
    engine::Obj LoaderBG;                      ///< progress bar frame
    engine::Obj LoaderBar;                     ///< its fill; x scale 0.25 per served need
    engine::Obj PoopImg;                       ///< the droppings (Image, CanvasGroup); child 0 the cleaning effect
    std::vector<engine::Obj> DrikingObjs;      ///< shown while prop 0..2 is used
    engine::Obj HenObj;                        ///< the hen picture (child 3): Button, Animator, CanvasGroup
    engine::Obj Hand;                          ///< the yard's hint hand
    engine::Obj HouseHit;                      ///< where a hen is dropped for its nap
    engine::Obj FinalEggObj;                   ///< the nest step
    std::vector<int> PopupOrder{0, 1, 2, 3};   ///< need ids in the order this hen asks for them
    int popupCount = 0;                        ///< needs served, 0..4
    int OrderId = 99;                          ///< the need the bubble asks for; 99 = none

    engine::Obj CurObj;
    engine::Vec3 pos{};

    void start() override;
    /// The hen picture (child 3) dragged to its nap.
    void HenBeginDrag(engine::Obj obj);
    void HenOnDrag();
    void HenEndDrag();
    /// The done hen pressed (Obj = the hen): the nest step takes over.
    void ShowEggFinal(engine::Obj Obj);
    /// Starts the hen's requests again, as at its start.
    void ReplyFun();
    void InitHen() { ReplyFun(); }
    /// Serves need n with prop n.
    void PlayAnimObj(int n);
    /// Delayed calls: the next bubble, the droppings, the hen back from its nap.
    void showPopups();
    void CallHenPoopImg();
    void VisibleHen();
    /// End of the bar tween.
    void OnComplete();

    /// The hen's number (its name).
    int number() const;
    /// The hen's child 3, the picture with the animator.
    engine::Obj model() const;
    static void describe(engine::Describe<Hen>& d);

private:
    engine::Routine AnimFalse(int n);
    void prepareOrder();
    void schedulePopups();
    void barStep();
    void startState(const std::string& state);
    void napHint();
};

}  // namespace game
