// The market on its real scene: the customer cycle, orders from stock, deliveries, payment and
// the background scroll limits.
#include <algorithm>
#include <set>
#include <string>

#include "../../engine/test_support.h"
#include "engine/components/ui.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "game/market/shop.h"
#include "framework/register_framework.h"
#include "game/register_game.h"
#include "game/shell/top_panel.h"

using namespace engine;
using game::Shop;

namespace {

// Plays the shop through its real "Market" scene: a test writes stock into the store, calls
// open(), lets frames run until a customer shows an order, then drops tray items through the
// shop's own drag handlers. Results are read back from the store, the scene objects and the top
// panel. Stock and wallet must be written before open(), and the helpers that use `shop` work only
// after it.
class ShopTest : public testing_support::EngineTest {
  protected:
    // Component types are registered before any scene is loaded, since scene data refers to them
    // by name. The fixed seed makes the random draws the same on each run.
    ShopTest() {
        Zorvane::registerFrameworkComponents();
        game::registerGameComponents();
        e->scenes().loadCatalogue(MEADOW_ASSETS_DIR);
        Random::shared().seed(7);
    }

    void setStock(int product, int count) { e->store().setInt(Shop::stockKey(product), count); }
    int stock(int product) { return e->store().getInt(Shop::stockKey(product)); }
    int wallet() { return e->store().getInt("TotalCoins_"); }

    // Each call loads the scene again and points `shop` at the component found there, so objects
    // taken from an earlier call must not be used afterwards.
    Shop& open() {
        EXPECT_TRUE(e->scenes().loadNow("Market")) << e->scenes().lastError();
        shop = w().findByPath("/Game")->getComponent<Shop>();
        return *shop;
    }
    /// Runs until the customer shows the order (the walk takes 2 s).
    void waitForOrder() {
        // The limit of 360 frames makes a shop that shows no order fail on the next check instead
        // of looping forever.
        for (int i = 0; i < 60 * 6 && !shop->panel->activeSelf(); ++i) e->runFrames(1);
        ASSERT_TRUE(shop->panel->activeSelf()) << "no order was shown";
    }
    Obj item(int product, size_t index) {
        return shop->DrayObjArr[static_cast<size_t>(product)]->child(index);
    }
    // Sold items are hidden, so a test that serves several customers needs the next item still
    // shown, not a fixed index. The result is null when the tray shows nothing.
    Obj firstShownItem(int product) {
        GameObject& tray = *shop->DrayObjArr[static_cast<size_t>(product)];
        for (Obj c : tray.children())
            if (c->activeSelf()) return c;
        return {};
    }
    /// Drags `it` and drops it at `where` (world position) through the shop's handlers.
    void dropAt(Obj it, Vec3 where) {
        // OnEndDrag takes no item, so OnBeginDrag has to come first to name it, and the position
        // has to be set before the end call judges the drop.
        shop->OnBeginDrag(it);
        it->setPosition(where);
        shop->OnEndDrag();
    }
    void deliver(Obj it) { dropAt(it, shop->HitObj->position()); }
    // Slots are named after the product they ask for. std::stoi throws on a name without a number,
    // so hidden slots are skipped before their names are read.
    std::vector<int> orderedProducts() {
        std::vector<int> out;
        for (size_t j = 0; j < shop->PanelObj.size(); ++j)
            if (shop->PanelObj[j]->activeSelf()) out.push_back(std::stoi(shop->PanelObj[j]->name()));
        return out;
    }

    Shop* shop = nullptr;
};

TEST_F(ShopTest, NothingInStockSendsNoCustomerAndLeavesForTheMenuAfterTwoSeconds) {
    Shop& s = open();
    const Vec3 start = s.CharObj->position();
    // 1.9 s and then 2.1 s in total lie on either side of the two second wait. The unchanged x
    // shows that no customer set off meanwhile.
    e->runFor(1.9f);
    EXPECT_EQ(e->scenes().activeSceneName(), "Market");
    EXPECT_FLOAT_EQ(s.CharObj->position().x, start.x);
    e->runFor(0.2f);
    EXPECT_EQ(e->scenes().activeSceneName(), "Menu");
}

TEST_F(ShopTest, OneProductWithStockThreeServesThreeCustomersThenLeaves) {
    setStock(4, 3);
    Shop& s = open();
    const int price = s.Pricevalue[4];
    for (int customer = 0; customer < 3; ++customer) {
        waitForOrder();
        ASSERT_EQ(orderedProducts(), std::vector<int>{4}) << "customer " << customer;
        EXPECT_EQ(s.TotalOption, 1);
        deliver(firstShownItem(4));
        // Stock falls with each delivery: 2, 1, 0 for customers 0, 1, 2.
        EXPECT_EQ(stock(4), 2 - customer);
        // Order done: 1 s to the shower, 1 s to payment, 2 s walking out, 1 s to the next one.
        e->runFor(2.1f);
        EXPECT_EQ(wallet(), price * (customer + 1));
        // 2.1 + 3.0 = 5.1 s passes the whole 5 s cycle, so the next round starts with a new
        // customer already due.
        e->runFor(3.0f);
    }
    EXPECT_EQ(s.TotalOption, 0);
    EXPECT_EQ(e->scenes().activeSceneName(), "Market");
    // With the stock used up, the two second wait began at about 5.0 s, so 7.2 s after the last
    // order is past its end.
    e->runFor(2.1f);
    EXPECT_EQ(e->scenes().activeSceneName(), "Menu");
}

TEST_F(ShopTest, FiveOrMoreProductsInStockGiveFourDifferentProductsFromTheStock) {
    // Six products are more than the four an order can hold, so the shop has to choose.
    const std::set<int> stocked = {0, 2, 5, 6, 8, 10};
    for (int n : stocked) setStock(n, 2);
    std::set<int> seen;
    // Nothing is delivered here, so the stock stays the same and only the seed differs between
    // rounds.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Random::shared().seed(seed);
        Shop& s = open();
        waitForOrder();
        const std::vector<int> order = orderedProducts();
        ASSERT_EQ(order.size(), 4u) << "seed " << seed;
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u) << "a product was ordered twice";
        for (size_t j = 0; j < order.size(); ++j) {
            EXPECT_TRUE(stocked.count(order[j])) << order[j] << " is not in stock";
            // `order` leaves out hidden slots, so matching it by index with PanelCount also
            // requires the shown slots to come first, without gaps.
            EXPECT_EQ(s.PanelCount[j], order[j]);
            EXPECT_EQ(s.PanelObj[j]->getComponent<Image>()->sprite.name(),
                      "product_" + std::to_string(order[j]));
        }
        seen.insert(order.begin(), order.end());
    }
    // If each seed gave the same four products, `seen` would hold exactly 4.
    EXPECT_GT(seen.size(), 4u) << "orders are not drawn at random";
}

TEST_F(ShopTest, DeliveryFillsBasketAndTickAndTheSameProductTwiceIsRefused) {
    // Two products make an order of two, so one delivery leaves it open and a second milk can be
    // tried against it.
    setStock(0, 2);
    setStock(8, 1);
    Shop& s = open();
    waitForOrder();
    ASSERT_EQ(s.TotalOption, 2);

    Obj first = item(0, 0);
    deliver(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(s.SelectCount, 1);
    EXPECT_EQ(stock(0), 1);
    EXPECT_EQ(e->store().getInt("TotalProductprice_0"), s.Pricevalue[0]);
    Obj slot = s.Chars[static_cast<size_t>(s.RndChar)]->child(0)->child(0);
    EXPECT_TRUE(slot->activeSelf());
    EXPECT_EQ(slot->getComponent<Image>()->sprite.name(), "product_0");
    int ticks = 0;
    // A tick counts only when its slot is shown too, because a child's own active flag says
    // nothing about its parent.
    for (Obj o : s.PanelObj) ticks += o->activeSelf() && o->child(0)->activeSelf();
    EXPECT_EQ(ticks, 1);

    // The second milk finds no open slot: it goes back to its tray place, nothing is saved.
    Obj second = item(0, 1);
    const Vec3 home = second->position();
    // Parent and sibling index are checked as well as position, since an item in the right place
    // under another parent would no longer belong to its tray.
    const Obj tray = second->parent();
    dropAt(second, s.HitObj->position());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(second->parent(), tray);
    EXPECT_EQ(second->siblingIndex(), 1);
    EXPECT_NEAR(second->position().x, home.x, 1e-4);
    EXPECT_EQ(stock(0), 1);
    EXPECT_EQ(s.SelectCount, 1);
}

TEST_F(ShopTest, AnItemWhoseNameIsNoProductNumberMatchesNothing) {
    setStock(2, 1);
    Shop& s = open();
    waitForOrder();  // one item ordered: the other slots are empty
    Obj it = firstShownItem(2);
    ASSERT_TRUE(it);
    // A lenient parser such as std::stoi reads "2x" and " 2" as 2, which would match the order.
    // "-1" and "99" are proper numbers but no products.
    for (const char* name : {"x", "", "-1", "2x", " 2", "99"}) {
        it->setName(name);
        deliver(it);
        EXPECT_TRUE(it->activeSelf()) << '"' << name << '"';
        EXPECT_EQ(s.SelectCount, 0) << '"' << name << '"';
        EXPECT_EQ(stock(2), 1);
        // A bad name that matched an empty slot would have booked a sale under a product number
        // that does not exist.
        EXPECT_FALSE(e->store().hasKey("TotalProduct_-1"));
        EXPECT_FALSE(e->store().hasKey("TotalProduct_-1000"));
    }
    // The same item with its right name is accepted, so the refusals above came from the name
    // alone.
    it->setName("2");
    deliver(it);
    EXPECT_FALSE(it->activeSelf());
    EXPECT_EQ(stock(2), 0);
}

TEST_F(ShopTest, ItemDroppedAwayFromTheCounterGoesBack) {
    setStock(0, 1);
    Shop& s = open();
    waitForOrder();
    Obj milk = item(0, 0);
    const Vec3 home = milk->position();
    const Vec3 counter = s.HitObj->position();
    // The drop is off by 1.05 along x only, so the counter's reach must be shorter than that.
    dropAt(milk, {counter.x + 1.05f, counter.y, counter.z});
    EXPECT_TRUE(milk->activeSelf());
    EXPECT_NEAR(milk->position().x, home.x, 1e-4);
    EXPECT_NEAR(milk->position().y, home.y, 1e-4);
    EXPECT_EQ(stock(0), 1);
    EXPECT_EQ(s.SelectCount, 0);
}

TEST_F(ShopTest, CoinsLandInTheWalletOnlyAtPayment) {
    setStock(3, 1);
    setStock(5, 1);
    e->store().setInt("TotalCoins_", 10);
    Shop& s = open();
    // Prices are replaced after loading so the sums are known: 25 + 30 = 55 pending, and 10 + 55 =
    // 65 in the wallet.
    s.Pricevalue[3] = 25;
    s.Pricevalue[5] = 30;
    waitForOrder();
    deliver(item(3, 0));
    deliver(item(5, 0));
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_EQ(game::TopPanel::instance->Total_Price, 55);
    EXPECT_EQ(wallet(), 10);

    e->runFor(1.1f);  // the shower is flying
    Obj coins = w().findByPath(s.CharObj->path() + "/CoinParent");
    ASSERT_TRUE(coins);
    EXPECT_GE(coins->childCount(), 6u);
    EXPECT_LE(coins->childCount(), 14u);
    EXPECT_EQ(wallet(), 10);

    // 1.1 + 1.0 = 2.1 s after the order is done, just past payment at 2 s.
    e->runFor(1.0f);
    EXPECT_EQ(wallet(), 65);
    EXPECT_EQ(game::TopPanel::instance->Total_Price, 0);
    EXPECT_EQ(game::TopPanel::instance->Coins_txt->text, "65");
    EXPECT_FALSE(w().findByPath(s.CharObj->path() + "/CoinParent"));
}

TEST_F(ShopTest, WalletIsShownFromTheStart) {
    e->store().setInt("TotalCoins_", 40);
    open();
    e->runFrames(1);
    EXPECT_EQ(game::TopPanel::instance->Coins_txt->text, "40");
}

TEST_F(ShopTest, LeavingMidOrderStillPaysForWhatWasDelivered) {
    setStock(0, 1);
    setStock(8, 1);
    Shop& s = open();
    waitForOrder();
    deliver(item(8, 0));
    // The price is read before leaving, because the shop goes away with its scene.
    const int price = s.Pricevalue[8];
    s.BackBtn();
    e->runFrames(2);
    ASSERT_EQ(e->scenes().activeSceneName(), "Menu");
    EXPECT_EQ(wallet(), price);
    EXPECT_EQ(stock(8), 0);
}

TEST_F(ShopTest, StockAboveFourShowsAFullTray) {
    setStock(1, 7);
    setStock(2, 2);
    Shop& s = open();
    auto shown = [&](int product) {
        const auto& items = s.DrayObjArr[static_cast<size_t>(product)]->children();
        return std::count_if(items.begin(), items.end(), [](Obj o) { return o->activeSelf(); });
    };
    EXPECT_EQ(shown(1), 4);
    EXPECT_EQ(shown(2), 2);
    EXPECT_EQ(shown(0), 0);
    waitForOrder();
    // An order counts products, not pieces: 7 + 2 pieces still give two slots.
    EXPECT_EQ(orderedProducts().size(), 2u);
}

TEST_F(ShopTest, ScrollStopsAtTheFirstFrameAtOrPastEachLimit) {
    setStock(0, 1);  // keeps the scene open
    Shop& s = open();
    const float trayOffset = s.DrayObj->position().x - s.BgObj->position().x;
    EXPECT_FALSE(s.BackwardBtn->activeSelf());
    auto holdUntilStopped = [&](int button) {
        s.ForwardFun(button);
        // The shop clears its own flag at the limit and so ends the loop. The way is about 102
        // steps, well inside the 1000 frame cap.
        for (int frames = 0; (s.Forward || s.Backward) && frames < 1000; ++frames) e->runFrames(1);
        s.StopMoving(button);
    };

    // From -1.0 in steps of 0.3 the first x at or below -31.5 is -31.6.
    holdUntilStopped(0);
    const float end = s.BgObj->position().x;
    EXPECT_NEAR(end, -31.6f, 1e-3);
    EXPECT_FALSE(s.ForwardBtn->activeSelf());
    EXPECT_TRUE(s.BackwardBtn->activeSelf());
    EXPECT_NEAR(s.DrayObj->position().x - end, trayOffset, 1e-3) << "the trays must scroll with the street";
    holdUntilStopped(0);
    EXPECT_FLOAT_EQ(s.BgObj->position().x, end) << "pressed again at the limit, it must not move";

    holdUntilStopped(1);
    // 102 steps back from -31.6 give -1.0, but rounding may leave x a hair below it and cost one
    // more step, to -0.7. The range accepts both.
    EXPECT_GE(s.BgObj->position().x, -1.0f - 1e-3f);
    EXPECT_LT(s.BgObj->position().x, -0.69f);
    EXPECT_TRUE(s.ForwardBtn->activeSelf());
    EXPECT_FALSE(s.BackwardBtn->activeSelf());
    EXPECT_NEAR(s.DrayObj->position().x - s.BgObj->position().x, trayOffset, 1e-3);
}

}  // namespace
