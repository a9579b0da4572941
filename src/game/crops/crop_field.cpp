/*
 * Runs a field of crop spots: digging them, serving the needs of their patches from the panel,
 * spraying insects and counting the harvest. PathAdder digs the first free spot and records it in
 * the store, from which start rebuilds the field on the next visit. A dragged panel item is
 * represented by Runobj, and EndDrag gives it to a patch whose open bubble asks for it. The spray
 * works beside this, with InsectsId deciding when it goes away and whether the panel may open. The
 * CropRules table supplies the keys and the rules that differ between fields.
 */
#include "game/crops/crop_field.h"

#include <algorithm>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "game/crops/crop_patch.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/scene_helpers.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

namespace {

// Sound ids of the scene's sound player.
constexpr int kCareClip = 6;
constexpr int kSprayLoop = 5;

// Both reaches are exclusive: a distance of exactly 2 is already a miss.
constexpr float kDropReach = 2.0f;   // world units, drag image to spot
constexpr float kSprayReach = 2.0f;  // world units, spray to insects

// A name that does not start with a number gives 0, the same id as the first item.
int idOf(Obj o) { return std::atoi(o->name().c_str()); }

}  // namespace

void CropField::describe(Describe<CropField>& d) {
    d.field("SandTool", &CropField::SandTool)
        .field("VegSand", &CropField::VegSand)
        .field("Runobj", &CropField::Runobj)
        .field("Panel", &CropField::Panel)
        .field("Spray", &CropField::Spray)
        .field("traypos", &CropField::traypos)
        .field("HoleObj", &CropField::HoleObj)
        .field("Arrow", &CropField::Arrow)
        .field("postionpoints", &CropField::postionpoints)
        .field("PanelObj", &CropField::PanelObj)
        .field("Movepos", &CropField::Movepos)
        .state("isStart", &CropField::isStart)
        .state("CurObj", &CropField::CurObj)
        .state("CurId", &CropField::CurId)
        .state("InsectsId", &CropField::InsectsId)
        .state("ResetId", &CropField::ResetId)
        .state("isSprayMovable", &CropField::isSprayMovable)
        .state("a", &CropField::a)
        .state("StoreFruitCnt", &CropField::StoreFruitCnt)
        .handler("PathAdder", &CropField::PathAdder)
        .handler("AddSand", &CropField::AddSand)
        .handler("BeginDrag", &CropField::BeginDrag)
        .handler("onDrag", &CropField::onDrag)
        .handler("EndDrag", &CropField::EndDrag)
        .handler("SprayBeginDrag", &CropField::SprayBeginDrag)
        .handler("SprayOnDrag", &CropField::SprayOnDrag)
        .handler("SprayEndDrag", &CropField::SprayEndDrag)
        .handler("BackBtn", &CropField::BackBtn)
        .handler("PanelOff", &CropField::PanelOff)
        .handler("PanelOn", &CropField::PanelOn)
        .handler("SprayEnable", &CropField::SprayEnable)
        .handler("storepurchese", &CropField::storepurchese);
}

// makeRules runs once, on the first call, and the result is kept. The returned reference points at
// the member, so callers may hold it through a whole method.
const CropRules& CropField::rules() const {
    if (!haveRules_) {
        rules_ = makeRules();
        haveRules_ = true;
    }
    return rules_;
}

CropPatch* CropField::patchAt(size_t i) const {
    if (i >= postionpoints.size()) return nullptr;
    GameObject* spot = postionpoints[i].get();
    if (!spot) return nullptr;
    // The patch is the spot's last child; a digging tool may stand before it for a moment.
    for (size_t c = spot->childCount(); c-- > 0;)
        if (auto* p = spot->child(c)->getComponent<CropPatch>()) return p;
    return nullptr;
}

// ---- creation and start ------------------------------------------------------------------------

void CropField::awake() {
    const CropKeys& k = rules().keys;
    StoreFruitCnt.assign(static_cast<size_t>(rules().crops), 0);
    for (int n = 0; n < rules().crops; ++n) StoreFruitCnt[static_cast<size_t>(n)] = store().getInt(k.at(k.harvested, n));
}

void CropField::start() {
    const CropRules& r = rules();
    ProgressStore& s = store();
    if (r.showsWallet) TopPanel::showWallet();
    Arrow->setActive(s.getInt(r.keys.tutorial) != 1);
    becomeInstance();
    // One entry per spot, 1 once the spot is dug; it is filled again from the store below.
    isStart.assign(postionpoints.size(), 0);
    // BeginDrag reads an item's id from its name, so the place in PanelObj becomes the id.
    for (size_t i = 0; i < PanelObj.size(); ++i) PanelObj[i]->setName(std::to_string(i));

    // A reference, so the additions below outlast this method, and the count goes on from the
    // value found there.
    int& restored = restoredSpots();
    for (size_t i = 0; i < postionpoints.size(); ++i) {
        const int n = static_cast<int>(i);
        // AddSand sets this flag when a spot is dug; here it brings the patch back.
        if (s.getInt(r.keys.at(r.keys.seedOn, n)) == 1) {
            Obj patch = plantAt(i, VegSand);
            isStart[i] = 1;
            if (auto* p = patch->getComponent<CropPatch>()) {
                if (r.restoreIdFromStore) p->resetId();
                else p->PosCheckId = n;
            }
        }
        // Must come after the id was restored above, because the insects key is built from
        // PosCheckId.
        if (CropPatch* p = patchAt(i)) {
            const int insects = s.getInt(r.keys.at(r.keys.insects, p->PosCheckId));
            if (insects == 1 || insects == 2) Panel->setActive(true);
        }
        if (isStart[i]) {
            ++restored;
            // Once no spot is left to dig, HoleObj has no more use and is hidden.
            if (restored >= static_cast<int>(postionpoints.size())) HoleObj->setActive(false);
        }
    }
}

// A copy of tpl on spot i, at the spot's position and local scale, active.
Obj CropField::plantAt(size_t i, Obj tpl) {
    Obj spot = postionpoints[i];
    Obj o = world().instantiate(tpl, spot);
    o->setPosition(spot->position());
    o->setLocalScale(spot->localScale());
    o->setActive(true);
    return o;
}

// ---- digging -----------------------------------------------------------------------------------

void CropField::PathAdder() {
    const CropRules& r = rules();
    if (r.arrowHidesOnEveryPress) Arrow->setActive(false);
    AudioControl::click();
    // Starts at 1 to include the spot about to be dug. With five spots and 0 to 3 taken, it
    // reaches 5 at spot 3, so HoleObj hides in the same press that digs spot 4.
    int counter = 1;
    for (size_t i = 0; i < postionpoints.size(); ++i) {
        if (isStart.size() > i && isStart[i]) {
            ++counter;
            if (counter >= static_cast<int>(postionpoints.size())) HoleObj->setActive(false);
            continue;
        }
        // Added entries start at 0 and existing ones keep their value, so growing the list forgets
        // no dug spot.
        if (isStart.size() <= i) isStart.resize(postionpoints.size(), 0);
        isStart[i] = 1;
        store().setInt(r.keys.tutorial, 1);
        if (!r.arrowHidesOnEveryPress) Arrow->setActive(false);
        // The tool goes in before the patch, so the patch ends up as the last child, where patchAt
        // looks first.
        Obj tool = plantAt(i, SandTool);
        AddSand(static_cast<int>(i));
        startRoutine(removeTool(tool));
        // One press digs one spot.
        return;
    }
}

Routine CropField::removeTool(Obj tool) {
    co_await seconds(0.35f);
    // The tool may have gone during the wait, for instance together with its spot.
    if (tool) world().destroy(tool);
}

// Plants the patch on spot n and records it, so that start can restore it. It does not touch
// isStart; PathAdder marks the spot before calling it.
void CropField::AddSand(int n) {
    if (n < 0 || static_cast<size_t>(n) >= postionpoints.size()) return;
    const CropKeys& k = rules().keys;
    Obj patch = plantAt(static_cast<size_t>(n), VegSand);
    store().setInt(k.at(k.seedOn, n), 1);
    if (auto* p = patch->getComponent<CropPatch>()) p->PosCheckId = n;
    store().setInt(k.at(k.positionCheck, n), n);
}

// ---- panel items -------------------------------------------------------------------------------

void CropField::BeginDrag(Obj obj) {
    CurObj = obj;
    CurId = idOf(obj);
    // Runobj takes the item's place and picture and follows the finger from here on, so the item
    // itself stays in the panel.
    Runobj->setPosition(obj->position());
    EM::SetSprite(Runobj, EM::GetSprite(obj), 100, true);
    EM::SetScale(Runobj, 0.7f);
}

void CropField::onDrag() { EM::getMousePosition(Runobj); }

void CropField::EndDrag() {
    const CropRules& r = rules();
    // Serves at most one patch per drop. A spot that fails a test is passed over rather than
    // ending the search, so another spot within reach can still take the item.
    for (size_t i = 0; i < postionpoints.size(); ++i) {
        if (EM::getDistance(Runobj, postionpoints[i]) >= kDropReach) continue;
        if (i >= isStart.size() || !isStart[i]) continue;
        CropPatch* p = patchAt(i);
        if (!p) continue;
        GameObject& patch = p->go();
        // A patch accepts something only while its bubble is showing.
        if (patch.childCount() <= r.bubbleChild || !patch.child(r.bubbleChild)->activeSelf()) continue;
        const int need = p->OrderId;
        if (!r.fulfils(need, CurId)) continue;
        // Need 0 is the seed: the dropped item's id becomes the patch's crop and is stored under
        // the spot's index. Need 4 goes on through FinalNextOrderShow, the other needs through
        // NextOrderShow.
        if (need == 0) {
            AudioControl::click();
            p->isSeed = true;
            p->CurId = CurId;
            store().setInt(r.keys.at(r.keys.crop, static_cast<int>(i)), CurId);
            Runobj->setActive(false);
            p->NextOrderShow();
        } else if (need == 4) {
            AudioControl::playOnce(kCareClip);
            p->isSeed = true;
            Runobj->setActive(false);
            p->FinalNextOrderShow();
        } else {
            AudioControl::playOnce(kCareClip);
            p->isSeed = true;
            Runobj->setActive(false);
            p->NextOrderShow();
        }
        return;
    }
    // No patch took the item: only the dragged picture disappears, and no need is counted as
    // served.
    Runobj->setActive(false);
}

// ---- the spray ---------------------------------------------------------------------------------

void CropField::SprayEnable() {
    // The flag stays up until SprayOnDrag puts the spray away, so repeated calls do not start the
    // flight again.
    if (isSprayMovable) return;
    isSprayMovable = true;
    // The panel and the popups close only when the spray has arrived, 1 s later.
    EM::moveTo(Spray, Movepos.at(0), Movepos.at(1), 1, gameObject(), "PanelOff");
}

void CropField::PanelOff() {
    Panel->setActive(false);
    Runobj->setActive(false);
    for (size_t i = 0; i < postionpoints.size(); ++i)
        if (CropPatch* p = patchAt(i)) p->Popup->setActive(false);
}

void CropField::PanelOn() {
    // The panel stays shut while InsectsId is above ResetId: with ResetId at 0, three insects left
    // keep it closed and none left let it open.
    if (ResetId < InsectsId) return;
    Panel->setActive(true);
    for (size_t i = 0; i < postionpoints.size(); ++i)
        if (CropPatch* p = patchAt(i)) p->showPopups();
}

void CropField::SprayBeginDrag(Obj obj) { CurObj = obj; }

// Only the sound ends; the spray stays where it was let go.
void CropField::SprayEndDrag() { AudioControl::stopLooping(); }

void CropField::SprayOnDrag() {
    const CropRules& r = rules();
    // Once put away the spray sprays no more, even while the finger that held it still moves.
    if (!CurObj->activeInHierarchy()) return;
    EM::getMousePosition(CurObj);
    if (CurObj->name() != "Spray") return;
    AudioControl::playLoop(kSprayLoop);
    for (size_t i = 0; i < postionpoints.size(); ++i) {
        // Counts the insects cleared on this spot during this one event, so it starts afresh for
        // each spot.
        a = 0;
        CropPatch* p = patchAt(i);
        if (!p || p->popupCount <= 2) continue;
        GameObject& patch = p->go();
        if (patch.childCount() <= r.insectsChild) continue;
        GameObject& container = *patch.child(r.insectsChild);
        // The reach is measured to the container's child with the same number as the spot, so spot
        // 3 needs at least four children there.
        if (container.childCount() <= i) continue;
        if (EM::getDistance(CurObj, container.child(i)) >= kSprayReach) continue;
        emitFromChild(CurObj, 0, 10);
        // One hit clears all the patch's active insects in this event, not just the nearest.
        for (size_t idx = 0; idx < container.childCount(); ++idx) {
            if (!container.child(idx)->activeSelf()) continue;
            ++a;
            store().setInt(r.keys.at(r.keys.insects, p->PosCheckId), 1);
            AudioControl::stopLooping();
            p->insectsoff(static_cast<int>(idx));
            p->enableSprite();
            --InsectsId;
            // With a at 1 and InsectsId down to 1, the spray leaves under the plain rule, but with
            // sprayStaysForEveryPatch it stays, as 1 is not below 1.
            const bool away = r.sprayStaysForEveryPatch ? InsectsId < a : InsectsId <= a;
            if (away) {
                // Back to 0 on each pass that meets the test, so insects still to be cleared in
                // this loop cannot leave the count below zero.
                InsectsId = 0;
                CurObj->setActive(false);
                isSprayMovable = false;
            }
        }
    }
}

// ---- harvest and leaving -----------------------------------------------------------------------

void CropField::storepurchese(int n) {
    const CropRules& r = rules();
    if (n < 0 || n >= r.crops || static_cast<size_t>(n) >= StoreFruitCnt.size()) return;
    const size_t c = static_cast<size_t>(n);
    const std::string key = r.keys.at(r.keys.harvested, n);
    StoreFruitCnt[c] += store().getInt(key);
    store().setInt(key, StoreFruitCnt[c]);
    // The stock table may be shorter than the list of crops; such a crop is counted as harvested
    // but changes no stock.
    if (c >= r.stock.size()) return;
    const StockRule& rule = r.stock[c];
    // With upToHarvested and a value of 5, a harvest of 3 gives 3 and one of 8 gives 5; without it
    // the result is 5 in both cases. The stock is set to this number, not raised by it.
    const int stock = rule.upToHarvested ? std::min(StoreFruitCnt[c], rule.value) : rule.value;
    store().setInt("TotalProduct_" + std::to_string(rule.product), stock);
}

void CropField::BackBtn() {
    AudioControl::click();
    scenes().load("Menu");
}

}  // namespace game
