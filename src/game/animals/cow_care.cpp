/*
 * Takes the stable from an empty plot to finished cows: the house and wall pieces are dragged in,
 * then the cows ask for their needs in shuffled orders until their bars are full. The controller
 * walks AnimalParent's children and works on the record that recordOf finds on each. Serving a
 * need hides the bubble and starts a timed routine on the record; its barStep grows the bar, and
 * the end of that tween calls OnComplete on the controller, which asks for the next need and
 * saves. Drags share currObj, TempParent, TempIndex and pos, so a begin-drag must run before its
 * drag and end-drag.
 */
#include "game/animals/cow_care.h"

#include <cstdlib>

#include "engine/components/animator.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

Ref<CowCare> CowCare::instance;
Ref<CowCare> CowCare::CowDragIns;

namespace {

// Starts an animator state without touching the object's visibility.
void startState(Obj obj, const std::string& state) {
    // An object without an Animator is passed over. The animator is enabled first because it may
    // have been left switched off.
    if (auto* a = obj->getComponent<Animator>()) {
        a->setEnabled(true);
        a->play(state);
    }
}

// The object's name is its id: "2" gives 2. A name that does not start with a number gives 0, so
// it would be handled as prop or piece 0.
int idOf(Obj o) { return std::atoi(o->name().c_str()); }

// A null handle counts as hidden, so callers need no check of their own.
bool shown(Obj o) { return o && o->activeSelf(); }

}  // namespace

// These names are also looked up as strings, such as "Startgame" in invoke and "OnComplete" in
// barStep. Renaming a handler means changing both places.
void CowCare::describe(Describe<CowCare>& d) {
    d.field("AnimalParent", &CowCare::AnimalParent)
        .field("PropsParent", &CowCare::PropsParent)
        .field("HandAnim", &CowCare::HandAnim)
        .field("PanelProps", &CowCare::PanelProps)
        .field("PanelHouse", &CowCare::PanelHouse)
        .field("PanelWall", &CowCare::PanelWall)
        .field("HousePlace", &CowCare::HousePlace)
        .field("DummyHouse", &CowCare::DummyHouse)
        .field("wallObj", &CowCare::wallObj)
        .field("WallShadow", &CowCare::WallShadow)
        .field("DummyCow", &CowCare::DummyCow)
        .field("popupSpr", &CowCare::popupSpr)
        .field("LoaderpopupSpr", &CowCare::LoaderpopupSpr)
        .field("Popups", &CowCare::Popups)
        .field("CowObj", &CowCare::CowObj)
        .field("CowModel", &CowCare::CowModel)
        .field("LoaderBG", &CowCare::LoaderBG)
        .field("LoaderBar", &CowCare::LoaderBar)
        .field("Loaderpopups", &CowCare::Loaderpopups)
        .field("PoopObj", &CowCare::PoopObj)
        .field("PoopParticle", &CowCare::PoopParticle)
        .field("FinalProps", &CowCare::FinalProps)
        .field("ArrowAnim", &CowCare::ArrowAnim)
        .field("OrderArr", &CowCare::OrderArr)
        .field("AnimLabels", &CowCare::AnimLabels)
        .state("CurrProcessVal", &CowCare::CurrProcessVal)
        .state("currObj", &CowCare::currObj)
        .state("currId", &CowCare::currId)
        .handler("OnBeginDrag", &CowCare::OnBeginDrag)
        .handler("OnDrag", &CowCare::OnDrag)
        .handler("OnEndDrag", &CowCare::OnEndDrag)
        .handler("OnBeginDrag1", &CowCare::OnBeginDrag1)
        .handler("OnDrag1", &CowCare::OnDrag1)
        .handler("OnEndDrag1", &CowCare::OnEndDrag1)
        .handler("OnCowBeginDrag", &CowCare::OnCowBeginDrag)
        .handler("OnCowEndDrag", &CowCare::OnCowEndDrag)
        .handler("DestroyObj", &CowCare::DestroyObj)
        .handler("Startgame", &CowCare::Startgame)
        .handler("OnComplete", &CowCare::OnComplete);
}

// Gives nullptr for a null handle and for a child without a CowCare, which is why the loops over
// AnimalParent skip such children instead of stopping.
CowCare* CowCare::recordOf(Obj animal) {
    GameObject* g = animal.get();
    return g ? g->getComponent<CowCare>() : nullptr;
}

// With OrderArr {2, 0, 3, 1}, a CurrProcessVal of 1 gives need 0, and 4 gives -1 because the list
// is used up. The negative test comes first, since the cast would turn a negative value into a
// huge index.
int CowCare::currentNeed() const {
    if (CurrProcessVal < 0 || static_cast<size_t>(CurrProcessVal) >= OrderArr.size()) return -1;
    return OrderArr[static_cast<size_t>(CurrProcessVal)];
}

// A card whose piece is built stays, faded, so that it no longer looks like something to drag.
void CowCare::showBuilt(Obj card) {
    if (!card) return;
    EM::EnableDrag(card, false);
    EM::setAlpha(card, 0.4f);
}

// ---- saving ------------------------------------------------------------------------------------

void CowCare::saveCow(int i) const {
    CowCare* r = recordOf(AnimalParent->child(static_cast<size_t>(i)));
    if (!r) return;
    ProgressStore& s = store();
    const StableRules keys = rules();
    // This 1 marks the cow as having saved state. Without it onEnable ignores the other keys and
    // shuffles a new order. The keys come from the controller's rules, the values from the cow's
    // record.
    s.setInt(keys.enableKey(i), 1);
    s.setInt(keys.processKey(i), r->CurrProcessVal);
    for (int k = 0; k < 4 && static_cast<size_t>(k) < r->OrderArr.size(); ++k)
        s.setInt(keys.orderKey(i, k), r->OrderArr[static_cast<size_t>(k)]);
}

// Child positions serve as cow numbers in the keys, so the order of AnimalParent's children has to
// stay the same between saving and loading.
void CowCare::saveAllCows() const {
    for (size_t i = 0; i < AnimalParent->childCount(); ++i) saveCow(static_cast<int>(i));
}

// ---- activation and showing the cows -----------------------------------------------------------

void CowCare::onEnable() {
    const StableRules keys = rules();
    // Nothing is built yet, so only the first building hint is shown. The cows are started later,
    // by OnEndDrag1, once both pieces stand.
    if (store().getInt(keys.built) == 0) {
        EM::arrowhandAnim(HandAnim, PanelHouse, HousePlace, 1);
        return;
    }
    DummyCow->setActive(false);
    DummyHouse->setActive(true);
    wallObj->setActive(true);
    // The stable already stands, so neither piece may be dragged in a second time.
    EM::EnableDrag(PanelHouse, false);
    EM::EnableDrag(PanelWall, false);
    showBuilt(PanelHouse);
    showBuilt(PanelWall);
    ProgressStore& s = store();
    for (size_t i = 0; i < AnimalParent->childCount(); ++i) {
        CowCare* r = recordOf(AnimalParent->child(i));
        if (!r) continue;
        const int n = static_cast<int>(i);
        if (s.getInt(keys.enableKey(n)) == 1) {
            r->CurrProcessVal = s.getInt(keys.processKey(n));
            // Sized before the writes, so that the four stored ids fit whatever length the list
            // had.
            r->OrderArr.resize(4);
            for (int k = 0; k < 4; ++k) r->OrderArr[static_cast<size_t>(k)] = s.getInt(keys.orderKey(n, k));
        } else {
            // A cow without saved state gets its order here and is saved at once, so that the next
            // activation finds the same order instead of shuffling again.
            EM::ShuffleArray(r->OrderArr);
            saveCow(n);
        }
    }
    // The delay begins after the loop, so Startgame finds the restored order and position in the
    // records.
    invoke("Startgame", 2.0f);
}

void CowCare::fillLoaderIcons(CowCare& r) const {
    // Slot k shows the k-th need to come, not need k: with OrderArr {3, 1, 0, 2}, slot 0 gets
    // picture 3. The shortest list sets the limit, and an id without a picture leaves its slot
    // unchanged. The pictures are the controller's, the slots the record's.
    for (size_t k = 0; k < 4 && k < r.Loaderpopups.size() && k < r.OrderArr.size(); ++k) {
        const int need = r.OrderArr[k];
        if (need < 0 || static_cast<size_t>(need) >= LoaderpopupSpr.size()) continue;
        if (auto* img = r.Loaderpopups[k]->getComponent<Image>()) img->sprite = LoaderpopupSpr[static_cast<size_t>(need)];
    }
}

void CowCare::showDone(CowCare& r) const {
    r.LoaderBG->setActive(false);
    r.FinalProps->setActive(true);
    // The done cow is itself the button that leads to DestroyObj, so its group is detached from
    // its parents' groups and its Button is switched on.
    if (auto* g = r.CowObj->getComponent<CanvasGroup>()) g->ignoreParentGroups = true;
    if (auto* b = r.CowObj->getComponent<Button>()) b->setEnabled(true);
    r.ArrowAnim->setActive(true);
}

// Hint, animation and input of r's current need (needs 0..3 only).
void CowCare::askNeed(CowCare& r) {
    // The controller's rules decide whether hints appear, while the objects they point at are
    // taken from the record.
    const bool hints = rules().needHints;
    switch (r.currentNeed()) {
        case 3:
            if (hints) EM::arrowhandAnim(r.HandAnim, r.CowObj, r.DummyHouse, 1);
            startState(r.CowObj, "CowSleep");
            // Dragging to bed is opened only when sleep is the current need; OnCowEndDrag closes
            // it again once the cow lies down.
            EM::EnableDrag(r.CowModel, true);
            break;
        case 2:
            startState(r.CowObj, "CowPoop");
            // No hint yet: the droppings it would point to appear half a second later, and the
            // routine gives the hint then.
            r.startRoutine(r.StopAnimPoopAnim());
            break;
        case 0:
        case 1:
            // The need id is used directly as an index into the record's PanelProps, so that list
            // must hold at least the props 0 and 1.
            if (hints) EM::arrowhandAnim(r.HandAnim, r.PanelProps[static_cast<size_t>(r.currentNeed())], r.Popups, 1);
            break;
        default: break;
    }
}

void CowCare::Startgame() {
    for (size_t i = 0; i < AnimalParent->childCount(); ++i) {
        CowCare* r = recordOf(AnimalParent->child(i));
        if (!r) continue;
        // 4 means every need is met, so the cow goes straight to its done state; any lower value
        // gets a bubble and a bar.
        if (r->CurrProcessVal < 4) {
            const int need = r->currentNeed();
            if (need >= 0 && static_cast<size_t>(need) < popupSpr.size())
                if (auto* img = r->Popups->getComponent<Image>()) img->sprite = popupSpr[static_cast<size_t>(need)];
            r->Popups->setActive(true);
            r->LoaderBG->setActive(true);
            // The bar is set from the counter, not from its last scale: 3 completed needs give 3 *
            // 0.25 = 0.75. barStep later adds to this value.
            r->LoaderBar->setLocalScale({r->CurrProcessVal * 0.25f, 1, 1});
        } else {
            showDone(*r);
        }
        fillLoaderIcons(*r);
        if (r->CurrProcessVal <= 3) askNeed(*r);
    }
}

// ---- building the stable -----------------------------------------------------------------------

void CowCare::OnBeginDrag1(Obj Obj) {
    EM::HideHand(HandAnim);
    currObj = Obj;
    currId = idOf(Obj);
    TempParent = Obj->parent();
    TempIndex = Obj->siblingIndex();
    pos = Obj->position();
    // Parent, sibling index and position are read before this move, because it changes them and
    // putBack needs the old ones.
    Obj->setParent(PropsParent);
    if (currId == 0) HousePlace->setActive(true);
    if (currId == 1) WallShadow->setActive(true);
}

void CowCare::OnDrag1() { EM::getMousePosition(currObj); }

void CowCare::OnEndDrag1() {
    const StableRules keys = rules();
    // A piece counts as placed within 2 units of its target. A drop further away changes nothing
    // and falls through to putBack.
    if (currId == 0 && EM::getDistance(currObj, HousePlace) < 2) {
        AudioControl::playOnce(2);
        store().setInt(keys.house, 1);
        DummyHouse->setActive(true);
        EM::EnableDrag(currObj, false);
        // TempParent is the panel the piece was taken from, so the card is what gets faded, not
        // the piece.
        showBuilt(TempParent);
        // The hint leads on to the wall only if it is still missing, as the pieces may be built in
        // either order.
        if (!wallObj->activeSelf()) EM::arrowhandAnim(HandAnim, PanelWall, wallObj, 1);
    }
    if (currId == 1 && EM::getDistance(currObj, wallObj) < 2) {
        AudioControl::playOnce(2);
        store().setInt(keys.wall, 1);
        wallObj->setActive(true);
        EM::EnableDrag(currObj, false);
        showBuilt(TempParent);
        if (keys.hintHouseAfterWall && !DummyHouse->activeSelf()) EM::arrowhandAnim(HandAnim, PanelHouse, HousePlace, 1);
    }
    // The dragged piece returns to its card after a hit too; what stands in the yard is the
    // separate built object.
    putBack();
    // Both built objects are tested rather than the piece just dropped, so the second piece
    // completes the stable whichever it is.
    if (DummyHouse->activeSelf() && wallObj->activeSelf()) {
        for (size_t i = 0; i < AnimalParent->childCount(); ++i) {
            CowCare* r = recordOf(AnimalParent->child(i));
            if (!r) continue;
            EM::ShuffleArray(r->OrderArr);
            fillLoaderIcons(*r);
            // From now on onEnable skips the building and loads the cows instead.
            store().setInt(keys.built, 1);
            r->LoaderBG->setActive(true);
            invoke("Startgame", 2.0f);
        }
    }
    // The drop marker goes away after a miss as well as after a hit.
    if (currId == 0) HousePlace->setActive(false);
    if (currId == 1) WallShadow->setActive(false);
}

void CowCare::putBack() {
    // The parent comes first, because the sibling index counts within it. The position comes last,
    // so that the changes of parent cannot shift it.
    currObj->setParent(TempParent);
    currObj->setSiblingIndex(TempIndex);
    currObj->setPosition(pos);
}

// ---- props -------------------------------------------------------------------------------------

void CowCare::OnBeginDrag(Obj obj) {
    EM::HideHand(HandAnim);
    currObj = obj;
    currId = idOf(obj);
    TempParent = obj->parent();
    TempIndex = obj->siblingIndex();
    pos = obj->position();
    obj->setParent(PropsParent);
}

void CowCare::OnDrag() { EM::getMousePosition(currObj); }

void CowCare::OnEndDrag() {
    // With this rule set, reaching a cow with an open bubble clicks even when the prop is not the
    // one it wants.
    const bool clickOnReach = rules().clickOnPropReach;
    if (currId == 0 || currId == 1) {
        for (size_t i = 0; i < AnimalParent->childCount(); ++i) {
            CowCare* r = recordOf(AnimalParent->child(i));
            if (!r) continue;
            // Set before the distance test and for each record in turn, so after the loop it holds
            // the last record, not necessarily the cow that was served.
            instance = r;
            // An open bubble means the cow is waiting. While it is busy the bubble is hidden, so a
            // second drop cannot start another routine and count the need twice.
            if (EM::getDistance(currObj, r->CowObj) < 1 && r->Popups->activeSelf()) {
                if (clickOnReach) AudioControl::click();
                if (currId == r->currentNeed()) {
                    AudioControl::playOnce(currId == 0 ? 4 : 5);
                    if (static_cast<size_t>(currId) < r->AnimLabels.size())
                        startState(r->CowObj, r->AnimLabels[static_cast<size_t>(currId)]);
                    // StopAnim takes this item away again through hidePropItems after 3 seconds.
                    r->showPropItem(currId);
                    r->Popups->setActive(false);
                    // The routine runs on the cow's record, but the object passed along is the
                    // controller's, because OnComplete has to be called there.
                    r->startRoutine(r->StopAnim(gameObject()));
                }
            }
        }
    } else if (currId == 2) {
        for (size_t i = 0; i < AnimalParent->childCount(); ++i) {
            CowCare* r = recordOf(AnimalParent->child(i));
            if (!r) continue;
            // The broom is measured against the droppings, not against the cow as props 0 and 1
            // are.
            if (EM::getDistance(currObj, r->PoopObj) < 1) {
                AudioControl::click();
                // The bubble is hidden while the cow is busy: a second broom must not serve the
                // same droppings twice (that would skip the cow's next need).
                if (r->currentNeed() == 2 && shown(r->PoopObj) && r->Popups->activeSelf()) {
                    r->Popups->setActive(false);
                    EM::FadeTo(r->PoopObj, 1, 0, 2);
                    r->PoopParticle->setActive(true);
                    AudioControl::playOnce(3);
                    r->startRoutine(r->CallPoopClean(gameObject()));
                }
            }
        }
    }
    putBack();
}

// ---- a cow to bed ------------------------------------------------------------------------------

void CowCare::OnCowBeginDrag(Obj obj) {
    EM::HideHand(HandAnim);
    currObj = obj;
    // The record sits on the handle's parent, so it must be fetched before the handle is moved
    // under PropsParent.
    CowCare* r = recordOf(obj->parent());
    // Kept for the drop, when the handle's parent no longer leads to the cow. The virtual setter
    // lets a derived stable keep its own dragged animal.
    setDragged(r);
    if (r) {
        // Remembered, so that a drop short of the house brings them back.
        hiddenForDrag_ = {shown(r->Popups), shown(r->LoaderBG), shown(r->ArrowAnim)};
        r->Popups->setActive(false);
        r->LoaderBG->setActive(false);
        r->ArrowAnim->setActive(false);
    }
    TempParent = obj->parent();
    TempIndex = obj->siblingIndex();
    pos = obj->position();
    obj->setParent(PropsParent);
}

void CowCare::OnCowEndDrag() {
    CowCare* r = dragged();
    // Three conditions besides a record: the handle is within 1 unit of the bed, no cow is shown
    // asleep there, and sleep is this cow's current need.
    if (r && EM::getDistance(currObj, r->HousePlace) < 1 && !r->DummyCow->activeSelf() && r->currentNeed() == 3) {
        AudioControl::click();
        // The sleeping figure also marks the bed as taken until OverSleep hides it 3 seconds
        // later.
        r->DummyCow->setActive(true);
        r->CowObj->setActive(false);
        EM::EnableDrag(r->CowModel, false);
        r->startRoutine(r->OverSleep(gameObject()));
    } else if (r) {
        // Missed: the cow still wants to sleep; show its bubble, its bar and the hint again.
        r->Popups->setActive(hiddenForDrag_[0]);
        r->LoaderBG->setActive(hiddenForDrag_[1]);
        r->ArrowAnim->setActive(hiddenForDrag_[2]);
        if (r->currentNeed() == 3 && rules().needHints) EM::arrowhandAnim(r->HandAnim, r->CowObj, r->DummyHouse, 1);
    }
    // The handle returns to its cow after a hit or a miss, so it is in place when the cow appears
    // again.
    putBack();
}

// ---- the need's action, then the bar step --------------------------------------------------------

void CowCare::barStep(Obj handler) {
    // The target is built on the present scale, so 0.5 grows to 0.75. The cow's own object goes
    // along as the argument, which tells OnComplete whose bar has finished.
    const float x = LoaderBar->localScale().x;
    EM::scaleTo(LoaderBar, x + 0.25f, 1, 1, 2, handler, "OnComplete", gameObject());
    // Counted as the tween starts, so OnComplete already finds the following need in currentNeed,
    // or -1 after the fourth.
    ++CurrProcessVal;
}

Routine CowCare::StopAnim(Obj handler) {
    co_await seconds(3);
    hidePropItems();
    startState(CowObj, "CowStand");
    barStep(handler);
}

Routine CowCare::CallPoopClean(Obj handler) {
    co_await seconds(3);
    PoopParticle->setActive(false);
    barStep(handler);
}

Routine CowCare::OverSleep(Obj handler) {
    co_await seconds(3);
    DummyCow->setActive(false);
    CowObj->setActive(true);
    // The bar was hidden when the drag began; it has to be back before barStep so that its growth
    // can be seen.
    LoaderBG->setActive(true);
    barStep(handler);
}

Routine CowCare::StopAnimPoopAnim() {
    // Gives the state started by askNeed half a second to play before the cow stands up again.
    co_await seconds(0.5f);
    startState(CowObj, "CowStand");
    // From here the broom can work: OnEndDrag serves need 2 only while this object is shown.
    PoopObj->setActive(true);
    const int need = currentNeed();
    if (rules().needHints && need >= 0 && static_cast<size_t>(need) < PanelProps.size())
        EM::arrowhandAnim(HandAnim, PanelProps[static_cast<size_t>(need)], PoopObj, 1);
}

void CowCare::OnComplete(Obj a) {
    CowCare* r = recordOf(a);
    if (!r) return;
    // With four needs, a counter of 4 ends the cow's round; 3 still leaves the last one to ask
    // for.
    if (static_cast<size_t>(r->CurrProcessVal) == r->OrderArr.size()) {
        showDone(*r);
        return;
    }
    const int need = r->currentNeed();
    // Here the pictures come from the record's own list, whereas Startgame uses the controller's.
    // If the record's list is empty, the old picture stays in the bubble.
    if (need >= 0 && static_cast<size_t>(need) < r->popupSpr.size())
        if (auto* img = r->Popups->getComponent<Image>()) img->sprite = r->popupSpr[static_cast<size_t>(need)];
    r->Popups->setActive(true);
    askNeed(*r);
    saveAllCows();
}

// ---- the done cow ------------------------------------------------------------------------------

void CowCare::DestroyObj(Obj Obj) {
    EM::HideHand(HandAnim);
    if (CowCare* r = recordOf(Obj)) {
        // Only the pressed cow starts over, with a new order and no needs met; the others keep
        // their progress.
        EM::ShuffleArray(r->OrderArr);
        r->CurrProcessVal = 0;
    }
    for (size_t i = 0; i < AnimalParent->childCount(); ++i) {
        // Saved before the object is destroyed, because the record goes with it and the next
        // activation rebuilds the cow's state from the store.
        saveCow(static_cast<int>(i));
        world().destroy(AnimalParent->child(i));
    }
}

}  // namespace game
