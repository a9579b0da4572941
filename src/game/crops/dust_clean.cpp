/*
 * Runs a clean-up stage in steps: rubbish is dragged into a bin until the scene's count is
 * reached, then a vacuum fades the dust patches, then a scraping tool is brought up. Finished
 * tweens call the next hint by handler name, and the two panel clicks move the stage on. Rubbish
 * and vacuum share BeginDrag, OnDrag and EndDrag, told apart by the dragged object's name.
 * BeginDrag must come first, since the other two work on the object, parent, index and position it
 * stores.
 */
#include "game/crops/dust_clean.h"

#include <cstdlib>

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

// Hands out a reference to a function-local static, so a caller may keep it, or a reference to its
// doneKey, after the call returns.
const CleanUpScene& cleanUpSceneFor(const std::string& sceneName) {
    // The scenes that carry the stage. Any other scene collects 11 pieces and saves nothing.
    static const CleanUpScene scenes[] = {
        {"Fruitsfarm", 10, "CleanProcess"},
        {"SheepFarm", 11, "CleanSheepProcess"},
    };
    static const CleanUpScene other{"", 11, ""};
    for (const CleanUpScene& s : scenes)
        if (s.scene == sceneName) return s;
    return other;
}

void DustClean::describe(Describe<DustClean>& d) {
    // Tween completions go by these strings: "startFun", "HandBroom" and "ToolHAnd" are also
    // passed to moveTo and popUp below, so a rename has to change both places.
    d.field("Dustbin", &DustClean::Dustbin)
        .field("Inpos", &DustClean::Inpos)
        .field("outPos", &DustClean::outPos)
        .field("dustOpen", &DustClean::dustOpen)
        .field("dustClose", &DustClean::dustClose)
        .field("DustbinArr", &DustClean::DustbinArr)
        .field("Pantext", &DustClean::Pantext)
        .field("StarPart", &DustClean::StarPart)
        .field("BinClip", &DustClean::BinClip)
        .field("Hand", &DustClean::Hand)
        .field("Handobjpos", &DustClean::Handobjpos)
        .field("OuterParent", &DustClean::OuterParent)
        .field("BroomStick", &DustClean::BroomStick)
        .field("BroomHit", &DustClean::BroomHit)
        .field("vacumPart", &DustClean::vacumPart)
        .field("DustobjArr", &DustClean::DustobjArr)
        .field("Loader", &DustClean::Loader)
        .field("LoaderBar", &DustClean::LoaderBar)
        .field("PanelInst", &DustClean::PanelInst)
        .field("PanelGrass", &DustClean::PanelGrass)
        .field("Tool", &DustClean::Tool)
        .field("Toolpos", &DustClean::Toolpos)
        .field("scratch", &DustClean::scratch)
        .state("CurntObj", &DustClean::CurntObj)
        .state("CurId", &DustClean::CurId)
        .state("count", &DustClean::count)
        .state("counterVal", &DustClean::counterVal)
        .state("DustList", &DustClean::DustList)
        .state("scaleval", &DustClean::scaleval)
        .handler("BeginDrag", &DustClean::BeginDrag)
        .handler("OnDrag", &DustClean::OnDrag)
        .handler("EndDrag", &DustClean::EndDrag)
        .handler("PanelInstClick", &DustClean::PanelInstClick)
        .handler("PanelGrassClick", &DustClean::PanelGrassClick)
        .handler("startFun", &DustClean::startFun)
        .handler("HandBroom", &DustClean::HandBroom)
        .handler("ToolHAnd", &DustClean::ToolHAnd);
}

// After three pieces this reads "3/10" in "Fruitsfarm" and "3/11" in "SheepFarm".
std::string DustClean::counterText() const {
    return std::to_string(count) + "/" + std::to_string(cleanUpSceneFor(scenes().activeSceneName()).rubbish);
}

// ---- the stage starts: the bin slides in -------------------------------------------------------

void DustClean::start() {
    scratch->setActive(false);
    if (Text* t = Pantext.get()) t->setText(counterText());
    EM::moveTo(Dustbin, outPos, Inpos, 1, gameObject(), "startFun");
    // vacuumStep indexes DustList with the patch index, so both lists need the same length.
    DustList.assign(DustobjArr.size(), 0);
}

void DustClean::startFun() { EM::arrowhandAnim(Hand, Handobjpos, Dustbin, 1); }

// ---- rubbish -----------------------------------------------------------------------------------

bool DustClean::isVacuum() const { return CurntObj && CurntObj->name() == "Vacum"; }

void DustClean::BeginDrag(Obj obj) {
    EM::HideHand(Hand);
    CurntObj = obj;
    // The piece's name is its index into DustbinArr: "3" gives 3, and a name without leading
    // digits gives 0. The vacuum leaves CurId alone.
    if (!isVacuum()) CurId = std::atoi(obj->name().c_str());
    // Taken before setParent, which replaces the parent and sibling index that putBack needs.
    Pos = obj->position();
    TempParent = obj->parent();
    TempIndex = obj->siblingIndex();
    obj->setParent(OuterParent);
}

void DustClean::OnDrag() {
    if (isVacuum()) {
        vacuumStep();
        return;
    }
    EM::getMousePosition(CurntObj);
    dustOpen->setActive(true);
    dustClose->setActive(false);
}

void DustClean::EndDrag() {
    if (EM::getDistance(CurntObj, Dustbin) < 2) {
        AudioControl::playOnce(2);
        AudioControl::playClip(BinClip);
        ++count;
        dustOpen->setActive(false);
        dustClose->setActive(true);
        if (ParticleSystem* p = StarPart.get()) p->emit(20);
        if (Text* t = Pantext.get()) t->setText(counterText());
        CurntObj->setActive(false);
        // An id outside DustbinArr shows no picture in the bin, yet the piece has been counted.
        if (CurId >= 0 && static_cast<size_t>(CurId) < DustbinArr.size())
            DustbinArr[static_cast<size_t>(CurId)]->setActive(true);
        if (count >= cleanUpSceneFor(scenes().activeSceneName()).rubbish) {
            EM::moveTo(Dustbin, Inpos, outPos, 1);
            EM::popUp(PanelInst, 0, 1, 0.5f);
        }
    }
    if (isVacuum()) {
        AudioControl::stopLooping();
        if (ParticleSystem* p = vacumPart.get()) p->gameObject()->setActive(false);
    }
    AudioControl::stopLooping();
    dustOpen->setActive(false);
    dustClose->setActive(true);
    putBack();
}

void DustClean::putBack() {
    // The parent comes first, because a sibling index counts within the current parent.
    CurntObj->setParent(TempParent);
    CurntObj->setSiblingIndex(TempIndex);
    CurntObj->setPosition(Pos);
}

// ---- the vacuum --------------------------------------------------------------------------------

void DustClean::PanelInstClick() {
    PanelInst->setActive(false);
    EM::popUp(BroomStick, 0, 1, 1, gameObject(), "HandBroom");
}

// at(0) throws on an empty list, so the stage needs at least one dust patch.
void DustClean::HandBroom() { EM::arrowhandAnim(Hand, BroomStick, DustobjArr.at(0), 1); }

void DustClean::vacuumStep() {
    // The step may finish while the finger is still down: the vacuum is put away by then and
    // must stay quiet until it is let go.
    if (!BroomStick->activeSelf()) return;
    EM::getMousePosition(CurntObj);
    AudioControl::playLoop(4);
    if (ParticleSystem* p = vacumPart.get()) {
        p->gameObject()->setActive(true);
        if (!p->isPlaying()) p->play();
    }
    const float patches = static_cast<float>(DustobjArr.size());
    for (size_t i = 0; i < DustobjArr.size(); ++i) {
        Obj patch = DustobjArr[i];
        if (EM::getDistance(BroomHit, patch) >= 1) continue;
        Loader->setActive(true);
        const float a = EM::getAlpha(patch);
        // Tests the alpha from before this step's fade. A patch starting at 1 needs about 90 steps
        // to reach 0.1 and is counted on the next one; DustList keeps it from being counted again.
        if (a <= 0.1f && DustList[i] == 0) {
            ++counterVal;
            DustList[i] = 1;
        }
        // A patch keeps fading under the nozzle, but never below clear.
        EM::setAlpha(patch, a > 0.01f ? a - 0.01f : 0.0f);
        // With 4 patches and a getAlpha total of 3, the fill is 1 - 3/4 = 0.25. Counted patches
        // are at 0.1 or less, so the bar stands at about 0.9 or more when the step ends.
        scaleval = 1 - EM::getAlpha(DustobjArr) / patches;
        LoaderBar->setLocalScale({scaleval, 1, 1});
        if (counterVal == static_cast<int>(DustobjArr.size())) {
            AudioControl::stopLooping();
            Loader->setActive(false);
            LoaderBar->setActive(false);
            // Hiding BroomStick makes the check at the top reject later drag events of the same
            // gesture.
            BroomStick->setActive(false);
            PanelGrass->setActive(true);
            CurntObj->setParent(OuterParent);
            CurntObj->setSiblingIndex(TempIndex);
            CurntObj->setPosition(Pos);
            return;
        }
    }
}

// ---- scraping ----------------------------------------------------------------------------------

void DustClean::PanelGrassClick() {
    PanelGrass->setActive(false);
    scratch->setActive(true);
    EM::popUp(Tool, 0, 1, 1, gameObject(), "ToolHAnd");
}

void DustClean::ToolHAnd() { EM::arrowhandAnim(Hand, Tool, Toolpos, 1); }

}  // namespace game
