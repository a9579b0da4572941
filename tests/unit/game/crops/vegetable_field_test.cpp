// The vegetable field on its real scene: digging and the dig button, restored patches, the stock
// rules of the crops, which drops are taken, and the spray with two infested patches.
#include <algorithm>
#include <string>

#include "../../engine/test_support.h"
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "game/crops/main_veg_controller.h"
#include "game/crops/seed.h"
#include "game/register_game.h"

using namespace engine;
using game::MainVegController;
using game::Seed;

namespace {

// Every test here works on the shipped scene and the engine's real store. `ctrl` belongs to the
// last scene loaded by `open()`, so the patch, drop and spray helpers may only be called after it,
// and a second `open()` plays the part of a later visit with the same saved keys.
class VegetableFieldTest : public testing_support::EngineTest {
protected:
    VegetableFieldTest() {
        game::registerGameComponents();
        e->scenes().loadCatalogue(MEADOW_ASSETS_DIR);
        // A fixed seed makes the random care orders repeat from run to run. Tests that need a
        // certain order still set `OrderId` themselves.
        Random::shared().seed(11);
    }
    ProgressStore& store() { return e->store(); }
    void set(const std::string& key, int v) { store().setInt(key, v); }
    int get(const std::string& key) { return store().getInt(key); }

    /// Loads the field and runs its first frame (the controller starts and restores its patches).
    MainVegController& open() {
        // A failed load is only recorded here and does not stop the test, because a helper that
        // returns a reference cannot use an ASSERT.
        EXPECT_TRUE(e->scenes().loadNow("VegetableField")) << e->scenes().lastError();
        e->runFrames(1);
        ctrl = w().findByPath("/Game")->getComponent<MainVegController>();
        return *ctrl;
    }
    // Gives null when the object at that spot is not a `Seed`. The tests use the result unchecked,
    // so ask only for spots that hold a patch.
    Seed* patch(size_t spot) { return dynamic_cast<Seed*>(ctrl->patchAt(spot)); }
    /// A patch of crop `crop` saved at `popUpVal` steps with insect state `insects`.
    void savePatch(int spot, int crop, int popUpVal, int insects, int picture) {
        // The keys must be written before `open()`, since patches are restored in the scene's
        // first frame. The spot number goes into each key and is also the value of
        // `PositionCheck`.
        const std::string p = std::to_string(spot);
        set("SeedOn" + p, 1);
        set("PositionCheck" + p, spot);
        set("CurVeg" + p, crop);
        set("PopUpVal" + p, popUpVal);
        set("Insects" + p, insects);
        set("SeedSprss" + p, picture);
    }
    /// Drags panel item `item` and lets go at `where` (world position), through the handlers.
    void dropAt(int item, Vec3 where) {
        // The order matters: `BeginDrag` takes up the panel item, then `Runobj` is moved, and
        // `EndDrag` judges the drop by where `Runobj` is at that moment.
        ctrl->BeginDrag(ctrl->PanelObj.at(static_cast<size_t>(item)));
        ctrl->Runobj->setPosition(where);
        ctrl->EndDrag();
    }
    void drop(int item, size_t spot) { dropAt(item, ctrl->postionpoints.at(spot)->position()); }
    /// One drag step of the spray with the finger over `where`.
    void sprayOver(Obj where) {
        auto* cam = w().find("Main Camera")->getComponent<Camera>();
        // The pointer works in screen coordinates while targets are in world units, so the
        // position goes through the scene's own camera. The spray step then reads the finger from
        // the input, not from an argument.
        e->input().setPointer(cam->worldToScreen(where->position()), true);
        ctrl->SprayOnDrag();
    }
    /// Runs until every patch has put up what it shows (bubbles come 2 to 4 s after the start).
    void settle() { e->runFor(4.2f); }

    MainVegController* ctrl = nullptr;
};

// Each round saves some patches and digs the rest. With 3 restored, the presses dig spots 3 and 4;
// with 5 restored, the press loop does not run and the button must be hidden from the start.
TEST_F(VegetableFieldTest, TheDigButtonGoesOnThePressThatDigsTheLastFreeSpot) {
    // Spots restored at the start count like spots dug during the visit.
    for (int restored = 0; restored <= 5; ++restored) {
        SCOPED_TRACE("restored " + std::to_string(restored));
        // The store outlives a scene load, so without this the patches dug in the previous round
        // would be restored too and the count would be wrong.
        store().deleteAll();
        for (int i = 0; i < restored; ++i) savePatch(i, 0, 0, 0, 0);
        MainVegController& c = open();
        EXPECT_EQ(c.HoleObj->activeSelf(), restored < 5);
        for (int press = restored; press < 5; ++press) {
            // Checked before each press, so a button that goes away one spot too early fails here,
            // while one that stays too long fails after the loop.
            ASSERT_TRUE(c.HoleObj->activeSelf());
            c.PathAdder();
            EXPECT_EQ(get("SeedOn" + std::to_string(press)), 1);
            EXPECT_EQ(get("PositionCheck" + std::to_string(press)), press);
        }
        EXPECT_FALSE(c.HoleObj->activeSelf());
        e->runFrames(30);  // the digging tools are gone, one patch per spot
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(c.postionpoints[i]->childCount(), 1u);
    }
}

TEST_F(VegetableFieldTest, TheArrowShowsUntilTheFirstSpotIsDug) {
    MainVegController& c = open();
    EXPECT_TRUE(c.Arrow->activeSelf());
    c.PathAdder();
    EXPECT_FALSE(c.Arrow->activeSelf());
    EXPECT_EQ(get("IsTutorialMode"), 1);
    // The new visit finds `IsTutorialMode` at 1 and keeps the arrow hidden. `c` still refers to
    // the controller of the first load, which is why the next line goes through `ctrl`.
    open();
    EXPECT_FALSE(ctrl->Arrow->activeSelf());
}

// Spot 2 is left out on purpose: the three patches must keep ids 0, 1 and 3 instead of closing up,
// and the dig button stays because two spots are still free.
TEST_F(VegetableFieldTest, RestoredPatchesTakeTheirSpotIdsAndCrops) {
    savePatch(0, 2, 1, 0, 12);
    savePatch(1, 3, 0, 0, 0);
    savePatch(3, 1, 3, 0, 8);
    MainVegController& c = open();
    EXPECT_EQ(c.ValCheck, 3);
    EXPECT_TRUE(c.HoleObj->activeSelf());
    EXPECT_EQ(c.postionpoints[2]->childCount(), 0u);
    for (int spot : {0, 1, 3}) EXPECT_EQ(patch(static_cast<size_t>(spot))->PosCheckId, spot);
    EXPECT_EQ(patch(0)->CurId, 2);
    EXPECT_EQ(patch(3)->CurId, 1);
    settle();
    EXPECT_EQ(patch(1)->OrderId, 0);
    // The saved step is an index into the patch's care order, not the need itself. Patch 3 was
    // saved at step 3, so it shows whatever need was drawn for that place, while patch 1 at step 0
    // shows the seed bubble.
    EXPECT_EQ(patch(3)->OrderId, patch(3)->PopupOrder[3]);
}

TEST_F(VegetableFieldTest, EachCycleDrawsItsCareNeedsOnceAndKeepsThem) {
    savePatch(0, 0, 0, 0, 0);
    open();
    // Taken as a copy, because the patch it comes from is replaced when `open()` loads the scene
    // again below.
    const std::vector<int> order = patch(0)->PopupOrder;
    EXPECT_EQ(order[0], 0);
    std::vector<int> steps(order.begin() + 1, order.end());
    // The order of the three care needs is random, so they are sorted before comparing: each of 1,
    // 2 and 3 must occur exactly once after the leading 0.
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(get("PosPopUp0"), 1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(get("popupCount0_" + std::to_string(k)), order[static_cast<size_t>(k)]);
    for (int visit = 0; visit < 3; ++visit) {
        open();
        EXPECT_EQ(patch(0)->PopupOrder, order);
        EXPECT_EQ(patch(0)->tempArr, (std::vector<int>{0, order[1], order[2], order[3]}));
    }
}

// A harvest sets the product's stock to a fixed amount but adds to the fruit count. Crop 3 with a
// stock of 4 before ends at 3, not 7, while its `VeggIds` count grows from 5 by the units in
// `FruitCnt`.
TEST_F(VegetableFieldTest, EveryHarvestSetsTheCropsStockWhateverItWas) {
    struct Case {
        int crop, product, stock;
    } cases[] = {{0, 4, 4}, {1, 1, 4}, {2, 3, 4}, {3, 9, 3}};
    for (const Case& k : cases) {
        for (int before : {0, 2, 4}) {
            SCOPED_TRACE("crop " + std::to_string(k.crop) + ", stock before " + std::to_string(before));
            store().deleteAll();
            set("TotalProduct_" + std::to_string(k.product), before);
            set("VeggIds" + std::to_string(k.crop), 5);
            // Each crop has a run of six pictures, and 3 is the offset of the stage wanted here:
            // crop 2 gives 3 + 6 * 2 = 15.
            savePatch(0, k.crop, 4, 1, 3 + 6 * k.crop);
            open();
            settle();
            Seed& s = *patch(0);
            const int units = s.FruitCnt.at(static_cast<size_t>(k.crop));
            s.buyVeg();
            EXPECT_EQ(get("TotalProduct_" + std::to_string(k.product)), k.stock);
            EXPECT_EQ(get("VeggIds" + std::to_string(k.crop)), 5 + units);
            EXPECT_EQ(ctrl->StoreFruitCnt[static_cast<size_t>(k.crop)], 5 + units);
        }
    }
}

TEST_F(VegetableFieldTest, APatchLeftWhileRipeningComesBackRipeAndHarvestsToTheNextPicture) {
    // Sprayed (insects 1) with the stage-3 picture: left before it turned ripe.
    savePatch(0, 1, 4, 1, 3 + 6);
    open();
    settle();
    Seed& s = *patch(0);
    EXPECT_EQ(s.Seeds->getComponent<Image>()->sprite.name(), "veg/tomato_3");
    EXPECT_TRUE(EventSystem::groupsAllowRaycast(*s.Seeds));
    EXPECT_TRUE(s.tray->activeSelf());
    s.buyVeg();
    // The picture moves on by one, from the saved 9 to 10, and is stored at once, so a later visit
    // would restore the harvested look.
    EXPECT_EQ(get("SeedSprss0"), 10);
    EXPECT_EQ(s.Seeds->getComponent<Image>()->sprite.name(), "veg/tomato_4");
    EXPECT_FALSE(EventSystem::groupsAllowRaycast(*s.Seeds));
}

TEST_F(VegetableFieldTest, OnlyTheAskedItemIsTakenAndOnlyWhileTheBubbleIsUp) {
    // Items 0 to 3 are seeds, 4 is the watering can, 5 the fertiliser, 6 the trowel and 7 the
    // rake. Item numbers do not follow need numbers: need 1 takes item 5, need 2 item 6, need 3
    // item 4 and need 4 item 7.
    struct Case {
        const char* what;
        int need;  // the bubble's need; -1: the bubble is hidden
        int item;
        bool taken;
    } cases[] = {
        {"any seed on the seed bubble", 0, 3, true},
        {"a tool on the seed bubble", 0, 4, false},
        {"fertiliser on need 1", 1, 5, true},
        {"trowel on need 2", 2, 6, true},
        {"watering can on need 3", 3, 4, true},
        {"watering can on need 1", 1, 4, false},
        {"the rake on a care need", 2, 7, false},
        {"a seed on a care need", 3, 0, false},
        {"the rake on the clearing bubble", 4, 7, true},
        {"a seed on the clearing bubble", 4, 1, false},
        {"a seed while the bubble is hidden", -1, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store().deleteAll();
        savePatch(0, 0, 0, 0, 0);
        open();
        settle();
        Seed& s = *patch(0);
        if (k.need < 0) {
            s.Popup->setActive(false);
        } else {
            // Overwrites the need of the settled bubble, so the case does not depend on the drawn
            // order.
            s.OrderId = k.need;
        }
        drop(k.item, 0);
        EXPECT_EQ(s.isSeed, k.taken);
        EXPECT_FALSE(ctrl->Runobj->activeSelf());
        // Only a seed drop may change the crop. The patch was saved with crop 0, so taking item 3
        // stores 3, and the refused watering can must leave 0.
        if (k.need == 0) {
            EXPECT_EQ(get("CurVeg0"), k.taken ? k.item : 0);
        }
    }
}

// The midpoint is equally far from both patches, so distance cannot decide; the need must. Patch 1
// asks for the trowel and moves from step 1 to 2, and patch 0 keeps its step.
TEST_F(VegetableFieldTest, ADropBetweenTwoPatchesServesTheOneThatAsksForTheItem) {
    savePatch(0, 0, 1, 0, 0);
    savePatch(1, 0, 1, 0, 0);
    open();
    settle();
    patch(0)->OrderId = 1;
    patch(1)->OrderId = 2;
    const Vec3 a = ctrl->postionpoints[0]->position(), b = ctrl->postionpoints[1]->position();
    dropAt(6, (a + b) * 0.5f);  // the trowel: need 2
    EXPECT_FALSE(patch(0)->isSeed);
    EXPECT_TRUE(patch(1)->isSeed);
    EXPECT_EQ(get("PopUpVal1"), 2);
    EXPECT_EQ(get("PopUpVal0"), 1);
}

// Step 4 with insect state 0 is an infested patch, so `InsectsId` counts two. Treating one of them
// already sets the count to 0 and hides the spray, and the second patch stays infested.
TEST_F(VegetableFieldTest, TwoInfestedPatchesSendTheSprayAwayAfterTheFirst) {
    savePatch(0, 0, 4, 0, 3);
    savePatch(1, 2, 4, 0, 15);
    open();
    settle();
    EXPECT_EQ(ctrl->InsectsId, 2);
    EXPECT_TRUE(ctrl->Spray->activeSelf());
    EXPECT_FALSE(ctrl->Panel->activeSelf());
    ctrl->SprayBeginDrag(ctrl->Spray);
    sprayOver(patch(0)->insects[0]);
    EXPECT_EQ(get("Insects0"), 1);
    EXPECT_FALSE(ctrl->Spray->activeSelf());
    EXPECT_FALSE(ctrl->isSprayMovable);
    EXPECT_EQ(ctrl->InsectsId, 0);
    // the hidden spray held over the second patch sprays nothing
    sprayOver(patch(1)->insects[2]);
    EXPECT_EQ(get("Insects1"), 0);
    EXPECT_TRUE(patch(1)->insects[2]->activeSelf());
}

}  // namespace
