#pragma once
// The coin purchase popup of a scene with coin locks: shows the wallet and the price of the lock
// on offer, and either the buy button or the not-enough-coins panel. Buying pays the price,
// opens the lock and saves the wallet. Works on the top panel's in-memory total (Totalval).
#include <vector>

#include "engine/component.h"
#include "engine/components/ui.h"

namespace game {

class TopPanelCoincnt : public engine::Component {
    MEADOW_COMPONENT(TopPanelCoincnt)
  public:
    std::vector<int> Storeval;             ///< price of each coin lock, by lock index
    engine::Ref<engine::Text> TotalCoins;  ///< the owner panel's coin total
    engine::Ref<engine::Text> TotTxt;      ///< the wallet, shown when the popup opens
    engine::Ref<engine::Text> NeedTxt;     ///< the price of the lock on offer
    int curId = 0;                         ///< index of the lock on offer
    int curId1 = 0;                        ///< the price its button's name carries
    engine::Obj BuyPopup;
    engine::Obj Buy;         ///< the buy button
    engine::Obj OutofStock;  ///< shown instead of Buy when the coins do not suffice
    /// Optional: shows the picture of the locked object on offer (the lock button's record
    /// names it), so that a child who cannot read sees what the coins buy.
    engine::Ref<engine::Image> OfferImg;

    static engine::Ref<TopPanelCoincnt> instance;

    void start() override;
    void AddCoins(int n);
    void removecoins(int m);
    /// Opens the popup for coin lock button Obj (named {key}-{index}-{price}).
    void CheckCoinStore(engine::Obj Obj);
    /// Pays the lock on offer and opens it.
    void buybtnclk();
    static void describe(engine::Describe<TopPanelCoincnt>& d);

  private:
    int priceOf(int lock) const;
    void showOffer(engine::Obj lockButton);
    void showTotal();
};

}  // namespace game
