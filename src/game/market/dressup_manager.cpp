/*
 * Carries item numbers through object names: showPanel3 writes each number into a slot's name, and
 * dragging, the lock checks and the video reward parse it back. start hides both panels and, by
 * DefaultStart, runs StartDressup, which builds the part row and restores saved items. A part
 * click sets CurPartID, then resets and fills the item row; a drag then runs from BeginDragButton
 * through OnDrag to EndDragButton, which dresses the part and may save it. Where locks are in use,
 * delayed checks lay markers over slots after each fill, and VideoAdComplete opens the item last
 * tapped.
 */
#include "game/market/dressup_manager.h"

#include <algorithm>
#include <charconv>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/progress_store.h"
#include "engine/world.h"
#include "game/market/lock_string.h"
#include "game/market/video_ad_handler.h"
#include "game/shell/extension_methods.h"
#include "game/shell/scene_helpers.h"

namespace game {
using namespace engine;

namespace {

constexpr float LockCheckDelay = 0.05f;

// Pages are sized by one digit each, so a page holds 9 buttons at most; a non-digit or an index
// past the end gives an empty page.
int digitAt(const std::string& s, size_t k) {
    return k < s.size() && s[k] >= '0' && s[k] <= '9' ? s[k] - '0' : 0;
}

// The whole name must be a number: "12" passes, while "Buttons", "12b" and an empty name fail. out
// can be changed even on failure ("12b" leaves 12 in it), so callers test the result first.
bool nameAsInt(const std::string& name, int& out) {
    auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), out);
    return ec == std::errc() && p == name.data() + name.size() && !name.empty();
}

void setActiveIf(Obj o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void DressupManager::describe(Describe<DressupManager>& d) {
    d.field("ModelParts", &DressupManager::ModelParts)
        .field("ModelPartsSpr", &DressupManager::ModelPartsSpr)
        .field("Panel2", &DressupManager::Panel2)
        .field("Panel3", &DressupManager::Panel3)
        .field("Panel2Btn", &DressupManager::Panel2Btn)
        .field("Panel2BtnSpr", &DressupManager::Panel2BtnSpr)
        .field("Panel3Btns", &DressupManager::Panel3Btns)
        .field("Panel3Sprs", &DressupManager::Panel3Sprs)
        .field("Panel2PrevNextBtns", &DressupManager::Panel2PrevNextBtns)
        .field("Panel3PrevNextBtns", &DressupManager::Panel3PrevNextBtns)
        .field("Panel2Breakup", &DressupManager::Panel2Breakup)
        .field("Panel3BreakupSingle", &DressupManager::Panel3BreakupSingle)
        .field("Panel3BreakupMultiple", &DressupManager::Panel3BreakupMultiple)
        .field("Panel3MultipleCount", &DressupManager::Panel3MultipleCount)
        .field("Panel3CountSingle", &DressupManager::Panel3CountSingle)
        .field("HitValue", &DressupManager::HitValue)
        .field("LevelName", &DressupManager::LevelName)
        .field("DefaultStart", &DressupManager::DefaultStart)
        .field("isFakeDressup", &DressupManager::isFakeDressup)
        .field("SaveSpriteMode", &DressupManager::SaveSpriteMode)
        .field("ResetAll", &DressupManager::ResetAll)
        .field("HavingExtraParts", &DressupManager::HavingExtraParts)
        .field("ExtraModelParts1", &DressupManager::ExtraModelParts1)
        .field("ExtraModelParts2", &DressupManager::ExtraModelParts2)
        .field("ExtraModelParts3", &DressupManager::ExtraModelParts3)
        .field("ExtraModelParts4", &DressupManager::ExtraModelParts4)
        .field("ExtraModelParts5", &DressupManager::ExtraModelParts5)
        .field("Sounds", &DressupManager::Sounds)
        .field("RewardPart", &DressupManager::RewardPart)
        .field("DoneBtn", &DressupManager::DoneBtn)
        .field("Morebtn", &DressupManager::Morebtn)
        .field("flowerpart", &DressupManager::flowerpart)
        .field("isRewardAvailable", &DressupManager::isRewardAvailable)
        .field("RewardLockID", &DressupManager::RewardLockID)
        .field("RewardButtons", &DressupManager::RewardButtons)
        .field("RewardButtonParent", &DressupManager::RewardButtonParent)
        .field("AdPopups", &DressupManager::AdPopups)
        .field("isVideoAdAvailable", &DressupManager::isVideoAdAvailable)
        .field("AdPopupItem", &DressupManager::AdPopupItem)
        .field("isRewardCoinAvailable", &DressupManager::isRewardCoinAvailable)
        .field("rewardCoin", &DressupManager::rewardCoin)
        .field("Coinrewards", &DressupManager::Coinrewards)
        .state("Panel2Btns", &DressupManager::Panel2Btns)
        .state("Panel2SlideIndex", &DressupManager::Panel2SlideIndex)
        .state("Panel3SlideIndex", &DressupManager::Panel3SlideIndex)
        .state("Panel2Count", &DressupManager::Panel2Count)
        .state("Panel2MaxCount", &DressupManager::Panel2MaxCount)
        .state("Panel3Count", &DressupManager::Panel3Count)
        .state("Panel3MaxCount", &DressupManager::Panel3MaxCount)
        .state("CurPartID", &DressupManager::CurPartID)
        .state("CurObj", &DressupManager::CurObj)
        .state("CurDragIndex", &DressupManager::CurDragIndex)
        .state("Pos", &DressupManager::Pos)
        .state("CheckEnd", &DressupManager::CheckEnd)
        .state("Rewpos", &DressupManager::Rewpos)
        .state("CoinPos", &DressupManager::CoinPos)
        .state("curRewardButton", &DressupManager::curRewardButton)
        .handler("StartDressup", &DressupManager::StartDressup)
        .handler("Panel2ButtonClick", &DressupManager::Panel2ButtonClick)
        .handler("Panel2BtnPrevNext", &DressupManager::Panel2BtnPrevNext)
        .handler("Panel3BtnPrevNext", &DressupManager::Panel3BtnPrevNext)
        .handler("BeginDragButton", &DressupManager::BeginDragButton)
        .handler("OnDrag", &DressupManager::OnDrag)
        .handler("EndDragButton", &DressupManager::EndDragButton)
        .handler("DoneBtnFun", &DressupManager::DoneBtnFun)
        .handler("RewardButtonClick", &DressupManager::RewardButtonClick)
        .handler("PlayVideoAds", &DressupManager::PlayVideoAds)
        .handler("VideoAdComplete", &DressupManager::VideoAdComplete)
        .handler("CheckRewardLocks", &DressupManager::CheckRewardLocks)
        .handler("CheckCoinLocks", &DressupManager::CheckCoinLocks);
}

// With LevelName "Dress", part 3 is saved under "Dress3DRESSUP" and the unlock of item 12 under
// "REWARDDress12"; changing LevelName or either format orphans existing saves.
std::string DressupManager::partKey(int part) const {
    return LevelName + std::to_string(part) + "DRESSUP";
}
std::string DressupManager::rewardKey(int item) const {
    return "REWARD" + LevelName + std::to_string(item);
}

int DressupManager::GetDressPartID(int PartID) const {
    return store().getInt(partKey(PartID), -1);
}
void DressupManager::SetDressPartID(int PartID, int Value) {
    store().setInt(partKey(PartID), Value);
}
void DressupManager::EnableItems(Obj obj, bool mode) {
    setActiveIf(obj, mode);
}

const std::vector<Obj>* DressupManager::extraLayer(int k) const {
    switch (k) {
        case 0:
            return &ExtraModelParts1;
        case 1:
            return &ExtraModelParts2;
        case 2:
            return &ExtraModelParts3;
        case 3:
            return &ExtraModelParts4;
        case 4:
            return &ExtraModelParts5;
        default:
            return nullptr;
    }
}

// extraLayer gives null outside 0 to 4 and its result is dereferenced unchecked, so the loop bound
// must match its cases. Layers may be shorter than ModelParts or hold empty entries; those parts
// are skipped.
void DressupManager::showOnExtraLayers(size_t part, const Sprite& s) {
    for (int k = 0; k < 5; ++k) {
        const std::vector<Obj>& layer = *extraLayer(k);
        if (part < layer.size() && layer[part]) ExtensionMethods::SetSprite(layer[part], s, 100, true);
    }
}

void DressupManager::start() {
    // Comes before StartDressup so that no saved item is put back on the model after a wipe.
    if (ResetAll) store().deleteAll();
    setActiveIf(Panel2, false);
    setActiveIf(Panel3, false);
    Rewpos.assign(Panel3Btns.size(), Vec3{});
    CoinPos.assign(Panel3Btns.size(), Vec3{});
    if (DefaultStart) StartDressup();
}

// With isRewardAvailable set and a handler present, each update overwrites isVideoAdAvailable,
// including the false that VideoAdComplete leaves.
void DressupManager::update() {
    // The watch popup is offered while the ad layer has a video ready.
    if (isRewardAvailable)
        if (VideoAdHandler* h = VideoAdHandler::Instance.get())
            isVideoAdAvailable = h->IsRewardedVideoAvailable();
}

void DressupManager::StartDressup() {
    if (!isFakeDressup) {
        buildPanel2();
        setActiveIf(Panel2, true);
        // Restored items do not count as dressed; each part must be dropped on again before the
        // done button shows.
        CheckEnd.assign(ModelParts.size(), 0);
    }
    if (!SaveSpriteMode) return;
    for (size_t p = 0; p < ModelParts.size(); ++p) {
        const int item = GetDressPartID(static_cast<int>(p));
        // Leaves the scene's own picture on a part with nothing saved (-1) or with an item number
        // beyond the current pictures.
        if (item < 0 || static_cast<size_t>(item) >= ModelPartsSpr.size()) continue;
        ExtensionMethods::SetSprite(ModelParts[p], ModelPartsSpr[static_cast<size_t>(item)], 100, true);
        if (HavingExtraParts) showOnExtraLayers(p, ModelPartsSpr[static_cast<size_t>(item)]);
    }
}

void DressupManager::setPageButtons(const std::vector<Obj>& btns, bool prev, bool next) {
    if (btns.size() > 0) setActiveIf(btns[0], prev);
    if (btns.size() > 1) setActiveIf(btns[1], next);
}

void DressupManager::buildPanel2() {
    Panel2Btns.clear();
    for (size_t i = 0; i < Panel2BtnSpr.size(); ++i) {
        Obj b = world().instantiate(Panel2Btn, Panel2Btn->parent());
        showPictureAtNaturalSize(b, Panel2BtnSpr[i]);
        b->setLocalScale({1, 1, 1});
        b->setActive(true);
        // Panel2ButtonClick gets the part number from the field after the dash, so this format and
        // that parser must change together.
        b->setName("PartBtn-" + std::to_string(i));
        Panel2Btns.push_back(b);
    }
    // One entry more than there are pages, so page k covers the buttons from entry k up to, not
    // including, entry k + 1: "353" gives 0, 3, 8, 11 and page 1 is buttons 3 to 7.
    Panel2SlideIndex.assign(Panel2Breakup.size() + 1, 0);
    for (size_t k = 0; k < Panel2Breakup.size(); ++k)
        Panel2SlideIndex[k + 1] = Panel2SlideIndex[k] + digitAt(Panel2Breakup, k);
    const int firstPage = digitAt(Panel2Breakup, 0);
    for (size_t i = 0; i < Panel2Btns.size(); ++i) Panel2Btns[i]->setActive(static_cast<int>(i) < firstPage);
    Panel2Count = 0;
    Panel2MaxCount = static_cast<int>(Panel2Breakup.size());
    setPageButtons(Panel2PrevNextBtns, false, 0 < Panel2MaxCount);
}

// 0 steps back and 1 forward; other values and steps past either end do nothing. With "44",
// stepping forward from page 0 shows buttons 4 to 7.
void DressupManager::Panel2BtnPrevNext(int n) {
    if (n != 0 && n != 1) return;
    const int page = Panel2Count + (n == 1 ? 1 : -1);
    if (page < 0 || page >= Panel2MaxCount) return;  // no page there: the button was not shown
    for (Obj b : Panel2Btns) b->setActive(false);
    Panel2Count = page;
    for (int i = Panel2SlideIndex[static_cast<size_t>(page)];
         i < Panel2SlideIndex[static_cast<size_t>(page) + 1] && static_cast<size_t>(i) < Panel2Btns.size();
         ++i)
        Panel2Btns[static_cast<size_t>(i)]->setActive(true);
    if (n == 1 && Panel2Count == Panel2MaxCount - 1) setPageButtons(Panel2PrevNextBtns, true, false);
    if (n == 0 && Panel2Count == 0) setPageButtons(Panel2PrevNextBtns, false, true);
}

void DressupManager::Panel2ButtonClick(Obj obj) {
    CurPartID = dashField(obj->name(), 1);
    setActiveIf(Panel3, true);
    resetPanel3();
    showPanel3();
}

void DressupManager::resetPanel3() {
    const std::string& breakup =
        Panel3MultipleCount && static_cast<size_t>(CurPartID) < Panel3BreakupMultiple.size()
            ? Panel3BreakupMultiple[static_cast<size_t>(CurPartID)]
            : Panel3BreakupSingle;
    // Holds plain counts where Panel2SlideIndex holds running sums, because the same slots are
    // refilled from slot 0 on every page: "44" gives 4, 4.
    Panel3SlideIndex.assign(breakup.size(), 0);
    for (size_t k = 0; k < breakup.size(); ++k) Panel3SlideIndex[k] = digitAt(breakup, k);
    const int firstPage = digitAt(breakup, 0);
    for (size_t i = 0; i < Panel3Btns.size(); ++i) {
        // Not a number, so nameAsInt rejects a slot until showPanel3 gives it an item; this clears
        // numbers left from the previous part.
        Panel3Btns[i]->setName("Buttons");
        Panel3Btns[i]->setActive(static_cast<int>(i) < firstPage);
    }
    Panel3Count = 0;
    Panel3MaxCount = static_cast<int>(breakup.size());
    setPageButtons(Panel3PrevNextBtns, false, 0 < Panel3MaxCount);
}

void DressupManager::showPanel3() {
    // At least 1, since an empty breakup string would otherwise divide by zero below.
    const int digits = std::max<int>(1, static_cast<int>(Panel3BreakupSingle.size()));
    // Items are numbered part after part, then page by page. With 8 items per part and "44", part
    // 2 on page 1 starts at 2 * 8 + (8 / 2) * 1 = 20, so its four slots carry 20 to 23.
    int p = CurPartID * Panel3CountSingle + (Panel3CountSingle / digits) * Panel3Count;
    const int onPage = static_cast<size_t>(Panel3Count) < Panel3SlideIndex.size()
                           ? Panel3SlideIndex[static_cast<size_t>(Panel3Count)]
                           : 0;
    for (int i = 0; i < onPage && static_cast<size_t>(i) < Panel3Btns.size(); ++i, ++p) {
        const size_t item = static_cast<size_t>(p);
        // The slot's own picture wins; without one the picture worn by the model is used, and if
        // that is absent too the slot gets an empty sprite and a warning is logged.
        const Sprite s = item < Panel3Sprs.size() && Panel3Sprs[item] ? Panel3Sprs[item]
                         : item < ModelPartsSpr.size()                ? ModelPartsSpr[item]
                                                                      : Sprite();
        if (!s) log::warn("dress-up item {} has no picture", p);
        ExtensionMethods::SetSprite(Panel3Btns[static_cast<size_t>(i)], s, 100, true);
        Panel3Btns[static_cast<size_t>(i)]->setName(std::to_string(p));
    }
    // The checks run after the slots have been named, as they read item numbers from those names;
    // every page change queues them anew.
    if (isRewardAvailable) invoke(Name("CheckRewardLocks"), LockCheckDelay);
    if (isRewardCoinAvailable) invoke(Name("CheckCoinLocks"), LockCheckDelay);
}

void DressupManager::Panel3BtnPrevNext(int n) {
    if (n != 0 && n != 1) return;
    const int page = Panel3Count + (n == 1 ? 1 : -1);
    if (page < 0 || page >= Panel3MaxCount) return;  // no page there: the button was not shown
    for (Obj b : Panel3Btns) b->setActive(false);
    if (n == 0) {
        if (Panel3Count == 1) setPageButtons(Panel3PrevNextBtns, false, true);
        Panel3Count = page;
    } else {
        Panel3Count = page;
        if (Panel3MaxCount == Panel3Count + 1) setPageButtons(Panel3PrevNextBtns, true, false);
    }
    for (int i = 0;
         i < Panel3SlideIndex[static_cast<size_t>(Panel3Count)] && static_cast<size_t>(i) < Panel3Btns.size();
         ++i)
        Panel3Btns[static_cast<size_t>(i)]->setActive(true);
    showPanel3();
}

// ---- dressing ----------------------------------------------------------------------------------

void DressupManager::BeginDragButton(Obj obj) {
    CurObj = obj;
    int n = 0;
    CurDragIndex = nameAsInt(obj->name(), n) ? n : -1;
    Pos = obj->position();
}

void DressupManager::OnDrag() {
    if (CurObj) ExtensionMethods::getMousePosition(CurObj);
}

void DressupManager::EndDragButton() {
    if (!CurObj) return;
    const size_t part = static_cast<size_t>(CurPartID);
    // A drop needs a valid part, a valid item and a distance strictly under HitValue: with 2, 1.9
    // dresses the model and 2.0 does not. CurDragIndex is tested for -1, a slot without an item
    // number, before the cast would turn it into a huge index.
    if (part < ModelParts.size() && CurDragIndex >= 0 &&
        static_cast<size_t>(CurDragIndex) < ModelPartsSpr.size() &&
        ExtensionMethods::getDistance(CurObj, ModelParts[part]) < static_cast<float>(HitValue)) {
        const Sprite& item = ModelPartsSpr[static_cast<size_t>(CurDragIndex)];
        if (part < CheckEnd.size()) CheckEnd[part] = 1;
        if (!Sounds.empty())
            if (AudioSource* s = Sounds[0].get()) s->play();
        ExtensionMethods::SetSprite(ModelParts[part], item, 100, true);
        if (ParticleSystem* p = RewardPart.get()) {
            p->go().setActive(true);
            p->go().setPosition(ModelParts[part]->position());
            p->play();
        }
        if (HavingExtraParts) showOnExtraLayers(part, item);
        // Saves the item number, not the picture, so reordering ModelPartsSpr changes what returns
        // on the next visit.
        if (SaveSpriteMode) SetDressPartID(CurPartID, CurDragIndex);
    }
    // all_of is true for an empty list, so without the first test a dress-up with no tracked parts
    // would show the done button at the first drop.
    if (!CheckEnd.empty() && std::all_of(CheckEnd.begin(), CheckEnd.end(), [](int f) { return f != 0; }))
        setActiveIf(DoneBtn, true);
    // Hit or miss, the button goes back to where BeginDragButton found it; only its picture was
    // put on the model.
    ExtensionMethods::moveTo(CurObj, CurObj, Pos, 0.3f);
}

void DressupManager::DoneBtnFun() {
    setActiveIf(Panel2, false);
    setActiveIf(Panel3, false);
    setActiveIf(flowerpart, true);
    setActiveIf(Morebtn, true);
}

// ---- locks -------------------------------------------------------------------------------------

void DressupManager::CheckRewardLocks() {
    // Everything is unlocked first: the slots are reused from page to page, so markers and drag
    // blocks left by the last page would otherwise sit on the wrong items.
    for (Obj m : RewardButtons) {
        m->setParent(RewardButtonParent, true);
        m->setActive(false);
    }
    for (Obj slot : Panel3Btns) ExtensionMethods::EnableDrag(slot, true);
    for (size_t i = 0; i < Panel3Btns.size() && i < RewardButtons.size(); ++i) {
        GameObject& slot = *Panel3Btns[i];
        int n = 0;
        // The name alone is not enough: after a move to a shorter page a hidden slot keeps the
        // number of the page before.
        if (!slot.activeSelf() || !nameAsInt(slot.name(), n)) continue;
        if (std::find(RewardLockID.begin(), RewardLockID.end(), n) == RewardLockID.end()) continue;
        if (store().getInt(rewardKey(n)) != 0) continue;
        if (i < Rewpos.size()) Rewpos[i] = slot.position();
        GameObject& marker = *RewardButtons[i];
        marker.setParent(Panel3, true);
        marker.setPosition(slot.position());
        marker.setActive(true);
        // RewardButtonClick and VideoAdComplete get the item number from the marker, and the
        // latter also finds the slot by this name.
        marker.setName(slot.name());
        ExtensionMethods::EnableDrag(Panel3Btns[i], false);
    }
}

void DressupManager::RewardButtonClick(Obj obj) {
    curRewardButton = obj;
    int n = 0;
    if (Image* shown = AdPopupItem.get();
        shown && nameAsInt(obj->name(), n) && static_cast<size_t>(n) < ModelPartsSpr.size())
        shown->sprite = ModelPartsSpr[static_cast<size_t>(n)];
    // Both popups must be set, as either may be picked below; with fewer, nothing opens.
    if (AdPopups.size() < 2) return;
    setActiveIf(AdPopups[isVideoAdAvailable ? 0 : 1], true);
}

void DressupManager::PlayVideoAds() {
    if (!AdPopups.empty()) setActiveIf(AdPopups[0], false);
}

void DressupManager::VideoAdComplete() {
    log::info("Got Reward Call from Ads");
    log::info("Rewarding Method Started");
    GameObject* marker = curRewardButton.get();
    int n = 0;
    if (marker && nameAsInt(marker->name(), n)) {
        store().setInt(rewardKey(n), 1);
        marker->setParent(RewardButtonParent, true);
        // Runs while the marker still has its item number, since the slot is matched by that name;
        // the rename must stay after it.
        for (Obj slot : Panel3Btns)
            if (slot->name() == marker->name()) {
                ExtensionMethods::EnableDrag(slot, true);
                break;
            }
        marker->setActive(false);
        // No longer a number, so a repeated call for the same marker unlocks nothing until
        // CheckRewardLocks names it again.
        marker->setName("REWARD");
    }
    isVideoAdAvailable = false;
    log::info("Rewarding Method Ended");
}

void DressupManager::CheckCoinLocks() {
    for (Obj m : Coinrewards) {
        m->setParent(RewardButtonParent, true);
        m->setActive(false);
    }
    for (Obj slot : Panel3Btns) ExtensionMethods::EnableDrag(slot, true);
    for (size_t i = 0; i < Panel3Btns.size() && i < Coinrewards.size(); ++i) {
        GameObject& slot = *Panel3Btns[i];
        int n = 0;
        if (!slot.activeSelf() || !nameAsInt(slot.name(), n)) continue;
        // Unlike a video lock, no saved unlock is looked up: an item listed in rewardCoin is
        // locked on each check that has a marker for its slot.
        if (std::find(rewardCoin.begin(), rewardCoin.end(), n) == rewardCoin.end()) continue;
        if (i < CoinPos.size()) CoinPos[i] = slot.position();
        GameObject& marker = *Coinrewards[i];
        marker.setParent(Panel3, true);
        marker.setActive(true);
        marker.setName(slot.name());
        marker.setPosition(slot.position());
        ExtensionMethods::EnableDrag(Panel3Btns[i], false);
    }
}

}  // namespace game
