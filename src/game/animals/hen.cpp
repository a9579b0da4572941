/*
 * Drives a hen through a chain of timed calls: a request appears, is served, the saved count goes
 * up by one and the next request is scheduled. PopupOrder[popupCount] selects the need, and
 * OrderId makes it known to the yard controller, which calls PlayAnimObj for needs 0 to 2; the
 * hen's own drag handlers serve need 3. Both routes end in barStep followed by schedulePopups. At
 * kNeedCount the hen becomes a button instead of asking, and the chain starts again through
 * InitHen after the nest step has put the count back to 0.
 */
#include "game/animals/hen.h"

#include <cstdlib>

#include "engine/components/animator.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "game/animals/need_cycle.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

void Hen::describe(Describe<Hen>& d) {
    d.field("Popup", &Hen::Popup)
        .field("PopupSpr", &Hen::PopupSpr)
        .field("LastPopupSpr", &Hen::LastPopupSpr)
        .field("StatusObjs", &Hen::StatusObjs)
        .field("StatusObjsSpr", &Hen::StatusObjsSpr)
        .field("LoaderBG", &Hen::LoaderBG)
        .field("LoaderBar", &Hen::LoaderBar)
        .field("PoopImg", &Hen::PoopImg)
        .field("DrikingObjs", &Hen::DrikingObjs)
        .field("HenObj", &Hen::HenObj)
        .field("Hand", &Hen::Hand)
        .field("HouseHit", &Hen::HouseHit)
        .field("FinalEggObj", &Hen::FinalEggObj)
        .field("PopupOrder", &Hen::PopupOrder)
        .field("popupCount", &Hen::popupCount)
        .field("OrderId", &Hen::OrderId)
        .state("CurObj", &Hen::CurObj)
        .handler("HenBeginDrag", &Hen::HenBeginDrag)
        .handler("HenOnDrag", &Hen::HenOnDrag)
        .handler("HenEndDrag", &Hen::HenEndDrag)
        .handler("ShowEggFinal", &Hen::ShowEggFinal)
        .handler("ReplyFun", &Hen::ReplyFun)
        .handler("InitHen", &Hen::InitHen)
        .handler("PlayAnimObj", &Hen::PlayAnimObj)
        .handler("showPopups", &Hen::showPopups)
        .handler("CallHenPoopImg", &Hen::CallHenPoopImg)
        .handler("VisibleHen", &Hen::VisibleHen)
        .handler("OnComplete", &Hen::OnComplete);
}

// The name doubles as the save key. HenFinal saves under the index of the hen's point, so name and
// point index must agree; atoi turns a name that does not start with a number into 0.
int Hen::number() const { return std::atoi(go().name().c_str()); }

Obj Hen::model() const { return go().child(3); }

void Hen::startState(const std::string& state) {
    if (auto* a = model()->getComponent<Animator>()) {
        a->setEnabled(true);
        a->play(state);
    }
}

void Hen::start() { ReplyFun(); }

void Hen::ReplyFun() {
    prepareOrder();
    schedulePopups();
}

void Hen::schedulePopups() { invoke("showPopups", Random::shared().range(2.0f, 4.0f)); }

// The first start shuffles and saves an order; later starts take the saved order and count, so a
// hen resumes with the need it had reached.
void Hen::prepareOrder() {
    const int h = number();
    if (loadNeeds(kHenNeeds, h, PopupOrder, popupCount)) {
        // The bar is rebuilt from the count alone: 3 served needs give an x scale of 0.75.
        LoaderBar->setLocalScale({popupCount * 0.25f, 1, 1});
    } else {
        EM::ShuffleArray(PopupOrder);
        // The order is stored before the flag, so a set flag implies that there is an order to
        // load.
        saveOrder(kHenNeeds, h, PopupOrder);
        store().setInt(kHenNeeds.savedKey(h), 1);
    }
    showOrderIcons(StatusObjs, StatusObjsSpr, PopupOrder, true);
}

// ---- asking ------------------------------------------------------------------------------------

void Hen::showPopups() {
    auto* button = HenObj->getComponent<Button>();
    // This must come before the lookup below: with four needs served, index 4 lies past the end of
    // PopupOrder and at() would throw.
    if (popupCount >= kNeedCount) {
        EM::SetSprite(Popup, LastPopupSpr, 100, true);
        EM::popUp(Popup, 0, 1, 0.75f);
        if (button) button->setEnabled(true);
        EM::EnableDrag(model(), true);
        // A done hen asks for nothing: no prop or nap may count a fifth need.
        OrderId = 99;
        return;
    }
    // Pressing the hen opens the nest step, so the button stays off while needs are left.
    if (button) button->setEnabled(false);
    const int need = PopupOrder.at(static_cast<size_t>(popupCount));
    EM::SetSprite(Popup, needPicture(PopupSpr, need), 100, true);
    EM::popUp(Popup, 0, 1, 0.75f);
    OrderId = need;
    if (need == 1) {
        startState("Hen Poop");
        invoke("CallHenPoopImg", 0.95f);
    } else if (need == 3) {
        EM::EnableDrag(gameObject(), true);
        startState("Hen Sleep");
        EM::EnableDrag(model(), true);
        napHint();
    }
}

void Hen::napHint() { EM::arrowhandAnim(Hand, gameObject(), HouseHit, 1); }

void Hen::CallHenPoopImg() { PoopImg->setActive(true); }

// ---- serving -----------------------------------------------------------------------------------

void Hen::PlayAnimObj(int n) {
    // The yard accepts a prop only while the bubble is visible. Hiding it first keeps a second
    // drop during the two-second wait from counting the same need twice, as OrderId still holds
    // that need.
    Popup->setActive(false);
    if (n >= 0 && static_cast<size_t>(n) < DrikingObjs.size()) DrikingObjs[static_cast<size_t>(n)]->setActive(true);
    if (n == 0 || n == 2) startState("Hen Eating");
    if (n == 1) {
        PoopImg->child(0)->setActive(true);
        EM::FadeTo(PoopImg, 1, 0, 1);
    }
    startRoutine(AnimFalse(n));
}

// The wait outlasts the one-second fade of the droppings and equals the time after which the yard
// stops its sound loop. The need is counted only after it.
Routine Hen::AnimFalse(int n) {
    co_await seconds(2);
    startState("Hen Stand");
    if (n >= 0 && static_cast<size_t>(n) < DrikingObjs.size()) DrikingObjs[static_cast<size_t>(n)]->setActive(false);
    barStep();
    if (n == 1) {
        EM::setAlpha(PoopImg, 1);
        PoopImg->child(0)->setActive(false);
        // Swept away: the next droppings appear as the first ones did, not as a faded picture.
        PoopImg->setActive(false);
        if (auto* img = PoopImg->getComponent<Image>()) img->crossFadeAlpha(1, 0);
    }
    schedulePopups();
}

// Bar and count move together by one step, 0.25 for each need, so that prepareOrder can restore
// the same picture from the saved count.
void Hen::barStep() {
    LoaderBG->setActive(true);
    growBarByQuarter(LoaderBar, gameObject(), "OnComplete");
    ++popupCount;
    saveCount(kHenNeeds, number(), popupCount);
}

void Hen::OnComplete() { LoaderBG->setActive(false); }

// ---- the nap -----------------------------------------------------------------------------------

void Hen::HenBeginDrag(Obj obj) {
    // Only a hen that wants its nap (or is done) can be picked up.
    if (auto* g = obj->getComponent<CanvasGroup>(); g && !(g->interactable && g->blocksRaycasts)) {
        // An empty CurObj makes the drag and end-drag handlers ignore the rest of a refused drag.
        CurObj = {};
        return;
    }
    EM::HideHand(Hand);
    CurObj = obj;
    pos = obj->position();
    Popup->setActive(false);
}

void Hen::HenOnDrag() {
    if (CurObj) EM::getMousePosition(CurObj);
}

void Hen::HenEndDrag() {
    if (!CurObj) return;
    // A done hen has OrderId 99, so dropping it at the house counts as a miss and brings its last
    // bubble back.
    if (EM::getDistance(CurObj, HouseHit) < 2 && OrderId == 3) {
        AudioControl::click();
        CurObj->setActive(false);
        invoke("VisibleHen", 2.0f);
        EM::EnableDrag(CurObj, false);
    } else {
        // A missed drop gives back what the drag hid: the bubble, and the nap's hint.
        Popup->setActive(true);
        if (OrderId == 3) napHint();
    }
    // This runs after a hit too: the picture goes back while hidden, so VisibleHen shows it in its
    // old place.
    CurObj->setPosition(pos);
}

// The nap uses no prop and never passes through AnimFalse, so its need is counted here.
void Hen::VisibleHen() {
    HenObj->setActive(true);
    startState("Hen Stand");
    barStep();
    schedulePopups();
}

// ---- done --------------------------------------------------------------------------------------

void Hen::ShowEggFinal(Obj Obj) {
    GameObject* g = Obj.get();
    // An empty handle means this hen; an object without a Hen component is ignored.
    Hen* h = g ? g->getComponent<Hen>() : this;
    if (!h) return;
    if (auto* b = h->HenObj->getComponent<Button>()) b->setEnabled(false);
    // popupCount stays at 4 here because HenFinal finds the done hens by that count when its step
    // opens.
    EM::ShuffleArray(h->PopupOrder);
    h->Popup->setActive(false);
    h->LoaderBar->setLocalScale({0, 1, 1});
    h->FinalEggObj->setActive(true);
}

}  // namespace game
