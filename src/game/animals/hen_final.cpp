/*
 * Plays the egg collection as a chain in which each slide's arrival or timer starts the next
 * stage. Nest and hen alternate until every counted hen is placed, then come the radio, the
 * laying, the basket and FinishHenEgg. OnComplete serves the arrivals of nest, hen and radio, and
 * opens the matching tap target, which its tap handler closes again. The counts live in countVal
 * and CountIncVal, while collected_ remembers which yard hens belong to the run. Those hens keep
 * popupCount at 4 until FinishHenEgg resets and restarts them.
 */
#include "game/animals/hen_final.h"

#include <algorithm>

#include "engine/components/animator.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/animals/hen.h"
#include "game/animals/main_farm_controller.h"
#include "game/animals/need_cycle.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/stock_basket.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

namespace {

// FinishHenEgg switches the animators off, so each one is enabled again before it plays; otherwise
// a second run would show still hens.
void playOn(Obj hen, const std::string& state) {
    if (auto* a = hen->getComponent<Animator>()) {
        a->setEnabled(true);
        a->play(state);
    }
}

// Slots fill from the front, one for each tap. The result is empty when all are shown, and the
// callers test for that.
Obj firstHidden(const std::vector<Obj>& objs) {
    for (Obj o : objs)
        if (o && !o->activeSelf()) return o;
    return {};
}

}  // namespace

void HenFinal::describe(Describe<HenFinal>& d) {
    d.field("StartPos", &HenFinal::StartPos)
        .field("Endpos", &HenFinal::Endpos)
        .field("RadioEndPos", &HenFinal::RadioEndPos)
        .field("BasketEndpos", &HenFinal::BasketEndpos)
        .field("DummyNest", &HenFinal::DummyNest)
        .field("DummyHen", &HenFinal::DummyHen)
        .field("RadioObj", &HenFinal::RadioObj)
        .field("BasketObj", &HenFinal::BasketObj)
        .field("BtnArr", &HenFinal::BtnArr)
        .field("NestArr", &HenFinal::NestArr)
        .field("HenArr", &HenFinal::HenArr)
        .field("EggMoveStartPos", &HenFinal::EggMoveStartPos)
        .field("MoveEgg", &HenFinal::MoveEgg)
        .field("BasketEgg", &HenFinal::BasketEgg)
        .field("Arrow", &HenFinal::Arrow)
        .field("Arrow1", &HenFinal::Arrow1)
        .field("FinalEggObj", &HenFinal::FinalEggObj)
        .field("Step4", &HenFinal::Step4)
        .state("countVal", &HenFinal::countVal)
        .state("CountIncVal", &HenFinal::CountIncVal)
        .state("StopArrow", &HenFinal::StopArrow)
        .handler("ShowNest", &HenFinal::ShowNest)
        .handler("ShowHen", &HenFinal::ShowHen)
        .handler("RadioClickFun", &HenFinal::RadioClickFun)
        .handler("OnComplete", &HenFinal::OnComplete)
        .handler("StopRadio", &HenFinal::StopRadio)
        .handler("CollectEgg", &HenFinal::CollectEgg)
        .handler("OnCompleteBasket", &HenFinal::OnCompleteBasket)
        .handler("OncompleteMove", &HenFinal::OncompleteMove)
        .handler("FinishHenEgg", &HenFinal::FinishHenEgg);
}

template <typename F>
void HenFinal::forEachDoneHen(F f) {
    // Without a yard there is nothing to visit. The index handed to f is that of the hen's point,
    // which is also its save key.
    MainFarmController* yard = MainFarmController::instance.get();
    if (!yard) return;
    for (size_t i = 0; i < yard->HenPoints.size(); ++i)
        if (Hen* hen = yard->henAt(i); hen && hen->popupCount == kNeedCount) f(static_cast<int>(i), *hen);
}

// The hens counted when the step opened; a hen that got done behind the step keeps its eggs
// for the next run.
template <typename F>
void HenFinal::forEachCollectedHen(F f) {
    // The count is tested again, so a remembered hen that has vanished or is no longer at 4 is
    // passed over.
    MainFarmController* yard = MainFarmController::instance.get();
    if (!yard) return;
    for (int i : collected_)
        if (Hen* hen = yard->henAt(static_cast<size_t>(i)); hen && hen->popupCount == kNeedCount) f(i, *hen);
}

// An index outside BtnArr counts as off, a target without a CanvasGroup as on.
bool HenFinal::targetOn(int k) const {
    if (k < 0 || static_cast<size_t>(k) >= BtnArr.size()) return false;
    auto* g = BtnArr[static_cast<size_t>(k)]->getComponent<CanvasGroup>();
    return !g || g->interactable;
}

void HenFinal::setTarget(int k, bool on) {
    if (k >= 0 && static_cast<size_t>(k) < BtnArr.size()) EM::EnableDrag(BtnArr[static_cast<size_t>(k)], on);
}

// ---- the step opens ----------------------------------------------------------------------------

void HenFinal::onEnable() {
    // Until the clean-up flag is set, the step hands over and closes before any hen is counted or
    // reshuffled.
    if (store().getInt("HenFinalclean") == 0) {
        Step4->setActive(true);
        FinalEggObj->setActive(false);
        return;
    }
    // The component is reused for each run, so the basket flag and the list of the last run are
    // cleared before counting.
    basketLeaving_ = false;
    collected_.clear();
    forEachDoneHen([this](int i, Hen& hen) {
        collected_.push_back(i);
        if (auto* b = hen.HenObj->getComponent<Button>()) b->setEnabled(false);
        EM::EnableDrag(hen.model(), false);
        EM::ShuffleArray(hen.PopupOrder);
        // The new order has to be saved, not just kept in memory, because InitHen loads the order
        // from the store at the end of the run.
        saveOrder(kHenNeeds, i, hen.PopupOrder);
        hen.Popup->setActive(false);
        hen.LoaderBar->setLocalScale({0, 1, 1});
        ++countVal;
    });
    EM::moveTo(DummyNest, StartPos, Endpos, 1, gameObject(), "OnComplete", 0);
}

void HenFinal::OnComplete(int k) {
    // While hens remain to be placed, CountIncVal is below countVal and the nest and hen arrow
    // shows. ShowHen zeroes both before sending the radio, so 0 < 0 fails and the radio's arrow
    // shows instead.
    if (CountIncVal < countVal)
        Arrow->setActive(true);
    else
        Arrow1->setActive(true);
    // The radio's way back reports the same arrival as its way in. The flag tells them apart and
    // is used up here, so the next run's arrows work again.
    if (StopArrow) {
        Arrow1->setActive(false);
        Arrow->setActive(false);
        StopArrow = false;
    }
    setTarget(k, true);
}

// ---- nests and hens ----------------------------------------------------------------------------

void HenFinal::ShowNest() {
    // One tap, one nest: quick second taps must not fill more nests than hens are done.
    if (!targetOn(0)) return;
    // The target is closed before anything else happens and opens again in OnComplete, when the
    // next nest has arrived.
    setTarget(0, false);
    AudioControl::click();
    if (Obj nest = firstHidden(NestArr)) nest->setActive(true);
    Arrow->setActive(false);
    EM::SetPosition(DummyNest, StartPos);
    DummyNest->setActive(false);  // back where it came from; the next moveTo shows it again
    EM::moveTo(DummyHen, StartPos, Endpos, 1, gameObject(), "OnComplete", 1);
}

void HenFinal::ShowHen() {
    if (!targetOn(1)) return;
    setTarget(1, false);
    Arrow->setActive(false);
    AudioControl::click();
    if (Obj hen = firstHidden(HenArr)) hen->setActive(true);
    EM::SetPosition(DummyHen, StartPos);
    DummyHen->setActive(false);
    // With two done hens, the first tap compares 0 with 1, sends another nest and raises
    // CountIncVal to 1; the second compares 1 with 1 and sends the radio. The counts are cleared
    // before that slide because OnComplete chooses its arrow by them.
    if (CountIncVal >= countVal - 1) {
        countVal = 0;
        CountIncVal = 0;
        EM::moveTo(RadioObj, StartPos, RadioEndPos, 1, gameObject(), "OnComplete", 2);
    } else {
        EM::moveTo(DummyNest, StartPos, Endpos, 1, gameObject(), "OnComplete", 0);
        ++CountIncVal;
    }
}

// ---- the radio, the eggs and the basket ----------------------------------------------------------

void HenFinal::RadioClickFun() {
    // A second tap while the hens dance would lay and count every egg twice.
    if (!targetOn(2)) return;
    setTarget(2, false);
    Arrow1->setActive(false);
    AudioControl::click();
    RadioObj->child(0)->setActive(true);
    bool anyHen = false;
    for (Obj hen : HenArr)
        if (hen->activeSelf()) {
            playOn(hen, "HenDanceAnim");
            anyHen = true;
        }
    if (anyHen) invoke("StopRadio", 4.0f);
}

// StopArrow must be set before the radio slides back, since its arrival reads the flag. The basket
// follows after two seconds, leaving time for the laying animation.
void HenFinal::StopRadio() {
    Arrow1->setActive(false);
    StopArrow = true;
    RadioObj->child(0)->setActive(false);
    EM::moveTo(RadioObj, RadioEndPos, StartPos, 1, gameObject(), "OnComplete", 2);
    for (Obj hen : HenArr)
        if (hen->activeSelf()) playOn(hen, "HenEggAnim");
    invoke("CollectEgg", 2.0f);
}

void HenFinal::CollectEgg() {
    EM::moveTo(BasketObj, StartPos, RadioEndPos, 1, gameObject(), "OnCompleteBasket");
}

// HenArr, EggMoveStartPos, MoveEgg and BasketEgg share the index i, so each must reach as far as
// the last shown hen; at() throws if one is shorter. Every shown hen adds 6 to the stock as its
// egg takes off, so three hens give 18.
void HenFinal::OnCompleteBasket() {
    for (size_t i = 0; i < HenArr.size(); ++i) {
        if (!HenArr[i]->activeSelf()) continue;
        playOn(HenArr[i], "HenAnimStop");
        EggMoveStartPos.at(i)->setActive(false);
        MoveEgg.at(i)->setActive(true);
        addStock(6);
        EM::moveTo(MoveEgg[i], EggMoveStartPos[i], BasketEgg.at(i), 0.5f, gameObject(), "OncompleteMove",
                   static_cast<int>(i));
    }
}

void HenFinal::OncompleteMove(int n) {
    MoveEgg.at(static_cast<size_t>(n))->setActive(false);
    BasketEgg.at(static_cast<size_t>(n))->setActive(true);
    // The eggs land together; the basket leaves once, with all of them.
    if (basketLeaving_) return;
    basketLeaving_ = true;
    // Shrinking and flying run side by side; only the flight reports its end, and FinishHenEgg
    // then restores scale and place for the next run.
    EM::scaleTo(BasketObj, 0, 0, 0, 1);
    EM::moveTo(BasketObj, BasketObj, BasketEndpos, 1, gameObject(), "FinishHenEgg");
}

void HenFinal::FinishHenEgg() {
    for (Obj hen : HenArr) {
        if (auto* a = hen->getComponent<Animator>()) a->setEnabled(false);
        hen->setActive(false);
    }
    for (Obj nest : NestArr) nest->setActive(false);
    for (Obj egg : BasketEgg) egg->setActive(false);
    EM::SetScale(BasketObj, 1);
    EM::SetPosition(BasketObj, StartPos);
    ProgressStore& s = store();
    // TotalHen works as the index of the last occupied point: the cap of 4 allows points 0 to 4,
    // five hens. It is stored before CreateHenOnFarm, which reads it to decide where a hen is due.
    s.setInt("TotalHen", std::min(s.getInt("TotalHen") + 1, 4));
    forEachCollectedHen([](int i, Hen& hen) {
        // The zero goes to memory and store before InitHen, which reloads the saved needs; with a
        // stored 4 the hen would come back as done.
        hen.popupCount = 0;
        saveCount(kHenNeeds, i, 0);
        hen.InitHen();
    });
    if (MainFarmController* yard = MainFarmController::instance.get()) yard->CreateHenOnFarm();
    // Closing comes last; showing the step again runs onEnable and so begins a new run.
    FinalEggObj->setActive(false);
}

}  // namespace game
