/*
 * Runs the cleaning of the yard in two stages. First rubbish is dragged into a bin; when DustCount
 * reaches TotalDust, NextProcess brings in the second stage, where a cutter is dragged until
 * enough is erased. That saves "FinishClean" and gives way to Step2, which start shows at once on
 * later visits. Both drags share CurrObj, so a begin handler must run before its drag handler.
 */
#include "game/animals/cow.h"

#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"
#include "game/shell/scene_helpers.h"
#include "game/shell/extension_methods.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

void Cow::describe(Describe<Cow>& d) {
    d.field("DustBin", &Cow::DustBin)
        .field("DustBinOpen", &Cow::DustBinOpen)
        .field("DustBinClosed", &Cow::DustBinClosed)
        .field("ParentObj", &Cow::ParentObj)
        .field("HandAnim", &Cow::HandAnim)
        .field("StarPos", &Cow::StarPos)
        .field("ScratchCardObj", &Cow::ScratchCardObj)
        .field("Erase", &Cow::Erase)
        .field("Cleaner", &Cow::Cleaner)
        .field("Plants", &Cow::Plants)
        .field("Step2", &Cow::Step2)
        .field("TotalDust", &Cow::TotalDust)
        .field("BinClip", &Cow::BinClip)
        .state("DustCount", &Cow::DustCount)
        .state("CurrObj", &Cow::CurrObj)
        .handler("OnBeginDrag", &Cow::OnBeginDrag)
        .handler("Ondrag", &Cow::Ondrag)
        .handler("OnEndDrag", &Cow::OnEndDrag)
        .handler("CutterOnBeginDrag", &Cow::CutterOnBeginDrag)
        .handler("CutterOnDrag", &Cow::CutterOnDrag)
        .handler("EndCutter", &Cow::EndCutter)
        .handler("BackBtn", &Cow::BackBtn)
        .handler("NextProcess", &Cow::NextProcess);
}

void Cow::start() {
    TopPanel::showWallet();
    // Any value but 1 means the yard still needs cleaning, so the hand points out the first drag
    // and the switches below are skipped.
    if (store().getInt("FinishClean") != 1) {
        EM::arrowhandAnim(HandAnim, StarPos, DustBin, 1);
        return;
    }
    // The same four switches as at the end of CutterOnDrag; keep them alike, so that a later visit
    // shows what finishing showed.
    ScratchCardObj->setActive(false);
    Cleaner->setActive(false);
    Plants->setActive(false);
    Step2->setActive(true);
}

// ---- rubbish -----------------------------------------------------------------------------------

void Cow::OnBeginDrag(Obj obj) {
    EM::HideHand(HandAnim);
    CurrObj = obj;
    // Position, parent and sibling index are all read before the piece moves under ParentObj,
    // since putBack needs the old values.
    pos = obj->position();
    showPictureAtNaturalSize(DustBin, DustBinOpen);
    TempParent = obj->parent();
    TempIndex = obj->siblingIndex();
    obj->setParent(ParentObj);
}

void Cow::Ondrag() { EM::getMousePosition(CurrObj); }

void Cow::OnEndDrag() {
    // A distance of exactly 1 is a miss. A piece that hits is hidden and counted, and still goes
    // through putBack below, where it returns to its old place unseen.
    if (EM::getDistance(CurrObj, DustBin) < 1) {
        AudioControl::playOnce(2);
        AudioControl::playClip(BinClip);
        CurrObj->setActive(false);
        ++DustCount;
        emitFromChild(DustBin, 0, 25);
        // The count has just gone up by one, so equality holds at a single piece: with a TotalDust
        // of 5, the fifth piece sets off the next stage two seconds later.
        if (DustCount == TotalDust) invoke("NextProcess", 2.0f);
    }
    AudioControl::stopLooping();
    showPictureAtNaturalSize(DustBin, DustBinClosed);
    putBack();
}

// The parent comes first, because the sibling index counts among that parent's children; the
// position comes last, so that the change of parent cannot shift it.
void Cow::putBack() {
    CurrObj->setParent(TempParent);
    CurrObj->setSiblingIndex(TempIndex);
    CurrObj->setPosition(pos);
}

// Called by name from OnEndDrag and listed by name in describe, so a rename has to reach both
// strings.
void Cow::NextProcess() {
    DustBin->setActive(false);
    ScratchCardObj->setActive(true);
    Cleaner->setActive(true);
}

// ---- the cutter --------------------------------------------------------------------------------

void Cow::CutterOnBeginDrag(Obj obj) { CurrObj = obj; }

void Cow::CutterOnDrag() {
    // The yard may finish while the finger is still down; later steps of that drag must not
    // start the cutter's sound again over the stable.
    if (!Cleaner->activeSelf()) return;
    AudioControl::playLoop(4);
    EM::getMousePosition(CurrObj);
    // The negative x scale mirrors the cutter right of x = 500: at 501 it is flipped, at 500 it is
    // not.
    if (input().pointer().x > 500) EM::SetScale(CurrObj, -1, 1, 1);
    else EM::SetScale(CurrObj, 1, 1, 1);
    emitFromChild(CurrObj, 1, 5);
    // The fraction must be above 0.9, and with no Erase set the test simply fails.
    if (Erase && Erase->erasedFraction() > 0.9f) {
        // The loop was started earlier in this same call, so it has to be stopped here and not
        // left to EndCutter.
        AudioControl::stopLooping();
        store().setInt("FinishClean", 1);
        ScratchCardObj->setActive(false);
        Cleaner->setActive(false);
        Plants->setActive(false);
        Step2->setActive(true);
    }
}

void Cow::EndCutter() {
    AudioControl::stopLooping();
}

void Cow::BackBtn() {
    AudioControl::click();
    scenes().load("Menu");
}

}  // namespace game
