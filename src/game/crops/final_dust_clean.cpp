/*
 * Leads the player through a fixed chain of cleaning jobs, where finishing one opens the next.
 * Props have three drag handlers: a drag event does one small step of the job picked by currid and
 * adds to ScaleVal, and at the job's threshold retire() clears the bar and puts the prop away.
 * Between webs and wall comes the rubbish, which has its own three handlers and counts pieces in
 * DustCount instead. The begin handlers store CurrObj and its old place, so they must run before
 * the others. The last job saves the scene's key and swaps Step4 for Step3.
 */
#include "game/crops/final_dust_clean.h"

#include <cstdlib>

#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"
#include "game/shell/scene_helpers.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

namespace {

// The scenes whose shed holds this stage: the key saved when it is finished, and whether the
// shed has a dirty wall for the foam brush and the wiper (the hen house has none).
struct Shed {
    const char* scene;
    const char* doneKey;
    bool wallProps;
};
constexpr Shed kSheds[] = {
    {"Cow", "CowFinalclean", true},
    {"SheepFarm", "SheepFinalclean", true},
    {"HenFarm", "HenFinalclean", false},
};

// Null for a scene outside the table: the stage then still runs, wall included, but saves no key.
const Shed* activeShed() {
    for (const Shed& s : kSheds)
        if (scenes().activeSceneName() == s.scene) return &s;
    return nullptr;
}

}  // namespace

void FinalDustClean::describe(Describe<FinalDustClean>& d) {
    d.field("HandAnim", &FinalDustClean::HandAnim)
        .field("ParentObj", &FinalDustClean::ParentObj)
        .field("Loader", &FinalDustClean::Loader)
        .field("LoaderBar", &FinalDustClean::LoaderBar)
        .field("Step3", &FinalDustClean::Step3)
        .field("Step4", &FinalDustClean::Step4)
        .field("PropsArr", &FinalDustClean::PropsArr)
        .field("posArr", &FinalDustClean::posArr)
        .field("SpiderArr", &FinalDustClean::SpiderArr)
        .field("DustObj", &FinalDustClean::DustObj)
        .field("DustBin", &FinalDustClean::DustBin)
        .field("DustBinOpen", &FinalDustClean::DustBinOpen)
        .field("DustBinClosed", &FinalDustClean::DustBinClosed)
        .field("WallDust", &FinalDustClean::WallDust)
        .field("WallDustBubble", &FinalDustClean::WallDustBubble)
        .field("SparyDust", &FinalDustClean::SparyDust)
        .field("PoopsArr", &FinalDustClean::PoopsArr)
        .field("WaterDust", &FinalDustClean::WaterDust)
        .field("TotalDust", &FinalDustClean::TotalDust)
        .field("BinClip", &FinalDustClean::BinClip)
        .state("CurrObj", &FinalDustClean::CurrObj)
        .state("currid", &FinalDustClean::currid)
        .state("DustCount", &FinalDustClean::DustCount)
        .state("ScaleVal", &FinalDustClean::ScaleVal)
        .handler("OnPropsBeginDrag", &FinalDustClean::OnPropsBeginDrag)
        .handler("OnPropsDrag", &FinalDustClean::OnPropsDrag)
        .handler("OnPropsEndDrag", &FinalDustClean::OnPropsEndDrag)
        .handler("OnBeginDrag", &FinalDustClean::OnBeginDrag)
        .handler("Ondrag", &FinalDustClean::Ondrag)
        .handler("OnEndDrag", &FinalDustClean::OnEndDrag)
        .handler("StartCleanSpider", &FinalDustClean::StartCleanSpider)
        .handler("NextProcess", &FinalDustClean::NextProcess);
}

void FinalDustClean::start() { invoke("StartCleanSpider", 1.0f); }

void FinalDustClean::StartCleanSpider() { bringIn(0, SpiderArr.at(0)); }

// The handles are taken by value, as the coroutine goes on after its caller has returned and needs
// its own copies.
Routine FinalDustClean::ShowGuide(Obj obj1, Obj obj2) {
    co_await seconds(1);
    EM::arrowhandAnim(HandAnim, obj1, obj2, 1);
}

// k is both the index into PropsArr and the number in the prop's name; the two must agree, since
// OnPropsDrag picks the job by name while retire() hides by index.
void FinalDustClean::bringIn(int k, Obj firstTarget) {
    Obj prop = PropsArr.at(static_cast<size_t>(k));
    EM::moveTo(prop, posArr.at(1), posArr.at(0), 1);
    startRoutine(ShowGuide(prop, firstTarget));
}

void FinalDustClean::retire(int k) {
    // An inactive Loader also serves as the sign that the prop is finished: OnPropsDrag stops
    // following the pointer and OnPropsEndDrag leaves the position alone.
    Loader->setActive(false);
    ScaleVal = 0;
    CurrObj->setParent(TempParent);
    CurrObj->setSiblingIndex(TempIndex);
    Obj prop = PropsArr.at(static_cast<size_t>(k));
    EM::moveTo(prop, posArr.at(0), posArr.at(1), 1);
    prop->setActive(false);
}

void FinalDustClean::showBar() { LoaderBar->setLocalScale({ScaleVal, 1, 1}); }

void FinalDustClean::emitFromProp(int childIndex) { emitFromChild(CurrObj, static_cast<size_t>(childIndex), 10); }

// ---- props -------------------------------------------------------------------------------------

void FinalDustClean::OnPropsBeginDrag(Obj obj) {
    EM::HideHand(HandAnim);
    Loader->setActive(true);
    // ScaleVal is not reset here, so a prop let go at 0.4 resumes with the bar at 0.4.
    showBar();
    CurrObj = obj;
    currid = std::atoi(obj->name().c_str());
    pos = obj->position();
    TempParent = obj->parent();
    TempIndex = obj->siblingIndex();
    obj->setParent(ParentObj);
}

void FinalDustClean::OnPropsDrag() {
    if (Loader->activeSelf()) EM::getMousePosition(CurrObj);
    if (!CurrObj || !CurrObj->activeSelf()) return;
    switch (currid) {
        case 0: workWebs(); break;
        case 1: workFoam(); break;
        case 2: workWiper(); break;
        case 3: workStains(); break;
        case 4: workShovel(); break;
        case 5: workWater(); break;
        default: break;
    }
}

void FinalDustClean::OnPropsEndDrag() {
    AudioControl::stopLooping();
    CurrObj->setParent(TempParent);
    CurrObj->setSiblingIndex(TempIndex);
    if (Loader->activeSelf()) CurrObj->setPosition(pos);
}

// Webs, stains and puddles: each target in reach fades by 0.01 per step and adds `gain` while
// it is above 0.1; at 0.1 or below it is cleared and adds nothing. True when one was in reach.
bool FinalDustClean::fadeTargets(const std::vector<Obj>& targets, Obj from, float reach, float gain, float doneAt) {
    bool worked = false;
    for (Obj t : targets) {
        // Checked per target, so several targets in reach can overshoot doneAt by one gain at
        // most.
        if (ScaleVal >= doneAt) break;
        if (EM::getDistance(from, t) >= reach) continue;
        // Set before the alpha test: a cleared target in reach still counts as work, so the
        // caller's sound and particles go on over it.
        worked = true;
        const float a = EM::getAlpha(t);
        if (a > 0.1f) {
            EM::setAlpha(t, a - 0.01f);
            ScaleVal += gain;
            showBar();
        } else {
            EM::setAlpha(t, 0);
        }
    }
    return worked;
}

void FinalDustClean::workWebs() {
    // 0.94 / 0.0015 is about 627 gains, and a web starting at alpha 1 gives about 90 before it
    // reaches 0.1. So it takes about seven such webs to finish; fewer webs need a larger gain.
    if (fadeTargets(SpiderArr, CurrObj, 2, 0.0015f, 0.94f)) {
        AudioControl::playLoop(1);
        emitFromProp(0);
    }
    if (ScaleVal < 0.94f) return;
    AudioControl::stopLooping();
    // The threshold can be met with some webs still partly visible, so the rest is wiped in one
    // go.
    for (Obj w : SpiderArr) EM::setAlpha(w, 0);
    retire(0);
    DustBin->setActive(true);
    startRoutine(ShowGuide(DustObj, DustBin));
}

void FinalDustClean::workFoam() {
    if (ScaleVal < 0.95f && EM::getDistance(CurrObj, WallDust) < 3) {
        AudioControl::playLoop(1);
        emitFromProp(0);
        const float a = EM::getAlpha(WallDustBubble);
        EM::setAlpha(WallDustBubble, a < 0.95f ? a + 0.01f : 1.0f);
        ScaleVal += 0.01f;
        showBar();
    }
    if (ScaleVal < 0.95f) return;
    AudioControl::stopLooping();
    // The bar fills after about 95 steps in reach. ScaleVal counts those steps, not the foam's
    // alpha, so the foam is set to full here whatever it began with.
    EM::setAlpha(WallDustBubble, 1);
    retire(1);
    bringIn(2, WallDust);
}

void FinalDustClean::workWiper() {
    // Foam starts at 1 after workFoam(), so 95 steps of 0.01 leave about 0.05 and the bar fills
    // before the 0.01 limit stops the work.
    if (ScaleVal < 0.95f && EM::getDistance(CurrObj, WallDust) < 3 && EM::getAlpha(WallDustBubble) > 0.01f) {
        AudioControl::playLoop(1);
        emitFromProp(0);
        EM::setAlpha(WallDustBubble, EM::getAlpha(WallDustBubble) - 0.01f);
        EM::setAlpha(WallDust, EM::getAlpha(WallDust) - 0.01f);
        ScaleVal += 0.01f;
        showBar();
    }
    if (ScaleVal < 0.95f) return;
    AudioControl::stopLooping();
    EM::setAlpha(WallDustBubble, 0);
    EM::setAlpha(WallDust, 0);
    retire(2);
    bringIn(3, SparyDust.at(0));
}

void FinalDustClean::workStains() {
    // A gain of 0.0019 needs about 495 steps, or five and a half stains taken from alpha 1 down to
    // 0.1.
    if (fadeTargets(SparyDust, CurrObj, 2, 0.0019f, 0.94f)) {
        AudioControl::playLoop(5);
        emitFromProp(0);
    }
    if (ScaleVal < 0.94f) return;
    AudioControl::stopLooping();
    for (Obj s : SparyDust) EM::setAlpha(s, 0);
    retire(3);
    bringIn(4, PoopsArr.at(0));
    DustBin->setActive(true);
}

void FinalDustClean::workShovel() {
    Obj load = CurrObj->child(0);
    for (Obj p : PoopsArr) {
        // The shovel holds one dropping at a time; the load must reach the bin before the next is
        // picked up.
        if (load->activeSelf()) break;
        if (!p->activeSelf() || EM::getDistance(CurrObj, p) >= 1) continue;
        AudioControl::playOnce(0);
        p->setActive(false);
        load->setActive(true);
    }
    if (EM::getDistance(CurrObj, DustBin) < 1 && load->activeSelf()) {
        AudioControl::playOnce(0);
        AudioControl::playClip(BinClip);
        load->setActive(false);
        emitFromChild(DustBin, 0, 25);
        // Three loads finish the job: 0.64 after two, 0.96 after the third, which passes 0.9.
        ScaleVal += 0.32f;
        showBar();
        if (ScaleVal > 0.9f) {
            retire(4);
            bringIn(5, WaterDust.at(0));
            DustBin->setActive(false);
        }
    }
}

void FinalDustClean::workWater() {
    // Reach is measured from the prop's child 0, not from the prop itself, and the particles come
    // from child 1.
    if (fadeTargets(WaterDust, CurrObj->child(0), 2, 0.0015f, 0.94f)) {
        AudioControl::playLoop(1);
        emitFromProp(1);
    }
    if (ScaleVal < 0.94f) return;
    AudioControl::stopLooping();
    for (Obj w : WaterDust) EM::setAlpha(w, 0);
    retire(5);
    if (const Shed* shed = activeShed()) store().setInt(shed->doneKey, 1);
    Step3->setActive(true);
    Step4->setActive(false);
}

// ---- rubbish -----------------------------------------------------------------------------------

void FinalDustClean::OnBeginDrag(Obj obj) {
    EM::HideHand(HandAnim);
    CurrObj = obj;
    currid = std::atoi(obj->name().c_str());
    pos = obj->position();
    showPictureAtNaturalSize(DustBin, DustBinOpen);
    TempParent = obj->parent();
    TempIndex = obj->siblingIndex();
    obj->setParent(ParentObj);
}

void FinalDustClean::Ondrag() { EM::getMousePosition(CurrObj); }

void FinalDustClean::OnEndDrag() {
    if (EM::getDistance(CurrObj, DustBin) < 1 && DustBin->activeSelf()) {
        AudioControl::playOnce(0);
        AudioControl::playClip(BinClip);
        CurrObj->setActive(false);
        ++DustCount;
        emitFromChild(DustBin, 0, 25);
        // Equality rather than >= schedules NextProcess once, as DustCount passes TotalDust a
        // single time.
        if (DustCount == TotalDust) invoke("NextProcess", 2.0f);
    }
    showPictureAtNaturalSize(DustBin, DustBinClosed);
    CurrObj->setParent(TempParent);
    CurrObj->setSiblingIndex(TempIndex);
    CurrObj->setPosition(pos);
}

void FinalDustClean::NextProcess() {
    DustBin->setActive(false);
    const Shed* shed = activeShed();
    // The hen house goes straight to the stains, skipping props 1 and 2, whose wall it lacks.
    if (shed && !shed->wallProps) bringIn(3, SparyDust.at(0));
    else bringIn(1, WallDust);
}

}  // namespace game
