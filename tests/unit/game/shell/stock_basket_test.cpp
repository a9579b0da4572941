// The stock basket beside the coin counter shows what the farm has to sell, and a new product
// only once its flight into the basket is over.
#include "shell_fixture.h"

using namespace engine;

namespace {

class StockBasketTest : public shell_test::ShellTest {};

TEST_F(StockBasketTest, ShowsTheProductsInStockAndChangesAfterTheFlight) {
    e->store().setInt("TotalProduct_6", 2);
    loadScene("Cow");
    e->runFrames(2);
    EXPECT_TRUE(at("/Canvas/TopPanel/StockBasket/Icons/0")->activeSelf());
    EXPECT_EQ(spriteAt("/Canvas/TopPanel/StockBasket/Icons/0"), "product_6");
    EXPECT_FALSE(at("/Canvas/TopPanel/StockBasket/Icons/1")->activeSelf());

    e->store().setInt("TotalProduct_0", 1);
    e->runFor(0.5f);
    EXPECT_EQ(spriteAt("/Canvas/TopPanel/StockBasket/Icons/0"), "product_6") << "still flying";
    e->runFor(0.6f);
    EXPECT_EQ(spriteAt("/Canvas/TopPanel/StockBasket/Icons/0"), "product_0");
    EXPECT_EQ(spriteAt("/Canvas/TopPanel/StockBasket/Icons/1"), "product_6");

    e->store().setInt("TotalProduct_0", 0);
    e->store().setInt("TotalProduct_6", 0);
    e->runFor(1.1f);
    EXPECT_FALSE(at("/Canvas/TopPanel/StockBasket/Icons/0")->activeSelf()) << "an empty basket";
}

}  // namespace
