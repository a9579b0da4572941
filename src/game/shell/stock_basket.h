#pragma once
// The stock basket beside the coin counter: shows which products the farm has to sell (up to
// one icon per slot) and is where products fly to. It follows the stock by itself: a change
// shows after Delay seconds (the flight of the product that caused it), with a bounce.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

/// The most of one product the farm keeps in stock; every producer stops there.
constexpr int kStockCap = 4;
/// One more of product n (0..10) in stock ("TotalProduct_" n), up to kStockCap.
void addStock(int product);

class StockBasket : public engine::Behaviour {
    MEADOW_COMPONENT(StockBasket)
  public:
    std::vector<engine::Obj> Icons;        ///< the icon slots, filled in product order
    std::vector<engine::Sprite> Pictures;  ///< one picture per product number
    float Delay = 1;                       ///< seconds between a change of stock and its showing

    void start() override;
    void update() override;
    static void describe(engine::Describe<StockBasket>& d);

  private:
    std::vector<int> inStock() const;
    void show(const std::vector<int>& products);
    std::vector<int> shown_;
    float pending_ = -1;  // seconds since the stock changed; below 0 when up to date
};

}  // namespace game
