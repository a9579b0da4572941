/*
 * Leads one sheep through shower, dryer, jump and clipper, then sends its wool into the stock.
 * Dragging a tool close to the sheep schedules that tool's finish handler by name, and each finish
 * handler puts the tool away and offers the next, so the order lives in the chain of handlers. The
 * drag methods and the finish handlers share currObj, currId and the saved parent, index and
 * position. When the wool has flown off, the pen step is shown again; the next ShowGrooming
 * enables this step anew and onEnable resets it.
 */
#include "game/animals/sheep_final.h"

#include <algorithm>
#include <cstdlib>

#include "engine/components/animator.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/animals/cow_care.h"
#include "game/animals/product_flight.h"
#include "game/animals/stable_rules.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/stock_basket.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

namespace {

// Each tool: the sheep's animator state while it works, its finish handler and after how long.
struct Tool {
    const char* state;
    const char* finish;
    float seconds;
};
// The index is the tool's id, the same as in ObjItem, Waterhit, Part and LoopIds. The finish names
// must match handlers registered in describe, because invoke gets them as text.
constexpr Tool kTools[] = {{"bathing", "waterAnimStop", 4.125f},
                           {"drying", "HeaterAnimStop", 2.5f},
                           {"remove", "cutAnimStop", 1.0f}};

}  // namespace

void SheepFinal::describe(Describe<SheepFinal>& d) {
    d.field("sheep", &SheepFinal::sheep)
        .field("ObjItem", &SheepFinal::ObjItem)
        .field("Waterhit", &SheepFinal::Waterhit)
        .field("Part", &SheepFinal::Part)
        .field("SheepSpr", &SheepFinal::SheepSpr)
        .field("LoopIds", &SheepFinal::LoopIds)
        .field("HandAnim", &SheepFinal::HandAnim)
        .field("PropsParent", &SheepFinal::PropsParent)
        .field("FinalObj", &SheepFinal::FinalObj)
        .field("Finalproduct", &SheepFinal::Finalproduct)
        .field("TopEnd", &SheepFinal::TopEnd)
        .field("Arrow", &SheepFinal::Arrow)
        .field("Arrow1", &SheepFinal::Arrow1)
        .field("Step2", &SheepFinal::Step2)
        .field("Step3", &SheepFinal::Step3)
        .field("Step4", &SheepFinal::Step4)
        .field("LevelNames", &SheepFinal::LevelNames)
        .state("currObj", &SheepFinal::currObj)
        .state("currId", &SheepFinal::currId)
        .state("cnt", &SheepFinal::cnt)
        .state("DummyPos", &SheepFinal::DummyPos)
        .state("Finalpos", &SheepFinal::Finalpos)
        .handler("BeginDrag", &SheepFinal::BeginDrag)
        .handler("OnDrag", &SheepFinal::OnDrag)
        .handler("EndDrag", &SheepFinal::EndDrag)
        .handler("finalClickFun", &SheepFinal::finalClickFun)
        .handler("FinalobjProduct", &SheepFinal::FinalobjProduct)
        .handler("waterAnimStop", &SheepFinal::waterAnimStop)
        .handler("HeaterAnimStop", &SheepFinal::HeaterAnimStop)
        .handler("JumpAnimStop", &SheepFinal::JumpAnimStop)
        .handler("cutAnimStop", &SheepFinal::cutAnimStop)
        .handler("FinalFun", &SheepFinal::FinalFun)
        .handler("OnComplete2", &SheepFinal::OnComplete2)
        .handler("ShowGrooming", &SheepFinal::ShowGrooming);
}

void SheepFinal::ShowGrooming() {
    Step2->setActive(false);
    Step3->setActive(true);
}

void SheepFinal::showSheep(size_t picture) {
    // A picture number past the end of the list keeps the present picture.
    if (picture >= SheepSpr.size()) return;
    if (auto* img = sheep->getComponent<Image>()) img->sprite = SheepSpr[picture];
}

void SheepFinal::animatorOn(bool on) {
    if (auto* a = sheep->getComponent<Animator>()) a->setEnabled(on);
}

void SheepFinal::offer(size_t tool) {
    Obj t = ObjItem.at(tool);
    t->setActive(true);
    EM::EnableDrag(t, true);
}

// ---- activation --------------------------------------------------------------------------------

void SheepFinal::onEnable() {
    // Until the flag is set, the clean-up step takes over and nothing below is prepared.
    if (store().getInt("SheepFinalclean") == 0) {
        Step4->setActive(true);
        Step3->setActive(false);
        return;
    }
    // The sheep now in the pen are removed; AddSheep creates them again from the stored count. The
    // child list is copied first so that the loop does not walk a list that destroying may change.
    if (GameObject* pen = Step2.get())
        if (CowCare* c = pen->getComponent<CowCare>(); c && c->AnimalParent)
            for (Obj s : std::vector<Obj>(c->AnimalParent->children())) world().destroy(s);
    Step2->setActive(false);
    Step3->setActive(true);
    Finalproduct->setActive(false);
    // Set on each activation because product_flight::finish leaves the product at scale 1.
    EM::SetScale(Finalproduct, 0.5f);
    Arrow->setActive(false);
    Arrow1->setActive(false);
    ObjItem.at(0)->setActive(true);
    showSheep(8);
    cnt = 0;
}

// ---- the tools ---------------------------------------------------------------------------------

void SheepFinal::BeginDrag(Obj Obj) {
    EM::HideHand(HandAnim);
    currObj = Obj;
    // The tool's object name must be its id, "0" to "2"; a name that is no number reads as 0, the
    // shower.
    currId = std::atoi(Obj->name().c_str());
    // Parent and sibling index are read before the move under PropsParent, which replaces both;
    // putBack needs them to return the tool to its old place.
    TempParent = Obj->parent();
    TempIndex = Obj->siblingIndex();
    Obj->setParent(PropsParent);
    pos = Obj->position();
}

void SheepFinal::OnDrag() {
    // A tool whose work finished while the finger is still down is put away and stays quiet.
    if (!currObj || !currObj->activeSelf()) return;
    // A negative id becomes a huge unsigned number, so the single bound check below rejects it
    // too.
    const size_t id = static_cast<size_t>(currId);
    if (id >= std::size(kTools)) return;
    EM::getMousePosition(currObj);
    if (id < Part.size())
        if (ParticleSystem* p = Part[id].get()) {
            p->gameObject()->setActive(true);
            if (!p->isPlaying()) p->play();
        }
    if (id < LoopIds.size()) AudioControl::playLoop(LoopIds[id]);
    // The tool's working point is measured, not the tool itself. Effect and sound run anywhere on
    // the screen, the work only within 1 unit of the sheep.
    if (EM::getDistance(Waterhit.at(id), sheep) >= 1) return;
    // Starts the state only when it is not already running, since this code runs on each drag
    // event and would otherwise restart the animation again and again.
    if (auto* a = sheep->getComponent<Animator>();
        a && (!a->enabled() || a->currentState() != kTools[id].state)) {
        a->setEnabled(true);
        a->play(kTools[id].state);
    }
    // Asked for on each drag event within reach, which is why the finish handlers begin with
    // cancelInvokes. EndDrag does not cancel it, so a tool let go early still finishes: the
    // shower's handler comes 4.125 s after the call that set it.
    invoke(kTools[id].finish, kTools[id].seconds);
}

void SheepFinal::EndDrag() {
    // Let go after the tool was put away: its finish handler already did the rest, and the
    // sheep's animator must keep playing (the jump after the drying).
    if (!currObj || !currObj->activeSelf()) return;
    AudioControl::stopLooping();
    hideEffect();
    animatorOn(false);
    putBack();
}

void SheepFinal::hideEffect() {
    const size_t id = static_cast<size_t>(currId);
    if (id < Part.size())
        if (ParticleSystem* p = Part[id].get()) p->gameObject()->setActive(false);
}

void SheepFinal::putBack() {
    // The parent comes first, because the sibling index counts among that parent's children.
    currObj->setParent(TempParent);
    currObj->setSiblingIndex(TempIndex);
    currObj->setPosition(pos);
}

void SheepFinal::waterAnimStop() {
    cancelInvokes();
    AudioControl::stopLooping();
    hideEffect();
    putBack();
    animatorOn(false);
    // currId is still 0 from the shower, which picks the bathed picture.
    showSheep(static_cast<size_t>(currId));
    ObjItem.at(0)->setActive(false);
    cnt = 1;
    offer(1);
}

void SheepFinal::HeaterAnimStop() {
    cancelInvokes();
    AudioControl::stopLooping();
    hideEffect();
    putBack();
    // The animator is still on from the drying, unless the dryer was let go: then no jump shows.
    if (auto* a = sheep->getComponent<Animator>()) a->play("jump");
    ObjItem.at(1)->setActive(false);
    // Sheep picture and clipper wait for the jump's end; until then no tool is offered.
    invoke("JumpAnimStop", 2.75f);
}

void SheepFinal::JumpAnimStop() {
    cancelInvokes();
    animatorOn(false);
    // currId is still 1: the dryer was the last tool dragged, and the clipper is not offered
    // before the line below.
    showSheep(static_cast<size_t>(currId));
    cnt = 2;
    offer(2);
}

void SheepFinal::cutAnimStop() {
    cancelInvokes();
    AudioControl::stopLooping();
    hideEffect();
    putBack();
    animatorOn(false);
    showSheep(6);
    // cnt is 2 here, set by JumpAnimStop, so this hides the clipper.
    ObjItem.at(static_cast<size_t>(cnt))->setActive(false);
    // From here the sheep can be tapped, which leads to finalClickFun.
    if (auto* b = sheep->getComponent<Button>()) b->setEnabled(true);
    Arrow->setActive(true);
}

// ---- the wool ----------------------------------------------------------------------------------

void SheepFinal::finalClickFun() {
    // Switched off at once so that a second tap cannot start a second flight and overwrite
    // DummyPos with a position on the way.
    if (auto* b = sheep->getComponent<Button>()) b->setEnabled(false);
    AudioControl::click();
    Arrow->setActive(false);
    showSheep(7);
    product_flight::bringIn(gameObject(), FinalObj, Finalproduct, DummyPos);
}

void SheepFinal::FinalFun() {
    Arrow1->setActive(true);
    product_flight::landed(FinalObj, Finalproduct, DummyPos);
}

void SheepFinal::FinalobjProduct(Obj Obj) {
    // One grooming gives one product: taps while it flies away count nothing.
    if (tweens().isTweening(Obj)) return;
    Arrow1->setActive(false);
    ProgressStore& s = store();
    const std::string countKey = sheepPenRules(LevelNames).count;
    const int sheepCount = s.getInt(countKey);
    // Grows by one up to 2: 0 becomes 1, 1 becomes 2, and 2 stays 2. As the pen shows one sheep
    // more than the count, it ends at three.
    s.setInt(countKey, sheepCount <= 1 ? sheepCount + 1 : 2);
    product_flight::sendToStock(gameObject(), Obj, TopEnd, Finalpos);
    addStock(5);
}

void SheepFinal::OnComplete2() {
    // Showing Step2 and hiding Step3 also switches this component off, as it sits on or inside
    // Step3.
    product_flight::finish(Finalproduct, Finalpos, Step2, Step3);
}

}  // namespace game
