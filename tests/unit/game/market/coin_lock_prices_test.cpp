// The coin locks of every shipped scene as data. A bought lock is remembered by its price
// ("SetSucPanel" + price), so two locks of one price anywhere in the game would let the purchase
// of one close the other for good; and the popup charges its own list of prices, which must be
// the one the lock buttons show.
#include <map>

#include "../shell/shell_fixture.h"
#include "game/market/reward_coin_manager.h"
#include "game/market/top_panel_coincnt.h"

using namespace engine;

namespace {

class CoinLockPricesTest : public shell_test::ShellTest {};

TEST_F(CoinLockPricesTest, EveryPriceIsTheGamesOnlyOneAndThePopupChargesWhatTheButtonShows) {
    std::map<int, std::string> seen;  // price -> the scene and manager that use it
    for (const std::string& name : e->scenes().names()) {
        SCOPED_TRACE(name);
        loadScene(name);
        std::vector<int> shown;
        const std::vector<int>* charged = nullptr;
        w().forEach([&](GameObject& g) {
            if (auto* m = g.getComponent<game::RewardCoinManager>()) {
                EXPECT_EQ(m->coinCounts.size(), m->rewardObjs.size()) << g.path() << ": one price per lock";
                for (int price : m->coinCounts) {
                    const auto [it, fresh] = seen.emplace(price, name + " " + g.path());
                    EXPECT_TRUE(fresh) << "price " << price << " of " << g.path() << " is also " << it->second;
                }
                shown.insert(shown.end(), m->coinCounts.begin(), m->coinCounts.end());
            }
            if (auto* p = g.getComponent<game::TopPanelCoincnt>()) charged = &p->Storeval;
        });
        if (shown.empty()) continue;
        ASSERT_NE(charged, nullptr) << "coin locks without a purchase popup";
        EXPECT_EQ(*charged, shown);
    }
    EXPECT_FALSE(seen.empty());
}

}  // namespace
