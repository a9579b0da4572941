#pragma once
// The grooming step of the sheep scene: the shower, then the dryer (and the jump), then the
// clipper, each held against the sheep until its time is up; the shorn sheep is tapped for its
// wool and the wool tapped into the stock, which brings one more sheep to the pen. The first
// time, it hands over to the shed's final clean-up instead.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/particles.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class SheepFinal : public engine::Component {
    MEADOW_COMPONENT(SheepFinal)
public:
    engine::Obj sheep;                                  ///< the sheep: Image, Animator (off unless a tool works), Button
    std::vector<engine::Obj> ObjItem;                   ///< the tools by id: 0 shower, 1 dryer, 2 clipper (CanvasGroup each)
    std::vector<engine::Obj> Waterhit;                  ///< each tool's working point
    std::vector<engine::Ref<engine::ParticleSystem>> Part;  ///< each tool's effect, shown while it is dragged
    std::vector<engine::Sprite> SheepSpr;               ///< 0 bathed, 1 dried, 6 shorn, 7 tapped, 8 at the start
    /// Loop sound of each tool while it is dragged (the shower's water, the dryer's air, the clipper's buzz).
    std::vector<int> LoopIds{3, 4, 4};
    engine::Obj HandAnim;                               ///< the hint hand
    engine::Obj PropsParent;                            ///< a dragged tool is moved under it
    engine::Obj FinalObj;                               ///< flies from the sheep to the product
    engine::Obj Finalproduct;                           ///< the product (Button)
    engine::Obj TopEnd;                                 ///< where the product flies to
    engine::Obj Arrow;                                  ///< at the shorn sheep
    engine::Obj Arrow1;                                 ///< at the product
    engine::Obj Step2;                                  ///< the pen step
    engine::Obj Step3;                                  ///< this step (the component is on it or inside it)
    engine::Obj Step4;                                  ///< the shed's final clean-up
    std::string LevelNames;                             ///< the sheep keys' prefix (the pen's)

    engine::Obj currObj;
    int currId = 0;
    engine::Obj TempParent;
    int TempIndex = 0;
    engine::Vec3 pos{};
    int cnt = 0;                                        ///< the tool now offered
    engine::Vec3 DummyPos{};
    engine::Vec3 Finalpos{};

    void onEnable() override;
    /// The tools: begin-drag (Obj = the tool), drag, end-drag.
    void BeginDrag(engine::Obj Obj);
    void OnDrag();
    void EndDrag();
    /// The shorn sheep tapped.
    void finalClickFun();
    /// The product tapped (Obj = the product).
    void FinalobjProduct(engine::Obj Obj);
    /// Delayed calls: each tool's end, and the end of the jump.
    void waterAnimStop();
    void HeaterAnimStop();
    void JumpAnimStop();
    void cutAnimStop();
    /// Tween completions: the wool reached the product; the product reached the top.
    void FinalFun();
    void OnComplete2();
    /// Scene wiring: the pen's done sheep opens this step (hides Step2, shows Step3).
    void ShowGrooming();
    static void describe(engine::Describe<SheepFinal>& d);

private:
    void putBack();
    void hideEffect();
    void animatorOn(bool on);
    void showSheep(size_t picture);
    void offer(size_t tool);
};

}  // namespace game
