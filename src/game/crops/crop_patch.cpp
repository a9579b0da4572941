/*
 * Runs one patch from seed to clearing as a chain of delayed calls and tween callbacks, each step
 * saving its progress in the store. showPopups is the hub: it reads the saved step count and puts
 * up the next need, or after four fulfilled needs acts on the saved insect state. A fulfilled need
 * goes through NextOrderShow, AnimFalse and NextShow back to showPopups, while a harvest goes
 * through buyVeg, PositionEnd and DestroyFinalObj to the controller. FinalAnimFalse clears the
 * saved cycle and starts over with InitSeed. PosCheckId must be set before start, because the
 * per-spot store keys are built from it.
 */
#include "game/crops/crop_patch.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "game/crops/crop_field.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

namespace {

constexpr int kHarvestClip = 2;
// Stages 0 to 3 follow the four needs, 4 is the ripe plant and 5 the harvested one, so crop 2 uses
// pictures 12 to 17.
constexpr int kStagesPerCrop = 6;
// Not part of the drawn order; its bubble goes up only once the harvest is saved.
constexpr int kClearingNeed = 4;

float randomDelay(float from, float to) { return Random::shared().range(from, to); }

// Bounds-checked lookup: a negative or too large index gives nullptr, so callers skip a missing
// picture or object instead of reading past the list. The pointer is valid only until the vector
// changes.
template <typename T>
const T* at(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

// Does nothing for an index outside the list or an empty handle, so OrderId 99 is harmless here.
void show(const std::vector<Obj>& objs, int i, bool on) {
    if (const Obj* o = at(objs, i); o && *o) (*o)->setActive(on);
}

// Shows an effect again from its start (its animator and particles begin on activation).
void replay(Obj o) {
    if (!o) return;
    o->setActive(false);
    o->setActive(true);
}

}  // namespace

// The handler names are the strings passed to invoke and to the tweens, so renaming one means
// changing both places.
void CropPatch::describe(Describe<CropPatch>& d) {
    d.field("Popup", &CropPatch::Popup)
        .field("StatusBar", &CropPatch::StatusBar)
        .field("Bar", &CropPatch::Bar)
        .field("Seeds", &CropPatch::Seeds)
        .field("tray", &CropPatch::tray)
        .field("VegPart", &CropPatch::VegPart)
        .field("VegTray", &CropPatch::VegTray)
        .field("posTray", &CropPatch::posTray)
        .field("StatusObjs", &CropPatch::StatusObjs)
        .field("Animobj", &CropPatch::Animobj)
        .field("insects", &CropPatch::insects)
        .field("Ticks", &CropPatch::Ticks)
        .field("PopupSpr", &CropPatch::PopupSpr)
        .field("StatusObjsSpr", &CropPatch::StatusObjsSpr)
        .field("SeedSprs", &CropPatch::SeedSprs)
        .field("trayVegSprs", &CropPatch::trayVegSprs)
        .field("FruitCnt", &CropPatch::FruitCnt)
        .state("PosCheckId", &CropPatch::PosCheckId)
        .state("CurId", &CropPatch::CurId)
        .state("OrderId", &CropPatch::OrderId)
        .state("popupCount", &CropPatch::popupCount)
        .state("PopupOrder", &CropPatch::PopupOrder)
        .state("tempArr", &CropPatch::tempArr)
        .state("BarVal", &CropPatch::BarVal)
        .state("isSeed", &CropPatch::isSeed)
        .state("val", &CropPatch::val)
        .handler("buyVeg", &CropPatch::buyVeg)
        .handler("resetId", &CropPatch::resetId)
        .handler("InitSeed", &CropPatch::InitSeed)
        .handler("preSetPopups", &CropPatch::preSetPopups)
        .handler("showPopups", &CropPatch::showPopups)
        .handler("NextOrderShow", &CropPatch::NextOrderShow)
        .handler("FinalNextOrderShow", &CropPatch::FinalNextOrderShow)
        .handler("insectsoff", &CropPatch::insectsoff)
        .handler("enableSprite", &CropPatch::enableSprite)
        .handler("AnimFalse", &CropPatch::AnimFalse)
        .handler("NextShow", &CropPatch::NextShow)
        .handler("FinalAnimFalse", &CropPatch::FinalAnimFalse)
        .handler("ChangeSpritee", &CropPatch::ChangeSpritee)
        .handler("PositionEnd", &CropPatch::PositionEnd)
        .handler("DestroyFinalObj", &CropPatch::DestroyFinalObj);
}

// Built on first use rather than in a constructor, where the virtual makeRules could not reach the
// concrete class.
const CropRules& CropPatch::rules() const {
    if (!haveRules_) {
        rules_ = makeRules();
        haveRules_ = true;
    }
    return rules_;
}

std::string CropPatch::key(const char* name) const { return rules().keys.at(name, PosCheckId); }

void CropPatch::showStage(int index) {
    if (const Sprite* s = at(SeedSprs, index)) EM::SetSprite(Seeds, *s, 100, true);
}

// OrderId remembers the need shown, and the drop handlers later use it to pick the action
// animation.
void CropPatch::popBubble(int need) {
    if (const Sprite* s = at(PopupSpr, need)) EM::SetSprite(Popup, *s, 100, true);
    EM::popUp(Popup, 0, 0.5f, 0.75f);
    OrderId = need;
}

void CropPatch::scheduleShowPopups() { invoke("showPopups", randomDelay(2, 4)); }

// ---- start and the need order ------------------------------------------------------------------

void CropPatch::start() {
    CurId = store().getInt(key(rules().keys.crop));
    InitSeed();
}

// Takes the highest spot that has a child and reads the id saved for it. This finds the right
// patch only while no later spot is occupied, so it has to run before the next patch is placed. It
// builds the key from the loop index because PosCheckId is not known yet.
void CropPatch::resetId() {
    CropField* f = field();
    if (!f) return;
    for (size_t j = f->postionpoints.size(); j-- > 0;) {
        GameObject* spot = f->postionpoints[j].get();
        if (spot && spot->childCount() > 0) {
            PosCheckId = store().getInt(rules().keys.at(rules().keys.positionCheck, static_cast<int>(j)));
            return;
        }
    }
}

// The order has to be ready before showPopups is scheduled, since that call looks the need up in
// PopupOrder. Bar and picture come from the store, so a resumed patch and a cleared one take the
// same path.
void CropPatch::InitSeed() {
    preSetPopups();
    scheduleShowPopups();
    Bar->setLocalScale({store().getFloat(key(rules().keys.barVal)), 1, 1});
    showStage(store().getInt(key(rules().keys.seedSprss)));
}

void CropPatch::preSetPopups() {
    const CropKeys& k = rules().keys;
    ProgressStore& s = store();
    PopupOrder.resize(4, 0);
    tempArr.resize(4, 0);
    // Drawing removes the need from the pool, so none repeats. From {0, 1, 2, 3}, index 2 draws
    // need 2 and leaves {0, 1, 3}, index 1 then draws 1, and 3 remains: the order is 0, 2, 1, 3.
    std::vector<int> pool(PopupOrder.begin(), PopupOrder.end());
    for (int step = 1; step <= 3; ++step) {
        const size_t st = static_cast<size_t>(step);
        if (s.getInt(key(k.posPopUp)) != 0) {
            PopupOrder[st] = tempArr[st] = s.getInt(k.step(PosCheckId, step));
        } else {
            // From index 1: the pool's first element is need 0, which always stays step 0.
            const int index = Random::shared().range(1, static_cast<int>(pool.size()));
            PopupOrder[st] = pool[static_cast<size_t>(index)];
            pool.erase(pool.begin() + index);
            s.setInt(k.step(PosCheckId, step), PopupOrder[st]);
            tempArr[st] = s.getInt(k.step(PosCheckId, step));
            // Set only after the last draw; setting it earlier would make the remaining steps read
            // store values that this cycle has not written.
            if (step == 3) s.setInt(key(k.posPopUp), 1);
        }
    }
    for (size_t i = 0; i < StatusObjs.size() && i < tempArr.size(); ++i)
        if (const Sprite* spr = at(StatusObjsSpr, tempArr[i])) EM::SetSprite(StatusObjs[i], *spr, 100, true);
}

// ---- the current need --------------------------------------------------------------------------

void CropPatch::showPopups() {
    const CropKeys& k = rules().keys;
    ProgressStore& s = store();
    popupCount = s.getInt(key(k.popUpVal));
    // Counts 0 to 3 index PopupOrder; at 4 all needs are met and the insect state decides.
    if (popupCount <= 3) {
        if (const int* need = at(PopupOrder, popupCount)) popBubble(*need);
        return;
    }
    CropField* f = field();
    switch (s.getInt(key(k.insects))) {
        case 0:
            if (f) f->PanelOff();
            show(insects, CurId, true);
            if (f) {
                f->SprayEnable();
                // Counted per infestation over the whole scene; PositionEnd compares the harvests
                // with it.
                ++f->InsectsId;
            }
            break;
        case 1:
            showStage(s.getInt(key(k.seedSprss)));
            EM::EnableDrag(Seeds, true);
            VegTray->setActive(false);
            tray->setActive(true);
            break;
        case 2:
            showStage(s.getInt(key(k.seedSprss)));
            // The count stays at 4 so that a resumed patch comes back to this branch until the
            // clearing is done.
            s.setInt(key(k.popUpVal), 4);
            popBubble(kClearingNeed);
            break;
        default: break;
    }
}

// Saves the next step at once, but leaves popupCount on the current one until NextShow, because
// AnimFalse and the tick still need the old value.
void CropPatch::NextOrderShow() {
    if (!isSeed) return;
    Popup->setActive(false);
    show(Animobj, OrderId, true);
    invoke("AnimFalse", 1);
    store().setInt(key(rules().keys.popUpVal), popupCount + 1);
}

void CropPatch::AnimFalse() {
    const CropKeys& k = rules().keys;
    show(Animobj, OrderId, false);
    // With crop 1 and two needs already met, this gives 2 + 6 * 1 = 8.
    val = popupCount + kStagesPerCrop * CurId;
    store().setInt(key(k.seedSprss), val);
    showStage(val);
    StatusBar->setActive(true);
    // A quarter per need, so the fourth fills the bar to 1. NextShow runs when the tween
    // completes.
    BarVal = store().getFloat(key(k.barVal)) + 0.25f;
    store().setFloat(key(k.barVal), BarVal);
    EM::scaleTo(Bar, BarVal, 1, 1, 1, gameObject(), "NextShow");
}

void CropPatch::NextShow() {
    show(Ticks, popupCount, true);
    StatusBar->setActive(false);
    isSeed = false;
    // Advances only after the tick of the finished step is shown.
    ++popupCount;
    scheduleShowPopups();
}

// ---- insects and ripening ----------------------------------------------------------------------

void CropPatch::insectsoff(int n) { show(insects, n, false); }

void CropPatch::enableSprite() { invoke("ChangeSpritee", randomDelay(2, 4)); }

void CropPatch::ChangeSpritee() {
    // popupCount is 4 by now, which selects the ripe picture: 4 for crop 0, 10 for crop 1.
    val = popupCount + kStagesPerCrop * CurId;
    store().setInt(key(rules().keys.seedSprss), val);
    showStage(val);
    EM::EnableDrag(Seeds, true);
    tray->setActive(true);
}

// ---- harvest -----------------------------------------------------------------------------------

void CropPatch::buyVeg() {
    const CropRules& r = rules();
    const CropKeys& k = r.keys;
    ProgressStore& s = store();
    AudioControl::click();
    if (r.harvestSoundsFirst) AudioControl::playOnce(kHarvestClip);
    s.setInt(key(k.popUpVal), 4);
    // Input goes off at once so that the same plant cannot be harvested twice.
    EM::EnableDrag(Seeds, false);
    replay(VegPart);
    s.setInt(key(k.insects), 2);
    // Moves from the ripe stage to the harvested one, for example from 10 to 11 for crop 1.
    val = s.getInt(key(k.seedSprss)) + 1;
    s.setInt(key(k.seedSprss), val);
    showStage(val);
    if (const Sprite* spr = at(trayVegSprs, CurId)) EM::SetSprite(VegTray, *spr, 100, true);
    else VegTray->setActive(true);
    if (!r.harvestSoundsFirst) AudioControl::playOnce(kHarvestClip);
    const int* units = at(FruitCnt, CurId);
    s.setInt(k.at(k.harvested, CurId), units ? *units : 0);
    CropField* f = field();
    // Without a controller the harvest is already saved, but the tray does not fly and PositionEnd
    // is not reached.
    if (!f) return;
    f->storepurchese(CurId);
    EM::moveTo(tray, VegTray, f->traypos, 2, gameObject(), "PositionEnd");
    EM::scaleTo(tray, 0.1f, 0.1f, 0.1f, 2);
}

// Runs when the tray lands. Hides it and returns it to its home position and full size for the
// next harvest.
void CropPatch::PositionEnd() {
    CropField* f = field();
    if (!f) return;
    ++f->ResetId;
    store().setInt(rules().keys.total(rules().keys.resetIds), f->ResetId);
    tray->setActive(false);
    VegTray->setActive(false);
    EM::scaleTo(tray, 0.8f, 0.8f, 0.8f, 0);
    EM::SetScale(tray, 1);
    tray->setPosition(posTray->position());
    // Both counters are shared by the scene's patches, so the panel returns only when the harvests
    // have caught up with the infestations: with two infested, the first harvest gives 1 of 2 and
    // waits, the second brings it back.
    if (f->ResetId >= f->InsectsId) invoke("DestroyFinalObj", randomDelay(1, 2));
}

void CropPatch::DestroyFinalObj() {
    if (CropField* f = field()) f->PanelOn();
}

// ---- clearing ----------------------------------------------------------------------------------

void CropPatch::FinalNextOrderShow() {
    if (!isSeed) return;
    Popup->setActive(false);
    show(Animobj, OrderId, true);
    invoke("FinalAnimFalse", 1);
}

// Resets the members and the saved values together. The order flag must be 0 before InitSeed, or
// the old need order would be read back instead of a new one being drawn.
void CropPatch::FinalAnimFalse() {
    const CropKeys& k = rules().keys;
    ProgressStore& s = store();
    show(Animobj, OrderId, false);
    popupCount = 0;
    BarVal = 0;
    OrderId = 99;
    CurId = 0;
    s.setInt(key(k.insects), 0);
    s.setInt(key(k.posPopUp), 0);
    s.setInt(key(k.popUpVal), 0);
    s.setInt(key(k.crop), 0);
    s.setFloat(key(k.barVal), 0.0f);
    s.setInt(key(k.seedSprss), 0);
    showStage(0);
    InitSeed();
}

}  // namespace game
