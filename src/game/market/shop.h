#pragma once
// The market: customers walk to the counter one at a time and order up to four different
// products that are in stock; the child drags tray items onto the counter; a full order pays
// its price into the wallet with a coin shower, and the next customer comes. With nothing in
// stock the scene goes back to the menu. The long background scrolls with two held buttons.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class Shop : public engine::Behaviour {
    MEADOW_COMPONENT(Shop)
  public:
    using Obj = engine::Obj;

    /// Number of products (0..10); trays, pictures and prices are indexed by product number.
    static constexpr int ProductCount = 11;
    /// Items on one tray, and the most items one order asks for.
    static constexpr int ItemsPerTray = 4;

    // ---- designer-set ----
    Obj CharObj;                                      ///< the customer figure that walks
    Obj CharStartPos;                                 ///< where a customer enters
    Obj CharStopPos;                                  ///< where a customer stands at the counter
    Obj CharEndPos;                                   ///< where a customer leaves to
    Obj EmptyShopper;  ///< optional: shown at the counter when nothing is in stock, before the menu
    std::vector<Obj> Chars;                           ///< looks; child 0 of each is its basket (4+ slots)
    Obj panel;                                        ///< the order bubble
    std::vector<Obj> PanelObj;                        ///< order slots (4+); child 0 of each is its tick
    std::vector<engine::Sprite> PanelPropsSpr;        ///< one picture per product number (11)
    std::vector<Obj> DrayObjArr;                      ///< one tray per product number; 4 item children each
    Obj Parent;                                       ///< dragged items are drawn under this object
    Obj HitObj;                                       ///< the counter: the drop place
    engine::Ref<engine::ParticleSystem> ObjTakePart;  ///< bursts on each delivery
    Obj CoinPrefab;               ///< coin template; its position and scale are the coins' reference
    Obj CoinEndpos;               ///< where the coins fly to (the coin counter)
    Obj Hand;                     ///< hint hand, hidden when a drag begins
    Obj BgObj;                    ///< the scrolling background
    Obj DrayObj;                  ///< the tray row, scrolled with the background
    Obj ForwardBtn;               ///< scrolls the background left (shows what is right)
    Obj BackwardBtn;              ///< scrolls it back
    std::vector<int> Pricevalue;  ///< coins per item, by product number (11)
    std::vector<engine::Ref<engine::Text>> PriceTxt;  ///< label i shows Pricevalue[i]
    std::vector<int> PropsCountArr1;                  ///< per product: its number when in stock, else -1
    std::vector<int> PanelCount;                      ///< product asked for by each order slot, -1 none

    // ---- run-time state ----
    int TotalOption = 0;              ///< items in the current order, 0..4
    int SelectCount = 0;              ///< items delivered in this order so far
    int RndChar = 0;                  ///< index of the active look in Chars
    std::vector<int> PropsCountArr2;  ///< product numbers in stock (shuffled when 5+)
    Obj CurrObj;                      ///< the item being dragged
    int CurrId = -1;                  ///< its product number
    engine::Vec3 pos{};               ///< its world position before the drag
    Obj TempParent;                   ///< its parent before the drag
    int TempIndex = 0;                ///< its sibling index before the drag
    Obj parentObj;                    ///< "CoinParent", holder of the flying coins
    bool Forward = false;             ///< forward scroll button held
    bool Backward = false;            ///< backward scroll button held

    /// The market of the running scene (set when the scene starts).
    static engine::Ref<Shop> instance;

    /// Price labels, then the first customer.
    void awake() override;
    /// Becomes the instance and shows the wallet.
    void start() override;
    /// Scrolls 0.3 world units per frame while a scroll button is held.
    void update() override;
    /// Pays delivered items that were not paid yet (leaving mid-order).
    void onDestroy() override;

    /// Starts a new customer, or leaves for the menu in 2 s when nothing is in stock.
    void StartCharMov();
    /// The customer reached the counter: fills and shows the order bubble.
    void OnComplete();
    /// Takes a tray item (named with its product number) under Parent.
    void OnBeginDrag(Obj item);
    /// The dragged item follows the finger.
    void OnDrag();
    /// Drop test against the counter (under 1 world unit) and delivery into the order.
    void OnEndDrag();
    /// The coin shower from the customer to the coin counter.
    void ClaimCoins();
    /// Pays the sale into "TotalCoins_" and walks the customer out.
    void DestroyParent();
    /// The customer left: the next one in 1 s.
    void OnCompleteEnd();
    /// Scroll button held: n = 0 forward, 1 backward.
    void ForwardFun(int n);
    /// Scroll button released: n = 0 forward, 1 backward.
    void StopMoving(int n);
    /// Back button: click, then the menu.
    void BackBtn();
    /// Loads "Menu".
    void exitScene();

    /// Store key of the stock of product n.
    static std::string stockKey(int n);
    /// The product number a tray item's name gives ("0" to "10"); kNoProduct for other names.
    static int productNumber(const std::string& name);
    static constexpr int kNoProduct = -1000;
    static void describe(engine::Describe<Shop>& d);

  private:
    int stockOf(int n) const;
    void fillSlot(int slot, int product);
    void scrollBy(float dx);
    int unpaidSale_ = 0;  // coins of delivered items not yet paid; outlives the top panel on unload
};

}  // namespace game
