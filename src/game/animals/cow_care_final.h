#pragma once
// The milking step: swat five wandering insects, place the bucket under the cow, milk it, tap the
// bucket and then the product, which goes to the stock and brings one more cow to the stable.
// The first time, it hands over to the shed's final clean-up instead.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class CowCareFinal : public engine::Component {
    MEADOW_COMPONENT(CowCareFinal)
public:
    engine::Obj Insect;         ///< inactive insect template with a switched-off body and a collider
    engine::Obj StartPath;      ///< children: the insects' start points
    engine::Obj MovePath;       ///< children: the wander points
    engine::Obj InsectParent;   ///< container of the live insects
    engine::Obj Parent;         ///< a dragged swatter or bucket is moved under it
    engine::Obj MatObj;         ///< the swatter; child 0 is its hitting point
    engine::Obj MilkObj;        ///< the empty bucket to drag
    engine::Obj MilkObj1;       ///< the bucket under the cow (CanvasGroup, Button)
    engine::Obj CowObj;         ///< the cow (Animator, CanvasGroup, Button)
    engine::Obj MilkLevelObj;   ///< fillable milk picture, fill 0..1
    engine::Obj FinalObj;       ///< flies from the bucket to the product
    engine::Obj Finalproduct;   ///< the product (Button)
    engine::Obj HandAnim;       ///< the hint hand
    engine::Obj ArrowAnim1;     ///< shown once the bucket is placed
    engine::Obj ArrowAnim2;     ///< shown once the milking is done
    engine::Obj Arrow3;         ///< shown at the product
    engine::Obj TopEnd;         ///< where the product flies to
    engine::AudioClip SwatClip;  ///< optional: played as the swatter hits an insect
    engine::Obj Step2;          ///< the stable step
    engine::Obj Step3;          ///< the milking step (this component is on it or inside it)
    engine::Obj Step4;          ///< the final clean-up step

    engine::Obj CurrObj;
    engine::Obj TempParent;
    int TempIndex = 0;
    engine::Vec3 pos{};
    engine::Vec3 DummyPos{};    ///< start position of FinalObj
    engine::Vec3 Finalpos{};    ///< start position of the product

    void onEnable() override;
    /// Begin-drag of the swatter and of the empty bucket.
    void OnBeginDrag(engine::Obj Obj);
    /// Drag and end-drag of the swatter.
    void OnDrag();
    void OnEndDrag();
    /// Drag and end-drag of the empty bucket.
    void OnMilkDrag();
    void OnMilkEndDrag();
    /// The cow tapped: milking over 4 s.
    void CowClickFun();
    /// The full bucket tapped: the milk flies to the product.
    void finalClickFun();
    /// The product tapped (Obj = the product): stock, one more cow, back to the stable.
    void FinishCowCare(engine::Obj Obj);
    /// An insect reached its wander point.
    void OnComplete(engine::Obj insect);
    void Cowstopsnd();
    /// Milk level tween update (the value itself is not used).
    void OnUpdate(float value);
    void OnComplete1();
    void FinalFun();
    void OnComplete2();
    /// Scene wiring: the stable's done cow opens this step (shows Step3, hides Step2).
    void ShowMilking();
    static void describe(engine::Describe<CowCareFinal>& d);

private:
    void putBack();
    engine::Obj randomChild(engine::Obj parent) const;
};

}  // namespace game
