/*
 * Runs the hen yard: it has the hen house built from two pieces, fills the hen points and brings
 * dragged props to the hens. The start either shows the finished house with its hens or offers the
 * first piece; placing piece 0 offers piece 1, and placing that one creates the hens. Pieces and
 * props have separate drag handlers but share CurObj and pos, so one drag must end before another
 * begins. The hens keep their own needs; this class only compares a prop's number with the need a
 * hen shows. HenFinal calls henAt and CreateHenOnFarm through the static instance.
 */
#include "game/animals/main_farm_controller.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/animals/hen.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

Ref<MainFarmController> MainFarmController::instance;

namespace {

// A piece whose input group is off is not offered yet (or is built): it takes no drag.
bool takesInput(Obj obj) {
    // A piece without a group takes input; with one, both flags must be on.
    auto* g = obj->getComponent<CanvasGroup>();
    return !g || (g->interactable && g->blocksRaycasts);
}

// A built piece's card stays, faded, so that it no longer looks like something to drag.
void showBuilt(Obj piece) {
    if (Obj card = piece->parent()) {
        EM::EnableDrag(card, false);
        EM::setAlpha(card, 0.4f);
    }
}

}  // namespace

void MainFarmController::describe(Describe<MainFarmController>& d) {
    d.field("HenPrefab", &MainFarmController::HenPrefab)
        .field("HenPoints", &MainFarmController::HenPoints)
        .field("TutorialObj", &MainFarmController::TutorialObj)
        .field("StartObj", &MainFarmController::StartObj)
        .field("DummyObj", &MainFarmController::DummyObj)
        .field("Hand", &MainFarmController::Hand)
        .state("AddHenCnt", &MainFarmController::AddHenCnt)
        .state("CurObj", &MainFarmController::CurObj)
        .state("stCnt", &MainFarmController::stCnt)
        .state("CurId", &MainFarmController::CurId)
        .handler("BeginDrag1", &MainFarmController::BeginDrag1)
        .handler("onDrag1", &MainFarmController::onDrag1)
        .handler("EndDrag1", &MainFarmController::EndDrag1)
        .handler("BeginDrag", &MainFarmController::BeginDrag)
        .handler("OnDrag", &MainFarmController::OnDrag)
        .handler("EndDrag", &MainFarmController::EndDrag)
        .handler("BackBtn", &MainFarmController::BackBtn)
        .handler("CreateHenOnFarm", &MainFarmController::CreateHenOnFarm)
        .handler("stopsnd", &MainFarmController::stopsnd);
}

// All pieces are locked before start runs, so that tutorial can release them one at a time.
void MainFarmController::awake() {
    for (Obj piece : TutorialObj) EM::EnableDrag(piece, false);
    instance = this;
}

void MainFarmController::start() {
    TopPanel::showWallet();
    if (store().getInt("HenHouse") == 1) {
        StartObj.at(0)->setActive(true);
        StartObj.at(1)->setActive(true);
        for (Obj piece : TutorialObj) showBuilt(piece);
        CreateHenOnFarm();
    } else {
        tutorial(stCnt);
    }
}

// The index k picks both the piece to drag and the place the hand points to; at() throws if either
// list is too short.
void MainFarmController::tutorial(int k) {
    Obj piece = TutorialObj.at(static_cast<size_t>(k));
    EM::EnableDrag(piece, true);
    EM::arrowhandAnim(Hand, piece, StartObj.at(static_cast<size_t>(k)), 1);
}

// ---- the hen house -----------------------------------------------------------------------------

void MainFarmController::BeginDrag1(Obj obj) {
    if (!takesInput(obj)) {
        // With CurObj empty, the other two handlers skip the rest of this drag.
        CurObj = {};
        return;
    }
    EM::HideHand(Hand);
    CurObj = obj;
    // The piece's name is its index into DummyObj and StartObj, so it has to be a number that fits
    // both lists.
    stCnt = std::atoi(obj->name().c_str());
    pos = obj->position();
    DummyObj.at(static_cast<size_t>(stCnt))->setActive(true);
}

void MainFarmController::onDrag1() {
    if (CurObj) EM::getMousePosition(CurObj);
}

void MainFarmController::EndDrag1() {
    if (!CurObj) return;
    AudioControl::stopLooping();
    const size_t k = static_cast<size_t>(stCnt);
    bool placed = false;
    // A drop closer than 2 units to the built part's place counts as a hit.
    if (EM::getDistance(CurObj, StartObj.at(k)) < 2) {
        placed = true;
        AudioControl::click();
        EM::EnableDrag(CurObj, false);
        showBuilt(CurObj);
        DummyObj.at(k)->setActive(false);
        StartObj.at(k)->setActive(true);
        AudioControl::playOnce(2);
        // Moving on by one selects the next stage: after piece 0 the value is 1 and piece 1 is
        // offered, after piece 1 it is 2 and the hens appear.
        ++stCnt;
        if (stCnt > 1) CreateHenOnFarm();
        else tutorial(stCnt);
    }
    if (stCnt <= 1) {
        store().setInt("HenHouse", 1);
        DummyObj.at(static_cast<size_t>(stCnt))->setActive(false);
    }
    // A placed piece goes back to its card as well, because the built part is a separate object
    // that has just been shown.
    CurObj->setPosition(pos);
    // A missed drop gives back the hint that the drag hid.
    if (!placed && stCnt <= 1) tutorial(stCnt);
}

// ---- the hens ----------------------------------------------------------------------------------

Hen* MainFarmController::henAt(size_t i) const {
    // A hen is the first child of its point. An index past the end, a lost or empty point and a
    // child without a Hen component all give null, which callers must test.
    if (i >= HenPoints.size()) return nullptr;
    GameObject* point = HenPoints[i].get();
    if (!point || point->childCount() == 0) return nullptr;
    GameObject* hen = point->child(0).get();
    return hen ? hen->getComponent<Hen>() : nullptr;
}

void MainFarmController::createHenAt(Obj point) {
    Obj hen = world().instantiate(HenPrefab, point);
    hen->setPosition(point->position());
    hen->setLocalScale(HenPrefab->localScale());
    // The name has to be set before Hen::start reads it as the save key. Since points are filled
    // in rising order, a counter that begins at 0 gives each hen the index of its point.
    hen->setName(std::to_string(AddHenCnt));
    hen->setActive(true);
    ++AddHenCnt;
}

void MainFarmController::CreateHenOnFarm() {
    if (HenPoints.empty()) return;
    // A stored count beyond the points would index past them; the points bound the flock.
    const int n = std::min(store().getInt("TotalHen"), static_cast<int>(HenPoints.size()) - 1);
    // The count is the last index to fill: a stored 2 fills points 0, 1 and 2, and a stored 9 with
    // five points is cut to 4. Occupied points are skipped, so calling this again after the nest
    // step adds only the hens that are due. A count of 0 still gives the yard its first hen.
    if (n > 0) {
        for (int i = 0; i <= n; ++i) {
            Obj point = HenPoints[static_cast<size_t>(i)];
            if (point->childCount() == 0) createHenAt(point);
        }
    } else if (HenPoints[0]->childCount() == 0 && static_cast<size_t>(AddHenCnt) < HenPoints.size()) {
        createHenAt(HenPoints[static_cast<size_t>(AddHenCnt)]);
    }
}

// ---- props -------------------------------------------------------------------------------------

void MainFarmController::BeginDrag(Obj obj) {
    CurObj = obj;
    pos = obj->position();
    // A prop's name is the id of the need it serves, and EndDrag compares it with the hen's
    // OrderId.
    CurId = std::atoi(obj->name().c_str());
}

void MainFarmController::OnDrag() { EM::getMousePosition(CurObj); }

void MainFarmController::EndDrag() {
    if (!CurObj) return;
    for (size_t i = 0; i < HenPoints.size(); ++i) {
        Hen* hen = henAt(i);
        // The loop goes on after a hit, so a prop dropped within 2 units of two hens that show the
        // same need serves both.
        if (!hen || EM::getDistance(CurObj, HenPoints[i]) >= 2) continue;
        AudioControl::click();
        // OrderId keeps its value while a need is being served, so the visible bubble is what
        // shows that the request is still open.
        if (CurId == hen->OrderId && hen->Popup->activeSelf()) {
            AudioControl::playLoop(8);
            // Two seconds match the wait in Hen::AnimFalse, so the sound ends as the hen stands up
            // again.
            invoke("stopsnd", 2.0f);
            hen->PlayAnimObj(CurId);
        }
    }
    // The prop returns to its place after a hit or a miss, ready for the next hen.
    CurObj->setPosition(pos);
}

void MainFarmController::stopsnd() { AudioControl::stopLooping(); }

void MainFarmController::BackBtn() {
    AudioControl::click();
    scenes().load("Menu");
}

}  // namespace game
