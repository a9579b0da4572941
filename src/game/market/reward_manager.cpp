/*
 * Lays a lock button on each reward object and opens one lock for each reward video watched
 * through. start builds the buttons through StartReward unless rewardOnStart is off. A tap runs
 * rewardAdClick, which chooses a popup and remembers the tapped lock. closeAndPlayAd then shows
 * the video, and its callback leads to onVideoComplete, which opens the lock in curRewardId and
 * saves the string. That number must therefore stay unchanged from the tap to the reward.
 */
#include "game/market/reward_manager.h"

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "engine/world.h"
#include "game/market/lock_string.h"
#include "game/market/video_ad_handler.h"
#include "game/shell/common_manager.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;

Ref<RewardManager> RewardManager::instance;

void RewardManager::describe(Describe<RewardManager>& d) {
    d.field("rewardObjs", &RewardManager::rewardObjs)
        .field("ParentObj", &RewardManager::ParentObj)
        .field("RewardBtnD", &RewardManager::RewardBtnD)
        .field("rewardPart", &RewardManager::rewardPart)
        .field("BtnImg1", &RewardManager::BtnImg1)
        .field("BtnImg2", &RewardManager::BtnImg2)
        .field("adPop1", &RewardManager::adPop1)
        .field("adPop2", &RewardManager::adPop2)
        .field("rewardName", &RewardManager::rewardName)
        .field("isTesting", &RewardManager::isTesting)
        .field("resetAll", &RewardManager::resetAll)
        .field("rewardOnStart", &RewardManager::rewardOnStart)
        .field("alignWithObj", &RewardManager::alignWithObj)
        .field("BtnOffset", &RewardManager::BtnOffset)
        .state("rewardBtns", &RewardManager::rewardBtns)
        .state("curRewardBtn", &RewardManager::curRewardBtn)
        .state("curRewardId", &RewardManager::curRewardId)
        .state("levelsComplete", &RewardManager::levelsComplete)
        .state("rewardDefault", &RewardManager::rewardDefault)
        .state("rewardLength", &RewardManager::rewardLength)
        .state("isAvailable", &RewardManager::isAvailable)
        .handler("StartReward", &RewardManager::StartReward)
        .handler("rewardAdClick", &RewardManager::rewardAdClick)
        .handler("closeAndPlayAd", &RewardManager::closeAndPlayAd)
        .handler("videoAvailable", &RewardManager::videoAvailable)
        .handler("OnReward", &RewardManager::OnReward)
        .handler("onVideoComplete", &RewardManager::onVideoComplete);
}

// Loads the event list, which is not among the fields in describe. Returning false reports that
// the key was not handled here.
bool RewardManager::loadCustom(std::string_view key, const yaml::Node& value, SceneLoadContext& ctx) {
    if (key != "unlockHome") return false;
    unlockHome.load(value, ctx, gameObject());
    return true;
}

// The cast is unchecked, so from must be a RewardManager.
void RewardManager::copyCustom(const Component& from, const CloneMap& map) {
    unlockHome.copyFrom(static_cast<const RewardManager&>(from).unlockHome, map);
}

void RewardManager::start() {
    instance = this;
    if (isTesting) isAvailable = true;
    // The wipe comes before StartReward, which then finds no lock string and stores one with every
    // lock closed. Done later, it would erase that new string.
    if (resetAll) store().deleteAll();
    if (rewardOnStart) StartReward();
    // Hidden only after StartReward has copied the template and read its picture.
    if (GameObject* t = RewardBtnD.get()) t->setActive(false);
}

// An object without an Image keeps its look. The index is not checked, so i must be below
// rewardObjs.size().
void RewardManager::showPicture(size_t i, const Sprite& s) {
    if (auto* img = rewardObjs[i]->getComponent<Image>()) img->sprite = s;
}

void RewardManager::StartReward() {
    rewardLength = static_cast<int>(rewardObjs.size());
    rewardBtns.assign(rewardObjs.size(), Obj());
    const Image* tpl = RewardBtnD->getComponent<Image>();
    for (size_t i = 0; i < rewardObjs.size(); ++i)
        rewardBtns[i] = CommonManager::CreateSceneObject(RewardBtnD, tpl ? tpl->sprite : Sprite(),
                                                         RewardBtnD->position(), gameObject(), 0, 150, 0);
    rewardDefault = std::string(rewardObjs.size(), '0');
    for (size_t i = 0; i < rewardObjs.size(); ++i) {
        GameObject& btn = *rewardBtns[i];
        // The lock number is field 1 of the name, which rewardAdClick reads back: "RewardBtn-4"
        // gives 4.
        btn.setName("RewardBtn-" + std::to_string(i));
        if (alignWithObj) {
            // A lock without an entry in ParentObj keeps the parent it was created with.
            if (i < ParentObj.size() && ParentObj[i]) btn.setParent(ParentObj[i], true);
            const Vec3 at = rewardObjs[i]->position();
            btn.setPosition({at.x + BtnOffset.x, at.y + BtnOffset.y, at.z});
        }
    }
    // Four objects with nothing saved store "0000"; an existing string is left alone.
    if (store().getString(rewardName).empty()) store().setString(rewardName, rewardDefault);
    levelsComplete = readLockString(store().getString(rewardName), rewardObjs.size());
    // Picture, button and dragging are all set from the same entry, so they cannot disagree. For
    // "0100" only object 1 shows BtnImg2, has no button and can be dragged.
    for (size_t i = 0; i < rewardObjs.size(); ++i) {
        const bool open = levelsComplete[i] == "1";
        showPicture(i, open ? BtnImg2 : BtnImg1);
        rewardBtns[i]->setActive(!open);
        ExtensionMethods::EnableDrag(rewardObjs[i], open);
    }
}

// Asks the ad handler directly instead of using isAvailable. Without a video only adPop2 opens,
// and the lock remembered from an earlier tap stays as it was.
void RewardManager::rewardAdClick(Obj rew) {
    VideoAdHandler* h = VideoAdHandler::Instance.get();
    if (!h || !h->IsRewardedVideoAvailable()) {
        adPop2->setActive(true);
        return;
    }
    adPop1->setActive(true);
    curRewardId = dashField(rew->name(), 1);
    curRewardBtn = rew;
}

void RewardManager::closeAndPlayAd() {
    adPop1->setActive(false);
    if (isTesting) return;
    if (VideoAdHandler* h = VideoAdHandler::Instance.get()) {
        // The callback holds a Ref and tests it, since the video may end after this component is
        // gone.
        Ref<RewardManager> self(this);
        h->ShowRewardVideo([self] {
            if (RewardManager* m = self.get()) m->onVideoComplete();
        });
    }
}

void RewardManager::videoAvailable() {
    VideoAdHandler* h = VideoAdHandler::Instance.get();
    isAvailable = h && h->IsRewardedVideoAvailable();
}

void RewardManager::onVideoComplete() {
    // Guards the indexing below: with three objects only 0 to 2 pass, and anything else leaves the
    // store untouched.
    if (curRewardId < 0 || static_cast<size_t>(curRewardId) >= rewardObjs.size()) return;
    const size_t i = static_cast<size_t>(curRewardId);
    if (curRewardBtn) {
        ExtensionMethods::VisibleObj(curRewardBtn, false);
        if (ParticleSystem* p = rewardPart.get()) {
            // The particles are moved to the button before they are switched on, so the burst
            // starts at the opened lock.
            p->go().setPosition(curRewardBtn->position());
            p->go().setActive(true);
            p->play();
        }
    }
    ExtensionMethods::EnableDrag(rewardObjs[i], true);
    if (levelsComplete.size() < rewardObjs.size()) levelsComplete.resize(rewardObjs.size(), "0");
    levelsComplete[i].assign(1, '1');
    showPicture(i, BtnImg2);
    store().setString(rewardName, joinLockString(levelsComplete));
    // Stays false until videoAvailable asks the handler again.
    isAvailable = false;
    // Raised last, so listeners already find the lock open and the new string in the store.
    unlockHome.raise();
}

void RewardManager::OnReward() {
    store().setString(rewardName, "1");
    rewardOnStart = false;
    for (Obj b : rewardBtns)
        if (b) b->setActive(false);
}

}  // namespace game
