/*
 * Runs a market stall where customers order products and the child drags them from the trays.
 * StartCharMov counts the products in stock, shows them and sends a customer in; OnComplete then
 * fills the order slots. OnEndDrag checks each drop, and the last delivery leads through
 * ClaimCoins and DestroyParent to OnCompleteEnd, which starts the next customer. SelectCount
 * counts deliveries towards TotalOption, and unpaidSale_ holds money earned but not yet in the
 * wallet. With no stock left, the scene closes instead.
 */
#include "game/market/shop.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "engine/world.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;

namespace {

// Scroll limits of the background's world x and the step per frame (world units, not per second).
constexpr float ForwardLimitX = -31.5f;
// Forward scrolling lowers x and backward scrolling raises it, so x runs between about -31.5 and
// -1.
constexpr float BackwardLimitX = -1.0f;
constexpr float ScrollStep = 0.3f;
constexpr float DropDistance = 1.0f;

constexpr int SoundDelivered = 2;
constexpr int SoundCoinFlies = 7;
constexpr int SoundCoinsPaid = 9;
constexpr int LoopScrolling = 3;

}  // namespace

Ref<Shop> Shop::instance;

// moveTo and invoke are given handler names such as "OnComplete" and "ClaimCoins" as strings, so a
// name changed here must change there too.
void Shop::describe(Describe<Shop>& d) {
    d.field("CharObj", &Shop::CharObj)
        .field("CharStartPos", &Shop::CharStartPos)
        .field("CharStopPos", &Shop::CharStopPos)
        .field("CharEndPos", &Shop::CharEndPos)
        .field("EmptyShopper", &Shop::EmptyShopper)
        .field("Chars", &Shop::Chars)
        .field("panel", &Shop::panel)
        .field("PanelObj", &Shop::PanelObj)
        .field("PanelPropsSpr", &Shop::PanelPropsSpr)
        .field("DrayObjArr", &Shop::DrayObjArr)
        .field("Parent", &Shop::Parent)
        .field("HitObj", &Shop::HitObj)
        .field("ObjTakePart", &Shop::ObjTakePart)
        .field("CoinPrefab", &Shop::CoinPrefab)
        .field("CoinEndpos", &Shop::CoinEndpos)
        .field("Hand", &Shop::Hand)
        .field("BgObj", &Shop::BgObj)
        .field("DrayObj", &Shop::DrayObj)
        .field("ForwardBtn", &Shop::ForwardBtn)
        .field("BackwardBtn", &Shop::BackwardBtn)
        .field("Pricevalue", &Shop::Pricevalue)
        .field("PriceTxt", &Shop::PriceTxt)
        .field("PropsCountArr1", &Shop::PropsCountArr1)
        .field("PanelCount", &Shop::PanelCount)
        .state("TotalOption", &Shop::TotalOption)
        .state("SelectCount", &Shop::SelectCount)
        .state("RndChar", &Shop::RndChar)
        .state("PropsCountArr2", &Shop::PropsCountArr2)
        .state("CurrObj", &Shop::CurrObj)
        .state("CurrId", &Shop::CurrId)
        .state("pos", &Shop::pos)
        .state("TempParent", &Shop::TempParent)
        .state("TempIndex", &Shop::TempIndex)
        .state("parentObj", &Shop::parentObj)
        .state("Forward", &Shop::Forward)
        .state("Backward", &Shop::Backward)
        .handler("StartCharMov", &Shop::StartCharMov)
        .handler("OnComplete", &Shop::OnComplete)
        .handler("OnBeginDrag", &Shop::OnBeginDrag)
        .handler("OnDrag", &Shop::OnDrag)
        .handler("OnEndDrag", &Shop::OnEndDrag)
        .handler("ClaimCoins", &Shop::ClaimCoins)
        .handler("DestroyParent", &Shop::DestroyParent)
        .handler("OnCompleteEnd", &Shop::OnCompleteEnd)
        .handler("ForwardFun", &Shop::ForwardFun)
        .handler("StopMoving", &Shop::StopMoving)
        .handler("BackBtn", &Shop::BackBtn)
        .handler("exitScene", &Shop::exitScene);
}

// Product 3 is kept under "TotalProduct_3". Reading and writing stock both use this function, so
// the key cannot differ between them.
std::string Shop::stockKey(int n) {
    return "TotalProduct_" + std::to_string(n);
}

int Shop::stockOf(int n) const {
    return store().getInt(stockKey(n));
}

void Shop::awake() {
    // Order slots must start asking for nothing, whatever the scene holds.
    if (PanelCount.size() < PanelObj.size()) PanelCount.resize(PanelObj.size());
    std::fill(PanelCount.begin(), PanelCount.end(), -1);
    // OnComplete writes one entry for each product without checking the size, so the list must be
    // long enough before the first customer arrives.
    if (PropsCountArr1.size() < static_cast<size_t>(ProductCount)) PropsCountArr1.resize(ProductCount, -1);
    for (size_t i = 0; i < PriceTxt.size() && i < Pricevalue.size(); ++i)
        if (Text* t = PriceTxt[i].get()) t->setText(std::to_string(Pricevalue[i]));
    StartCharMov();
}

void Shop::start() {
    instance = this;
    // The coin counter shows the wallet from the first frame, not only after the first sale.
    TopPanel::showWallet();
}

void Shop::onDestroy() {
    // Leaving mid-order (or during the coin shower) still pays for what was delivered: the stock
    // of those items is already gone.
    if (unpaidSale_ <= 0) return;
    store().setInt("TotalCoins_", store().getInt("TotalCoins_") + unpaidSale_);
    unpaidSale_ = 0;
    if (TopPanel* top = TopPanel::instance.get()) top->Total_Price = 0;
}

// ---- the customer cycle ------------------------------------------------------------------------

void Shop::StartCharMov() {
    TotalOption = 0;
    for (Obj look : Chars) look->setActive(false);
    for (Obj slot : PanelObj) slot->setActive(false);

    // Products with stock are counted, not their items: stocks of 5, 0 and 2 give TotalOption 2.
    // The order in OnComplete must come to the same number, which needs a tray for each product
    // and enough order slots.
    for (int n = 0; n < ProductCount && n < static_cast<int>(DrayObjArr.size()); ++n) {
        const int stock = stockOf(n);
        if (stock > 0) TotalOption = std::min(TotalOption + 1, ItemsPerTray);
        GameObject& tray = *DrayObjArr[static_cast<size_t>(n)];
        // A stock above the tray's four items shows a full tray.
        const int items = std::min(ItemsPerTray, static_cast<int>(tray.childCount()));
        // All items are hidden first, so a tray that has sold something shows fewer than before. A
        // stock of 2 then shows the first two children.
        for (int i = 0; i < items; ++i) tray.child(static_cast<size_t>(i))->setActive(false);
        for (int i = 0; i < std::min(stock, items); ++i) tray.child(static_cast<size_t>(i))->setActive(true);
    }

    RndChar = Random::shared().range(0, static_cast<int>(Chars.size()));
    if (!Chars.empty()) {
        Obj look = Chars[static_cast<size_t>(RndChar)];
        look->setActive(true);
        // The first child of each look must be its basket; OnEndDrag puts the delivered items into
        // the same children, which start hidden.
        GameObject& basket = *look->child(0);
        for (size_t i = 0; i < static_cast<size_t>(ItemsPerTray) && i < basket.childCount(); ++i)
            basket.child(i)->setActive(false);
    }

    if (TotalOption == 0) {
        // A child who cannot read sees why the market closes: nobody can buy anything.
        if (EmptyShopper) {
            for (Obj look : Chars) look->setActive(false);
            ExtensionMethods::popUp(EmptyShopper, 0.6f, 1, 0.5f);
        }
        if (Hand) ExtensionMethods::HideHand(Hand);
        invoke("exitScene", 2.0f);
        return;
    }
    // PanelCount is still all -1 during the walk, so an item dropped before OnComplete matches no
    // slot and goes back.
    ExtensionMethods::moveTo(CharObj, CharStartPos, CharStopPos, 2.0f, gameObject(), "OnComplete");
}

// Sets up one order slot. The slot's first child is the tick for a delivered item, so it starts
// hidden, and the product stored in PanelCount is what OnEndDrag compares with.
void Shop::fillSlot(int slot, int product) {
    GameObject& s = *PanelObj[static_cast<size_t>(slot)];
    if (auto* img = s.getComponent<Image>())
        if (static_cast<size_t>(product) < PanelPropsSpr.size())
            img->sprite = PanelPropsSpr[static_cast<size_t>(product)];
    s.setActive(true);
    s.child(0)->setActive(false);
    s.setName(std::to_string(product));
    PanelCount[static_cast<size_t>(slot)] = product;
}

void Shop::OnComplete() {
    SelectCount = 0;
    PropsCountArr2.clear();
    // Stock of products 0, 2 and 5 makes PropsCountArr2 0, 2, 5, while PropsCountArr1 keeps -1 at
    // the places of the missing products.
    for (int n = 0; n < ProductCount; ++n) {
        const bool inStock = stockOf(n) > 0;
        PropsCountArr1[static_cast<size_t>(n)] = inStock ? n : -1;
        if (inStock) PropsCountArr2.push_back(n);
    }
    const int count = static_cast<int>(PropsCountArr2.size());
    // Shuffling matters only when there are more products than fit in an order: it decides which
    // ones are asked for. Otherwise all of them are ordered, in number order.
    if (count > ItemsPerTray) ExtensionMethods::ShuffleArray(PropsCountArr2);
    const int ordered = std::min({count, ItemsPerTray, static_cast<int>(PanelObj.size())});
    for (int j = 0; j < ordered; ++j) fillSlot(j, PropsCountArr2[static_cast<size_t>(j)]);
    panel->setActive(true);
}

// ---- dragging ----------------------------------------------------------------------------------

int Shop::productNumber(const std::string& name) {
    // At most four digits are accepted, so std::stoi can neither throw nor overflow. "12" gives
    // 12, while "Apple" and "12345" give kNoProduct.
    const bool digits = !name.empty() && name.size() <= 4 && name.find_first_not_of("0123456789") == std::string::npos;
    return digits ? std::stoi(name) : kNoProduct;
}

void Shop::OnBeginDrag(Obj item) {
    if (Hand) ExtensionMethods::HideHand(Hand);
    CurrObj = item;
    CurrId = productNumber(item->name());
    // Position, parent and sibling index are saved before the item moves under Parent, because
    // OnEndDrag puts it back from these values.
    pos = item->position();
    TempParent = item->parent();
    TempIndex = item->siblingIndex();
    item->setParent(Parent);
}

void Shop::OnDrag() {
    if (CurrObj) ExtensionMethods::getMousePosition(CurrObj);
}

void Shop::OnEndDrag() {
    if (!CurrObj) return;
    // An item whose name is no product number matches nothing (not the empty slots' -1 either).
    const bool isProduct = CurrId >= 0 && static_cast<size_t>(CurrId) < Pricevalue.size();
    if (isProduct && ExtensionMethods::getDistance(CurrObj, HitObj) < DropDistance) {
        for (size_t i = 0; i < PanelCount.size() && i < PanelObj.size(); ++i) {
            // An order holds each product at most once. After that slot is ticked, a second item
            // of the same product finds no open slot and returns to its tray.
            if (PanelCount[i] != CurrId) continue;
            Obj tick = PanelObj[i]->child(0);
            if (tick->activeSelf()) continue;
            AudioControl::playOnce(SoundDelivered);
            // Only hidden, not destroyed: the item still goes back to its tray below, so
            // StartCharMov can show it again while stock remains.
            CurrObj->setActive(false);
            tick->setActive(true);
            store().setInt(stockKey(CurrId), std::max(0, stockOf(CurrId) - 1));
            const std::string priceKey = "TotalProductprice_" + std::to_string(CurrId);
            store().setInt(priceKey, Pricevalue[static_cast<size_t>(CurrId)]);
            // SelectCount is the next free basket place, so it is raised only after this lookup.
            // The first delivery goes into child 0, the second into child 1.
            Obj basketSlot =
                Chars[static_cast<size_t>(RndChar)]->child(0)->child(static_cast<size_t>(SelectCount));
            basketSlot->setActive(true);
            if (auto* img = basketSlot->getComponent<Image>())
                img->sprite = ExtensionMethods::GetSprite(CurrObj);
            if (ParticleSystem* p = ObjTakePart.get()) p->emit(25);
            ++SelectCount;
            const int price = store().getInt(priceKey);
            // Counted here as well as in the top panel, so the sale can be paid when there is no
            // panel or the scene is left early.
            unpaidSale_ += price;
            if (TopPanel* top = TopPanel::instance.get()) top->Total_Price += price;
            break;
        }
    }
    // Reached after a miss as well, where SelectCount is still below TotalOption. With two
    // products ordered, the second delivery makes 2 == 2 and closes the order.
    if (SelectCount == TotalOption) {
        // Back to 0 while TotalOption stays above 0, so a drop during the coin shower cannot start
        // ClaimCoins a second time.
        SelectCount = 0;
        panel->setActive(false);
        std::fill(PanelCount.begin(), PanelCount.end(), -1);
        invoke("ClaimCoins", 1.0f);
    }
    // The parent comes first because the sibling index counts within it, and the position last so
    // that the item ends exactly where it was picked up.
    CurrObj->setParent(TempParent);
    CurrObj->setSiblingIndex(TempIndex);
    CurrObj->setPosition(pos);
}

// ---- coins -------------------------------------------------------------------------------------

void Shop::ClaimCoins() {
    // All coins hang under this one object, so DestroyParent can remove them with a single call.
    parentObj = world().create("CoinParent", CharObj);
    parentObj->setLocalScale({1, 1, 1});
    parentObj->setPosition({0, 0, 0});
    Random& rnd = Random::shared();
    const Vec3 from = CoinPrefab->position();
    const Vec3 endScale = CoinPrefab->localScale();
    // The limit is drawn again on each pass. The first six passes always run, and each later one
    // may be the last, so small showers are more common than large ones.
    for (int i = 0; i < rnd.range(6, 15); ++i) {
        Obj coin = world().instantiate(CoinPrefab, parentObj);
        const float dx = rnd.range(-0.5f, 0.5f);
        const float dy = rnd.range(-0.2f, 0.2f);
        coin->setPosition({from.x + dx, from.y + dy, from.z});
        ExtensionMethods::SetScale(coin, rnd.range(0.3f, 0.6f));
        coin->setActive(true);
        coin->setName("Coins");
        // A flight lasts at most one second, the same time after which DestroyParent clears the
        // coins away.
        const float t = rnd.range(0.3f, 1.0f);
        ExtensionMethods::moveTo(coin, coin, CoinEndpos, t);
        AudioControl::playOnce(SoundCoinFlies);
        ExtensionMethods::scaleTo(coin, endScale.x, endScale.y, 0.4f, t);
    }
    invoke("DestroyParent", 1.0f);
}

void Shop::DestroyParent() {
    AudioControl::playOnce(SoundCoinsPaid);
    TopPanel* top = TopPanel::instance.get();
    // With a top panel its Total_Price is what gets paid, otherwise unpaidSale_. A wallet of 30
    // and a sale of 12 store 42.
    const int sale = top ? top->Total_Price : unpaidSale_;
    store().setInt("TotalCoins_", store().getInt("TotalCoins_") + sale);
    // The wallet is shown after the store is written, so the counter includes this sale.
    TopPanel::showWallet();
    if (top) top->Total_Price = 0;
    // Cleared once the sale is in the wallet, or onDestroy would pay it again.
    unpaidSale_ = 0;
    if (parentObj) world().destroy(parentObj);
    ExtensionMethods::moveTo(CharObj, CharStopPos, CharEndPos, 2.0f, gameObject(), "OnCompleteEnd");
}

void Shop::OnCompleteEnd() {
    invoke("StartCharMov", 1.0f);
}

// ---- scrolling ---------------------------------------------------------------------------------

void Shop::ForwardFun(int n) {
    // 0 sets Forward and 1 sets Backward. This only sets a flag; update moves the scene until
    // StopMoving clears it or a limit is reached.
    AudioControl::playLoop(LoopScrolling);
    if (n == 1)
        Backward = true;
    else if (n == 0)
        Forward = true;
}

void Shop::StopMoving(int n) {
    AudioControl::stopLooping();
    if (n == 1)
        Backward = false;
    else if (n == 0)
        Forward = false;
}

// Background and trays move by the same amount, so the trays keep their place on the background.
void Shop::scrollBy(float dx) {
    for (Obj o : {BgObj, DrayObj}) {
        if (!o) continue;
        Vec3 p = o->position();
        p.x += dx;
        o->setPosition(p);
    }
}

void Shop::update() {
    if (Forward) {
        // The limit is tested before the step, so x can pass it by less than one step: from -31.4
        // it goes to -31.7, and the next frame stops the scrolling and hides the button.
        if (BgObj->position().x > ForwardLimitX) {
            if (BackwardBtn) BackwardBtn->setActive(true);
            scrollBy(-ScrollStep);
        } else {
            AudioControl::stopLooping();
            Forward = false;
            if (ForwardBtn) ForwardBtn->setActive(false);
        }
    }
    if (Backward) {
        if (BgObj->position().x < BackwardLimitX) {
            // Moving away from one end brings back the button that was hidden there.
            if (ForwardBtn) ForwardBtn->setActive(true);
            scrollBy(ScrollStep);
        } else {
            Backward = false;
            AudioControl::stopLooping();
            if (BackwardBtn) BackwardBtn->setActive(false);
        }
    }
}

// ---- leaving -----------------------------------------------------------------------------------

void Shop::exitScene() {
    scenes().load("Menu");
}

// Any unpaid sale is left to onDestroy, so nothing is settled here.
void Shop::BackBtn() {
    AudioControl::click();
    scenes().load("Menu");
}

}  // namespace game
