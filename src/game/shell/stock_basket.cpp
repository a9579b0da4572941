/*
 * Raises product counts in the progress store and shows which products are there. The basket polls
 * the store every frame, compares the list of products with the one it last showed, and redraws
 * once the two have differed for Delay seconds; start draws without that wait.
 */
#include "game/shell/stock_basket.h"

#include <algorithm>
#include <string>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/extension_methods.h"

namespace game {

void addStock(int product) {
    const std::string key = "TotalProduct_" + std::to_string(product);
    // At the cap, 4 + 1 = 5 is cut back to 4.
    engine::store().setInt(key, std::min(engine::store().getInt(key) + 1, kStockCap));
}
using namespace engine;

void StockBasket::describe(Describe<StockBasket>& d) {
    d.field("Icons", &StockBasket::Icons)
        .field("Pictures", &StockBasket::Pictures)
        .field("Delay", &StockBasket::Delay);
}

std::vector<int> StockBasket::inStock() const {
    std::vector<int> out;
    // Lists products, not amounts, so a count going from 1 to 2 is no change for update.
    for (size_t n = 0; n < Pictures.size(); ++n)
        if (store().getInt("TotalProduct_" + std::to_string(n)) > 0) out.push_back(static_cast<int>(n));
    return out;
}

void StockBasket::show(const std::vector<int>& products) {
    shown_ = products;
    for (size_t i = 0; i < Icons.size(); ++i) {
        GameObject* icon = Icons[i].get();
        if (!icon) continue;
        const bool used = i < products.size();
        if (used)
            if (auto* img = icon->getComponent<Image>())
                img->sprite = Pictures[static_cast<size_t>(products[i])];
        icon->setActive(used);
    }
}

void StockBasket::start() {
    show(inStock());
}

void StockBasket::update() {
    const std::vector<int> now = inStock();
    // Stock that returns to what is shown cancels the wait. A further change during the wait does
    // not restart it.
    if (now == shown_) {
        pending_ = -1;
        return;
    }
    if (pending_ < 0) pending_ = 0;
    pending_ += time().deltaTime;
    if (pending_ < Delay) return;
    pending_ = -1;
    show(now);
    ExtensionMethods::popUp(gameObject(), 0.8f, 1, 0.4f);
}

}  // namespace game
