/*
 * Puts a priced lock button on each reward object and keeps the open locks in the progress store.
 * setUp builds the buttons once and, with rewardOnStart, has checkReward apply the stored string
 * at each activation. A tap goes through UnlockReward, which remembers the button and hands it to
 * the coin popup. AssignGamObj files that button under a lock number, and EnableCurRewardObj opens
 * the lock and saves it. AssignGamObj has to come first, or EnableCurRewardObj finds no button to
 * hide.
 */
#include "game/market/reward_coin_manager.h"

#include <algorithm>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "engine/world.h"
#include "game/market/lock_string.h"
#include "game/market/top_panel_coincnt.h"
#include "game/shell/common_manager.h"
#include "game/shell/extension_methods.h"
#include "game/shell/obj_manager.h"

namespace game {
using namespace engine;

Ref<RewardCoinManager> RewardCoinManager::instance;

void RewardCoinManager::describe(Describe<RewardCoinManager>& d) {
    d.field("rewardObjs", &RewardCoinManager::rewardObjs)
        .field("coinCounts", &RewardCoinManager::coinCounts)
        .field("rewardObjSprs", &RewardCoinManager::rewardObjSprs)
        .field("RewardBtnD", &RewardCoinManager::RewardBtnD)
        .field("SetObject", &RewardCoinManager::SetObject)
        .field("rewardName", &RewardCoinManager::rewardName)
        .field("rewardOnStart", &RewardCoinManager::rewardOnStart)
        .field("alignWithObj", &RewardCoinManager::alignWithObj)
        .field("BtnOffset", &RewardCoinManager::BtnOffset)
        .field("isTesting", &RewardCoinManager::isTesting)
        .field("rewardBtns", &RewardCoinManager::rewardBtns)
        .state("newobj", &RewardCoinManager::newobj)
        .state("rewardObjCurSprs", &RewardCoinManager::rewardObjCurSprs)
        .state("levelsComplete", &RewardCoinManager::levelsComplete)
        .state("rewardDefault", &RewardCoinManager::rewardDefault)
        .state("rewardLength", &RewardCoinManager::rewardLength)
        .state("curRewardBtn", &RewardCoinManager::curRewardBtn)
        .state("curRewardId", &RewardCoinManager::curRewardId)
        .state("IsClk", &RewardCoinManager::IsClk)
        .state("isCreated", &RewardCoinManager::isCreated)
        .state("isAvailable", &RewardCoinManager::isAvailable)
        .handler("UnlockReward", &RewardCoinManager::UnlockReward)
        .handler("AssignGamObj", &RewardCoinManager::AssignGamObj)
        .handler("EnableCurRewardObj", &RewardCoinManager::EnableCurRewardObj)
        .handler("checkReward", &RewardCoinManager::checkReward);
}

void RewardCoinManager::start() {
    setUp();
}

void RewardCoinManager::onEnable() {
    // Every later activation shows the stored state again; the first one is the scene start.
    if (isCreated) setUp();
}

void RewardCoinManager::setUp() {
    // One slot per lock even when the scene's rewardBtns list is shorter than the locks.
    newobj.assign(std::max(rewardBtns.size(), rewardObjs.size()), Obj());
    // Written at each set-up, so with several managers it refers to the one set up last.
    instance = this;
    // The buttons must exist before checkReward runs, since it relies on the rewardLength and
    // rewardBtns filled in here. With rewardOnStart off, an event has to call checkReward before
    // the stored state shows.
    if (!isCreated) createButtons();
    if (rewardOnStart) checkReward();
}

void RewardCoinManager::createButtons() {
    rewardLength = static_cast<int>(rewardObjs.size());
    // Replaces whatever list the scene held, so from here on button i belongs to object i.
    rewardBtns.assign(rewardObjs.size(), Obj());
    const Sprite templatePicture =
        RewardBtnD->getComponent<Image>() ? RewardBtnD->getComponent<Image>()->sprite : Sprite();
    for (size_t i = 0; i < rewardObjs.size(); ++i)
        rewardBtns[i] = CommonManager::CreateSceneObject(RewardBtnD, templatePicture, RewardBtnD->position(),
                                                         gameObject(), 0, 100, 0);
    // These slots take each object's own picture in the loop below. That must happen before
    // checkReward puts the locked pictures on, or the locked picture would be restored after a
    // purchase.
    if (!rewardObjSprs.empty()) rewardObjCurSprs.assign(rewardObjs.size(), Sprite());

    rewardDefault.clear();
    const bool onFarm = rewardName == "VegFarms" || rewardName == "FruitFarms";
    for (size_t i = 0; i < rewardObjs.size(); ++i) {
        rewardDefault += "0";
        GameObject& btn = *rewardBtns[i];
        const int price = i < coinCounts.size() ? coinCounts[i] : 0;
        // The price travels in the name: "FruitFarms", lock 2 and price 40 give "FruitFarms-2-40",
        // and UnlockReward reads field 2. rewardName must hold no dash, as that would shift the
        // fields.
        btn.setName(rewardName + "-" + std::to_string(i) + "-" + std::to_string(price));
        if (alignWithObj) {
            if (auto* rec = btn.getComponent<ObjManager>()) {
                if (rec->myParts.empty()) rec->myParts.resize(1);
                rec->myParts[0] = rewardObjs[i];
                rec->rewardPrice = price;
            }
            btn.setParent(onFarm ? SetObject : gameObject(), true);
            const Vec3 at = rewardObjs[i]->position();
            // Set after the parent change, so the button ends up at the object's position plus
            // BtnOffset whichever parent it got.
            btn.setPosition({at.x + BtnOffset.x, at.y + BtnOffset.y, at.z});
        }
        if (btn.childCount() > 0)
            if (auto* t = btn.child(0)->getComponent<Text>()) t->setText(std::to_string(price));
        if (!rewardObjCurSprs.empty()) {
            if (auto* img = rewardObjs[i]->getComponent<Image>()) rewardObjCurSprs[i] = img->sprite;
            if (btn.childCount() > 1)
                if (auto* img = btn.child(1)->getComponent<Image>()) img->sprite = rewardObjCurSprs[i];
        }
    }
    // The entries mirror the store from the start, so a purchase never writes back a lock string
    // with holes even when the check at start is switched off.
    if (isTesting) isAvailable = true;
    // With nothing saved, three objects store "000". An existing string is kept, so locks opened
    // earlier stay open.
    if (store().getString(rewardName).empty()) store().setString(rewardName, rewardDefault);
    levelsComplete = readLockString(store().getString(rewardName), rewardObjs.size());
    RewardBtnD->setActive(false);
    isCreated = true;
}

// Reads the store again, so locks opened since the last call show too. A saved "01" with three
// locks gives 0, 1, 0: the second object can be dragged and the other two keep their buttons.
void RewardCoinManager::checkReward() {
    levelsComplete = readLockString(store().getString(rewardName), static_cast<size_t>(rewardLength));
    for (size_t i = 0; i < rewardBtns.size() && i < rewardObjs.size(); ++i) {
        if (levelsComplete[i] == "1") {
            // An open object's picture is left as it is; EnableCurRewardObj puts the object's own
            // picture back when the lock opens.
            rewardBtns[i]->setActive(false);
            ExtensionMethods::EnableDrag(rewardObjs[i], true);
        } else {
            rewardBtns[i]->setActive(true);
            ExtensionMethods::EnableDrag(rewardObjs[i], false);
            if (!rewardObjSprs.empty() && i < rewardObjSprs.size())
                ExtensionMethods::SetSprite(rewardObjs[i], rewardObjSprs[i], 100, true);
        }
    }
}

// curRewardId becomes the price, not the lock number: "FruitFarms-2-40" gives 40. If
// "SetSucPanel40" is nonzero in the store, the tap ends here without the popup. A name without a
// third field counts as price 0.
void RewardCoinManager::UnlockReward(Obj obj) {
    IsClk = true;
    curRewardBtn = obj;
    curRewardId = dashField(obj->name(), 2);
    if (store().getInt("SetSucPanel" + std::to_string(curRewardId)) != 0) return;
    if (TopPanelCoincnt* popup = TopPanelCoincnt::instance.get()) popup->CheckCoinStore(obj);
}

// Files the last tapped button under lock k, growing the list with empty entries when k lies past
// its end. A negative k is ignored.
void RewardCoinManager::AssignGamObj(int k) {
    if (k < 0) return;
    if (static_cast<size_t>(k) >= newobj.size()) newobj.resize(static_cast<size_t>(k) + 1);
    newobj[static_cast<size_t>(k)] = curRewardBtn;
}

// Opens lock n: hides its button, makes the object draggable, restores its picture and saves. An n
// outside rewardObjs changes nothing, not even IsClk.
void RewardCoinManager::EnableCurRewardObj(int n) {
    if (n < 0 || static_cast<size_t>(n) >= rewardObjs.size()) return;
    const size_t i = static_cast<size_t>(n);
    if (i < newobj.size() && newobj[i]) ExtensionMethods::VisibleObj(newobj[i], false);
    IsClk = false;
    ExtensionMethods::EnableDrag(rewardObjs[i], true);
    if (i < rewardObjCurSprs.size())
        ExtensionMethods::SetSprite(rewardObjs[i], rewardObjCurSprs[i], 100, true);
    // Pads with locked entries so that entry i exists and the joined string keeps one character
    // per lock.
    if (levelsComplete.size() < rewardObjs.size()) levelsComplete.resize(rewardObjs.size(), "0");
    levelsComplete[i].assign(1, '1');
    store().setString(rewardName, joinLockString(levelsComplete));
}

}  // namespace game
