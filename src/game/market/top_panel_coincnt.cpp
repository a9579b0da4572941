/*
 * Handles a coin purchase in two steps. CheckCoinStore reads the pressed lock button's name, looks
 * up the price, fills the popup and keeps the choice in curId and curId1; buybtnclk then acts on
 * those two fields, so it has to come after CheckCoinStore. The wallet total is held by TopPanel:
 * start loads it from the store, and buybtnclk writes it back once the price is taken off.
 */
#include "game/market/top_panel_coincnt.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/progress_store.h"
#include "game/market/lock_string.h"
#include "game/market/reward_coin_manager.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/obj_manager.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;

Ref<TopPanelCoincnt> TopPanelCoincnt::instance;

void TopPanelCoincnt::describe(Describe<TopPanelCoincnt>& d) {
    d.field("Storeval", &TopPanelCoincnt::Storeval)
        .field("TotalCoins", &TopPanelCoincnt::TotalCoins)
        .field("TotTxt", &TopPanelCoincnt::TotTxt)
        .field("NeedTxt", &TopPanelCoincnt::NeedTxt)
        .field("BuyPopup", &TopPanelCoincnt::BuyPopup)
        .field("Buy", &TopPanelCoincnt::Buy)
        .field("OutofStock", &TopPanelCoincnt::OutofStock)
        .field("OfferImg", &TopPanelCoincnt::OfferImg)
        .state("curId", &TopPanelCoincnt::curId)
        .state("curId1", &TopPanelCoincnt::curId1)
        .handler("AddCoins", &TopPanelCoincnt::AddCoins)
        .handler("removecoins", &TopPanelCoincnt::removecoins)
        .handler("CheckCoinStore", &TopPanelCoincnt::CheckCoinStore)
        .handler("buybtnclk", &TopPanelCoincnt::buybtnclk);
}

void TopPanelCoincnt::start() {
    instance = this;
    TopPanel::showWallet();
    // Replaces the total in memory with the saved one, so a change that was never written to
    // TotalCoins_ is lost here.
    if (TopPanel* top = TopPanel::instance.get()) top->Totalval = store().getInt("TotalCoins_");
}

void TopPanelCoincnt::showTotal() {
    TopPanel* top = TopPanel::instance.get();
    if (Text* t = TotalCoins.get(); t && top) t->setText(std::to_string(top->Totalval));
}

// Changes memory and label only; a caller that wants the coins kept must also write TotalCoins_,
// as buybtnclk does for its payment.
void TopPanelCoincnt::AddCoins(int n) {
    if (TopPanel* top = TopPanel::instance.get()) top->Totalval += n;
    showTotal();
}

// Subtracts without a lower limit, so the caller compares total and price first.
void TopPanelCoincnt::removecoins(int m) {
    if (TopPanel* top = TopPanel::instance.get()) top->Totalval -= m;
    showTotal();
}

// Returns -1 for an index outside Storeval: with three prices, locks 0 to 2 have one and lock 3
// does not. Callers test for a negative price.
int TopPanelCoincnt::priceOf(int lock) const {
    if (lock < 0 || static_cast<size_t>(lock) >= Storeval.size()) {
        log::warn("coin lock {} has no price in Storeval", lock);
        return -1;
    }
    return Storeval[static_cast<size_t>(lock)];
}

void TopPanelCoincnt::CheckCoinStore(Obj Obj) {
    AudioControl::click();
    // A button named key-2-500 gives curId 2 and curId1 500. The price charged is Storeval[2]; the
    // 500 only becomes part of a store key.
    curId = dashField(Obj->name(), 1, -1);
    curId1 = dashField(Obj->name(), 2);
    const int price = priceOf(curId);
    if (price < 0) return;  // a scene mistake: no price for this lock, nothing is offered
    const int total = TopPanel::instance ? TopPanel::instance->Totalval : 0;
    if (Text* t = TotTxt.get()) t->setText(std::to_string(total));
    if (Text* t = NeedTxt.get()) t->setText(std::to_string(price));
    if (RewardCoinManager* m = RewardCoinManager::instance.get()) {
        // priceOf has already ruled out a negative curId, but rewardBtns may be shorter than
        // Storeval, so the upper bound is tested again.
        if (!m->IsClk && static_cast<size_t>(curId) < m->rewardBtns.size())
            m->curRewardBtn = m->rewardBtns[static_cast<size_t>(curId)];
        m->AssignGamObj(curId);
    }
    showOffer(Obj);
    ExtensionMethods::popUp(BuyPopup, 0, 1, 1);
    // An exact match suffices: 500 coins buy a lock priced 500.
    const bool enough = total >= price;
    OutofStock->setActive(!enough);
    Buy->setActive(enough);
}

void TopPanelCoincnt::showOffer(Obj lockButton) {
    Image* shown = OfferImg.get();
    const ObjManager* rec = lockButton->getComponent<ObjManager>();
    if (!shown || !rec || rec->myParts.empty() || !rec->myParts[0]) return;
    if (const Image* img = rec->myParts[0]->getComponent<Image>()) shown->sprite = img->sprite;
}

void TopPanelCoincnt::buybtnclk() {
    TopPanel* top = TopPanel::instance.get();
    const int price = priceOf(curId);
    // The buy button only shows with enough coins; a hold that finishes after the wallet
    // changed must still never take it below zero.
    if (!top || price < 0 || top->Totalval < price) return;
    AudioControl::click();
    BuyPopup->setActive(false);
    // Comes before the TotalCoins_ write below, which saves the reduced total.
    removecoins(price);
    if (RewardCoinManager* m = RewardCoinManager::instance.get()) m->EnableCurRewardObj(curId);
    store().setInt("SetSucPanel" + std::to_string(curId1), 1);
    store().setInt("TotalCoins_", top->Totalval);
}

}  // namespace game
