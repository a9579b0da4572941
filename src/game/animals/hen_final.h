#pragma once
// The nest step of the hen scene: for every hen that is done a nest and then a hen slide in to
// be tapped into the coop; the radio makes the hens dance, they lay their eggs, the basket
// collects them and flies away. Eggs go into the stock, the yard gets one more hen, and the done
// hens start a new round. The first time the hen house's clean-up comes first.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class HenFinal : public engine::Component {
    MEADOW_COMPONENT(HenFinal)
public:
    engine::Obj StartPos;      ///< where the sliding objects come from and go back to
    engine::Obj Endpos;        ///< where the nest and the hen stop
    engine::Obj RadioEndPos;   ///< where the radio and the basket stop
    engine::Obj BasketEndpos;  ///< where the full basket flies
    engine::Obj DummyNest;     ///< the nest that slides in to be tapped
    engine::Obj DummyHen;      ///< the hen that slides in to be tapped
    engine::Obj RadioObj;      ///< the radio; child 0 is its music, shown while it plays
    engine::Obj BasketObj;
    std::vector<engine::Obj> BtnArr;           ///< tap targets of nest, hen, radio (CanvasGroup)
    std::vector<engine::Obj> NestArr;          ///< the coop's nests, shown one by one
    std::vector<engine::Obj> HenArr;           ///< the hens on the nests (Animator)
    std::vector<engine::Obj> EggMoveStartPos;  ///< the egg under hen i
    std::vector<engine::Obj> MoveEgg;          ///< the egg that flies from hen i to the basket
    std::vector<engine::Obj> BasketEgg;        ///< egg i in the basket
    engine::Obj Arrow;         ///< at the nest and hen targets
    engine::Obj Arrow1;        ///< at the radio
    engine::Obj FinalEggObj;   ///< this step
    engine::Obj Step4;         ///< the hen house's clean-up

    int countVal = 0;          ///< done hens this time
    int CountIncVal = 0;       ///< hens placed on nests so far
    bool StopArrow = false;    ///< set when the radio stops: its return hides both arrows

    void onEnable() override;
    void ShowNest();
    void ShowHen();
    void RadioClickFun();
    /// Arrival of a sliding object: 0 nest, 1 hen, 2 radio.
    void OnComplete(int k);
    void StopRadio();
    void CollectEgg();
    void OnCompleteBasket();
    void OncompleteMove(int n);
    void FinishHenEgg();
    static void describe(engine::Describe<HenFinal>& d);

private:
    bool targetOn(int k) const;
    void setTarget(int k, bool on);
    template <typename F>
    void forEachDoneHen(F f);
    template <typename F>
    void forEachCollectedHen(F f);
    bool basketLeaving_ = false;
    std::vector<int> collected_;  ///< points of the hens whose eggs this run collects
};

}  // namespace game
