/*
 * Runs the milking from the insects to the finished product: they are swatted with the mat, the
 * bucket is dragged into place, a tap on the cow fills the milk level, and the product is shown
 * and sent to stock. Each stage prepares the next by switching objects, arrows and input on or
 * off. Tweens report back to this object by handler name, which is what carries the insects'
 * flight and the filling onward. Mat and bucket share OnBeginDrag and the place it saves, so it
 * must run before any drag or end-drag handler.
 */
#include "game/animals/cow_care_final.h"

#include <algorithm>

#include "engine/components/animator.h"
#include "engine/components/physics.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "game/animals/cow_care.h"
#include "game/animals/product_flight.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/stock_basket.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

namespace {

// With a CanvasGroup, both flags are set together, so that an object switched off neither reacts
// nor catches touches. Without one, EnableDrag does the switching.
void setInput(Obj obj, bool on) {
    if (auto* g = obj->getComponent<CanvasGroup>()) {
        g->interactable = on;
        g->blocksRaycasts = on;
    } else {
        EM::EnableDrag(obj, on);
    }
}

}  // namespace

// The tweens and invoke find their callbacks through these strings, for example "OnUpdate" and
// "OnComplete1" in CowClickFun, so a renamed handler must be changed there too.
void CowCareFinal::describe(Describe<CowCareFinal>& d) {
    d.field("Insect", &CowCareFinal::Insect)
        .field("StartPath", &CowCareFinal::StartPath)
        .field("MovePath", &CowCareFinal::MovePath)
        .field("InsectParent", &CowCareFinal::InsectParent)
        .field("Parent", &CowCareFinal::Parent)
        .field("MatObj", &CowCareFinal::MatObj)
        .field("MilkObj", &CowCareFinal::MilkObj)
        .field("MilkObj1", &CowCareFinal::MilkObj1)
        .field("CowObj", &CowCareFinal::CowObj)
        .field("MilkLevelObj", &CowCareFinal::MilkLevelObj)
        .field("FinalObj", &CowCareFinal::FinalObj)
        .field("Finalproduct", &CowCareFinal::Finalproduct)
        .field("HandAnim", &CowCareFinal::HandAnim)
        .field("ArrowAnim1", &CowCareFinal::ArrowAnim1)
        .field("ArrowAnim2", &CowCareFinal::ArrowAnim2)
        .field("Arrow3", &CowCareFinal::Arrow3)
        .field("TopEnd", &CowCareFinal::TopEnd)
        .field("SwatClip", &CowCareFinal::SwatClip)
        .field("Step2", &CowCareFinal::Step2)
        .field("Step3", &CowCareFinal::Step3)
        .field("Step4", &CowCareFinal::Step4)
        .state("CurrObj", &CowCareFinal::CurrObj)
        .state("DummyPos", &CowCareFinal::DummyPos)
        .state("Finalpos", &CowCareFinal::Finalpos)
        .handler("OnBeginDrag", &CowCareFinal::OnBeginDrag)
        .handler("OnDrag", &CowCareFinal::OnDrag)
        .handler("OnEndDrag", &CowCareFinal::OnEndDrag)
        .handler("OnMilkDrag", &CowCareFinal::OnMilkDrag)
        .handler("OnMilkEndDrag", &CowCareFinal::OnMilkEndDrag)
        .handler("CowClickFun", &CowCareFinal::CowClickFun)
        .handler("finalClickFun", &CowCareFinal::finalClickFun)
        .handler("FinishCowCare", &CowCareFinal::FinishCowCare)
        .handler("OnComplete", &CowCareFinal::OnComplete)
        .handler("Cowstopsnd", &CowCareFinal::Cowstopsnd)
        .handler("OnUpdate", &CowCareFinal::OnUpdate)
        .handler("OnComplete1", &CowCareFinal::OnComplete1)
        .handler("FinalFun", &CowCareFinal::FinalFun)
        .handler("OnComplete2", &CowCareFinal::OnComplete2)
        .handler("ShowMilking", &CowCareFinal::ShowMilking);
}

Obj CowCareFinal::randomChild(Obj parent) const {
    // The number drawn is used directly as a child index, so the parent must have at least one
    // child.
    const int n = static_cast<int>(parent->childCount());
    return parent->child(static_cast<size_t>(Random::shared().range(0, n)));
}

void CowCareFinal::ShowMilking() {
    Step2->setActive(false);
    Step3->setActive(true);
}

// ---- activation --------------------------------------------------------------------------------

void CowCareFinal::onEnable() {
    // With this flag at 0 the milking does not start: Step4 is shown in place of Step3 and the
    // rest of the setup is skipped.
    if (store().getInt("CowFinalclean") == 0) {
        Step4->setActive(true);
        Step3->setActive(false);
        return;
    }
    // The stable's cows are removed before milking. The loop runs over a copy of the child list,
    // so destroying cows cannot upset it.
    if (GameObject* s2 = Step2.get())
        if (CowCare* stable = s2->getComponent<CowCare>(); stable && stable->AnimalParent)
            for (Obj cow : std::vector<Obj>(stable->AnimalParent->children())) world().destroy(cow);
    // A second milking starts from the bucket on the floor, not from where the last one ended.
    MilkObj->setActive(false);
    MilkObj1->setActive(false);
    ArrowAnim1->setActive(false);
    ArrowAnim2->setActive(false);
    Arrow3->setActive(false);
    Finalproduct->setActive(false);
    // Cow and filled bucket start without input; OnMilkEndDrag opens the first and OnComplete1 the
    // second.
    setInput(CowObj, false);
    setInput(MilkObj1, false);

    EM::arrowhandAnim(HandAnim, MatObj, FinalObj, 1);
    // OnUpdate adds to the level already there, so a new milking has to begin at 0.
    if (auto* img = MilkLevelObj->getComponent<Image>()) img->fillAmount = 0;
    // Five insects each fly from a random start point to a random path point. Each passes itself
    // as the callback argument, so OnComplete knows which one to send on.
    for (int i = 0; i < 5; ++i) {
        Obj insect = world().instantiate(Insect, InsectParent);
        insect->setActive(true);
        EM::SetScale(insect, 0.5f);
        Obj s = randomChild(StartPath);
        Obj m = randomChild(MovePath);
        EM::moveTo(insect, s, m, 1, gameObject(), "OnComplete", insect);
    }
    AudioControl::playLoop(7);
    MatObj->setActive(true);
}

void CowCareFinal::OnComplete(Obj insect) {
    Obj m = randomChild(MovePath);
    // Starting from the insect's own place joins the flights together. Each arrival begins another
    // flight, and this goes on until OnDrag stops the insect's tweens. An insect that is gone by
    // then ends its chain here.
    if (insect) EM::moveTo(insect, insect, m, 1, gameObject(), "OnComplete", insect);
}

// ---- swatting ----------------------------------------------------------------------------------

void CowCareFinal::OnBeginDrag(Obj Obj) {
    // Serves the mat and the bucket alike: OnMilkDrag and OnMilkEndDrag rely on the CurrObj and
    // the saved place set here.
    EM::HideHand(HandAnim);
    CurrObj = Obj;
    pos = Obj->position();
    TempParent = Obj->parent();
    TempIndex = Obj->siblingIndex();
    Obj->setParent(Parent);
}

void CowCareFinal::putBack() {
    CurrObj->setParent(TempParent);
    // The index counts among the parent's children, so the parent has to be restored before it.
    CurrObj->setSiblingIndex(TempIndex);
    CurrObj->setPosition(pos);
}

void CowCareFinal::OnDrag() {
    EM::getMousePosition(CurrObj);
    // The mat's first child is the point that hits, so the reach is measured from there and not
    // from the mat's centre.
    Obj hit = MatObj->child(0);
    // Held as a separate list, because a hit insect is moved out of InsectParent during the loop.
    const std::vector<Obj> insects = InsectParent->children();
    for (Obj insect : insects) {
        if (!insect || insect->isBeingDestroyed()) continue;
        if (EM::getDistance(hit, insect) >= 1) continue;
        // Ends the endless flight; otherwise the tween would go on moving the insect while physics
        // lets it drop.
        tweens().stopAll(insect);
        AudioControl::click();
        AudioControl::playClip(SwatClip);
        if (auto* body = insect->getComponent<Rigidbody2D>()) body->setSimulated(true);
        // Leaving InsectParent is what counts an insect as swatted: the children still there are
        // the ones left to hit.
        insect->setParent(InsectParent->parent());
        if (InsectParent->childCount() > 0) return;  // one insect per drag step
        EM::arrowhandAnim(HandAnim, MilkObj, FinalObj, 1);
        // The last insect ends the stage in the middle of the drag, so the mat is put back here
        // without waiting for the release. When OnEndDrag comes, it restores the same saved place
        // again.
        putBack();
        MatObj->setActive(false);
        MilkObj->setActive(true);
        AudioControl::stopLooping();
        invoke("Cowstopsnd", 2.0f);
        if (auto* anim = CowObj->getComponent<Animator>()) {
            anim->setEnabled(true);
            anim->play("CowStand1");
        }
        return;
    }
}

void CowCareFinal::OnEndDrag() {
    AudioControl::stopLooping();
    putBack();
}

void CowCareFinal::Cowstopsnd() {
    AudioControl::stopLooping();
}

// ---- the bucket --------------------------------------------------------------------------------

void CowCareFinal::OnMilkDrag() {
    EM::getMousePosition(CurrObj);
}

void CowCareFinal::OnMilkEndDrag() {
    // MilkObj1 is still hidden at this moment and serves only as the target. Within 2 units it
    // appears in place of the dragged bucket, and the cow starts to take taps. A miss only sends
    // the bucket back.
    if (EM::getDistance(CurrObj, MilkObj1) < 2) {
        AudioControl::click();
        ArrowAnim1->setActive(true);
        MilkObj1->setActive(true);
        putBack();
        CurrObj->setActive(false);
        setInput(CowObj, true);
    }
    putBack();
}

// ---- milking -----------------------------------------------------------------------------------

void CowCareFinal::CowClickFun() {
    // Taps during the milking would stack more level tweens and end it more than once.
    if (tweens().isTweening(MilkLevelObj)) return;
    ArrowAnim1->setActive(false);  // the arrow of a step that is done must not linger
    AudioControl::playLoop(0);
    // The tween mainly sets the pace: OnUpdate does the filling at each of its steps, and
    // OnComplete1 closes the stage.
    EM::ValueUpdate(MilkLevelObj, 0, 1, 4, gameObject(), "OnUpdate", "OnComplete1");
}

void CowCareFinal::OnUpdate(float /*value*/) {
    if (auto* img = MilkLevelObj->getComponent<Image>())
        img->fillAmount = std::min(1.0f, img->fillAmount + 0.005f);
}

void CowCareFinal::OnComplete1() {
    AudioControl::stopLooping();
    ArrowAnim2->setActive(true);
    // Input passes from the cow to the filled bucket, so a further tap on the cow cannot start the
    // milking again.
    setInput(CowObj, false);
    setInput(MilkObj1, true);
}

// ---- the product -------------------------------------------------------------------------------

void CowCareFinal::finalClickFun() {
    // A second tap while the milk flies would take the mid-flight spot as its home.
    if (tweens().isTweening(FinalObj)) return;
    tweens().stopAll(MilkLevelObj);
    ArrowAnim2->setActive(false);
    AudioControl::playOnce(2);
    product_flight::bringIn(gameObject(), FinalObj, Finalproduct, DummyPos);
}

void CowCareFinal::FinalFun() {
    // The arrow waits until the product has arrived, so it does not point at something still in
    // flight.
    Arrow3->setActive(true);
    product_flight::landed(FinalObj, Finalproduct, DummyPos);
}

void CowCareFinal::FinishCowCare(Obj Obj) {
    // One milking gives one product: taps while it flies away count nothing.
    if (tweens().isTweening(Obj)) return;
    AudioControl::click();
    Arrow3->setActive(false);
    ProgressStore& s = store();
    const int cows = s.getInt("CowCount");
    // The count rises to 2 and stays there: 0 becomes 1, 1 becomes 2, and 2 remains 2.
    s.setInt("CowCount", cows <= 1 ? cows + 1 : 2);
    product_flight::sendToStock(gameObject(), Obj, TopEnd, Finalpos);
    addStock(0);
    addStock(8);
}

void CowCareFinal::OnComplete2() {
    product_flight::finish(Finalproduct, Finalpos, Step2, Step3);
}

}  // namespace game
