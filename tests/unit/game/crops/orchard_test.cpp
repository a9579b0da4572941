// The orchard on its real scene, where it differs from the vegetable field: the clean-up gate,
// the level name in every key, the numbering of its items, the cherries' stock rule, the dig
// button over three spots and the spray that stays until every infested tree is sprayed.
#include <string>

#include "../../engine/test_support.h"
#include "engine/components/camera.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/store/progress_store.h"
#include "game/crops/main_frt_controller.h"
#include "game/crops/seed_fruit.h"
#include "game/register_game.h"

using namespace engine;
using game::MainFrtController;
using game::SeedFruit;

namespace {

// Runs the orchard on the real Fruitsfarm scene: a test writes progress keys, loads, calls the
// controller's handlers and reads the keys and objects back. Trees come from keys written by
// saveTree or from PathAdder, and tree() finds them by spot. Each load replaces the scene and
// renews ctrl, so a tree reference is good only until the next one, while the store carries over
// unless a test wipes it. Tests that drop items, harvest or spray call settle() after loading.
class OrchardTest : public testing_support::EngineTest {
protected:
    OrchardTest() {
        game::registerGameComponents();
        // The catalogue must be read before load() can ask for the scene by name. The fixed seed
        // below makes random choices repeat from run to run.
        e->scenes().loadCatalogue(MEADOW_ASSETS_DIR);
        Random::shared().seed(5);
    }
    ProgressStore& store() { return e->store(); }
    void set(const std::string& key, int v) { store().setInt(key, v); }
    int get(const std::string& key) { return store().getInt(key); }

    /// Loads the scene; with `levelName`, the orchard and its tree template get that name first.
    void load(const char* levelName = nullptr) {
        ASSERT_TRUE(e->scenes().loadNow("Fruitsfarm")) << e->scenes().lastError();
        ctrl = w().findByPath("/Canvas/FruitPlant")->getComponent<MainFrtController>();
        if (levelName) {
            // Set after the load but before the first frames, because the orchard reads its keys
            // when it starts. The template needs the name too, or its trees would use another set
            // of keys.
            ctrl->LevelName = levelName;
            ctrl->VegSand->getComponent<SeedFruit>()->LevelName = levelName;
        }
        e->runFrames(2);  // the Manager shows a stage, the orchard starts and restores its trees
    }
    /// Loads the orchard stage (the clean-up is done).
    MainFrtController& open() {
        set("CleanProcess", 1);
        load();
        return *ctrl;
    }
    // The cast gives null when the spot holds no SeedFruit, so callers may dereference it only for
    // spots they have filled.
    SeedFruit* tree(size_t spot) { return dynamic_cast<SeedFruit*>(ctrl->patchAt(spot)); }
    // Writes keys with the default name Orchard, so it does not serve orchards given another level
    // name. For insects, 0 means not yet sprayed and 1 sprayed; together with popUpVal 4 a 0 makes
    // the tree infested.
    void saveTree(int spot, int crop, int popUpVal, int insects, int picture) {
        const std::string p = std::to_string(spot);
        set("OrchardFruitSeedOn" + p, 1);
        set("OrchardCurFruit" + p, crop);
        set("OrchardFruitPopUpVal" + p, popUpVal);
        set("OrchardFruitInsects" + p, insects);
        set("OrchardFruitSeedSprss" + p, picture);
    }
    // item is an index into the panel. BeginDrag takes the panel's entry, but Runobj is what gets
    // moved, and it must be over the spot before EndDrag judges the drop.
    void drop(int item, size_t spot) {
        ctrl->BeginDrag(ctrl->PanelObj.at(static_cast<size_t>(item)));
        ctrl->Runobj->setPosition(ctrl->postionpoints.at(spot)->position());
        ctrl->EndDrag();
    }
    // A single spray step at the given object; SprayBeginDrag must have been called before.
    void sprayOver(Obj where) {
        auto* cam = w().find("Main Camera")->getComponent<Camera>();
        e->input().setPointer(cam->worldToScreen(where->position()), true);
        ctrl->SprayOnDrag();
    }
    void settle() { e->runFor(4.2f); }

    MainFrtController* ctrl = nullptr;
};

TEST_F(OrchardTest, TheCleanUpIsShownUntilItWasFinishedOnce) {
    // Saved once, before both loads: the tree has to stay away while the clean-up shows and still
    // be there afterwards.
    saveTree(0, 1, 2, 0, 8);
    for (int cleaned : {0, 1}) {
        SCOPED_TRACE("CleanProcess " + std::to_string(cleaned));
        set("CleanProcess", cleaned);
        load();
        EXPECT_EQ(w().findByPath("/Canvas/Cleaning")->activeSelf(), cleaned == 0);
        EXPECT_EQ(w().findByPath("/Canvas/FruitPlant")->activeSelf(), cleaned == 1);
        // the trees exist only once the orchard is shown
        EXPECT_EQ(ctrl->postionpoints[0]->childCount(), cleaned == 1 ? 1u : 0u);
    }
    EXPECT_EQ(tree(0)->CurId, 1);
    EXPECT_EQ(tree(0)->PosCheckId, 0);
}

TEST_F(OrchardTest, TheDigButtonGoesOnThePressThatDigsTheThirdSpot) {
    // With n trees restored the counter starts at n and the next press digs spot n. With three
    // there is nothing left to dig, so the button must be off right after loading.
    for (int restored = 0; restored <= 3; ++restored) {
        SCOPED_TRACE("restored " + std::to_string(restored));
        store().deleteAll();
        for (int i = 0; i < restored; ++i) saveTree(i, 0, 0, 0, 0);
        MainFrtController& c = open();
        EXPECT_EQ(c.a, restored);
        EXPECT_EQ(c.HoleObj->activeSelf(), restored < 3);
        // With two restored there is a single press, which writes the keys of spot 2 and hides the
        // button in the same call.
        for (int press = restored; press < 3; ++press) {
            ASSERT_TRUE(c.HoleObj->activeSelf());
            c.PathAdder();
            EXPECT_EQ(get("OrchardFruitSeedOn" + std::to_string(press)), 1);
            EXPECT_EQ(get("OrchardFruitPositionCheck" + std::to_string(press)), press);
        }
        EXPECT_FALSE(c.HoleObj->activeSelf());
    }
}

TEST_F(OrchardTest, OrchardsOfTwoLevelNamesKeepTheirOwnTreesButShareTheArrow) {
    set("CleanProcess", 1);
    load("Hill");
    EXPECT_TRUE(ctrl->Arrow->activeSelf());
    ctrl->PathAdder();
    EXPECT_EQ(get("HillFruitSeedOn0"), 1);
    // This key carries no level name, so the dig in Hill also removes the arrow from Valley.
    EXPECT_EQ(get("IsTutorialArrow"), 1);
    load("Valley");
    EXPECT_FALSE(ctrl->Arrow->activeSelf());
    // The store still holds Hill's tree, yet Valley starts empty because it looks under its own
    // name.
    EXPECT_EQ(ctrl->postionpoints[0]->childCount(), 0u);
    ctrl->PathAdder();
    EXPECT_EQ(get("ValleyFruitSeedOn0"), 1);
    // Valley's press took its own first spot; had the two shared a counter or keys, Hill's second
    // spot would be marked.
    EXPECT_EQ(get("HillFruitSeedOn1"), 0);
    // a name left empty would share the field's "BarVal" keys: the default name is used
    load("");
    EXPECT_EQ(ctrl->rules().keys.prefix, "Orchard");
}

TEST_F(OrchardTest, ItemsAreNumberedSeedsFirstThenTheFourTools) {
    struct Case {
        const char* what;
        // need goes into OrderId, where 0 asks for a seed. item counts along the panel: 0 to 2 are
        // seeds, 3 the watering can, 4 the fertiliser, 5 the trowel and 6 the rake.
        int need, item;
        bool taken;
    } cases[] = {
        {"the pear seed", 0, 2, true},
        {"the watering can is no seed", 0, 3, false},
        {"fertiliser on need 1", 1, 4, true},
        {"trowel on need 2", 2, 5, true},
        {"watering can on need 3", 3, 3, true},
        {"the rake on need 4", 4, 6, true},
        {"the rake on a care need", 1, 6, false},
        {"the trowel on need 1", 1, 5, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store().deleteAll();
        saveTree(1, 0, 0, 0, 0);
        open();
        settle();
        SeedFruit& t = *tree(1);
        ASSERT_TRUE(t.go().child(2)->activeSelf());  // the bubble is the tree's child 2
        // Set by hand on the settled tree, so each case reaches its need without playing the ones
        // before it.
        t.OrderId = k.need;
        drop(k.item, 1);
        // isSeed tells that the item was accepted, for tools as well as for seeds.
        EXPECT_EQ(t.isSeed, k.taken);
        // Only a seed chooses the crop: the pear seed, item 2, is saved as crop 2, and the refused
        // watering can leaves the 0 written by saveTree.
        if (k.need == 0) {
            EXPECT_EQ(get("OrchardCurFruit1"), k.taken ? k.item : 0);
        }
    }
}

TEST_F(OrchardTest, CherriesFillTheirStockUpToTheOrchardsCherryHarvestOthersSetFour) {
    struct Case {
        int crop, product;
        // The expected stock after the first, second and third harvest of the crop; the store is
        // wiped between crops but not between harvests.
        std::vector<int> stockAfterEachHarvest;
    } cases[] = {
        {1, 10, {2, 4, 4}},  // two cherries a harvest: 2, then 4, then it stays at 4
        {0, 7, {4, 4, 4}},
        {2, 2, {4, 4, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("crop " + std::to_string(k.crop));
        store().deleteAll();
        for (size_t h = 0; h < k.stockAfterEachHarvest.size(); ++h) {
            // Picture 3 + 6 * crop is the ripe one, so 3, 9 and 15. Insects 1 means the tree is
            // already sprayed, so it can be harvested.
            saveTree(0, k.crop, 4, 1, 3 + 6 * k.crop);  // ripe again
            open();
            settle();
            ASSERT_EQ(tree(0)->FruitCnt.at(1), 2);
            tree(0)->buyVeg();
            EXPECT_EQ(get("TotalProduct_" + std::to_string(k.product)), k.stockAfterEachHarvest[h]) << "harvest " << h + 1;
            // This count is not capped: it grows by two a harvest to 2, 4, 6, while the stock
            // stops at 4.
            EXPECT_EQ(get("OrchardFruitIds" + std::to_string(k.crop)), 2 * static_cast<int>(h + 1));
        }
    }
}

TEST_F(OrchardTest, TheSprayStaysUntilBothInfestedTreesAreSprayed) {
    // Both trees are ripe and unsprayed, and the spot between them is empty, so InsectsId has to
    // count trees and not spots.
    saveTree(0, 0, 4, 0, 3);
    saveTree(2, 2, 4, 0, 15);
    open();
    settle();
    EXPECT_EQ(ctrl->InsectsId, 2);
    // One grab serves both trees: after the first is sprayed the spray must stay visible and
    // movable, and it goes when InsectsId reaches 0.
    ctrl->SprayBeginDrag(ctrl->Spray);
    sprayOver(tree(0)->go().child(5)->child(0));  // the insects are the tree's child 5
    EXPECT_EQ(get("OrchardFruitInsects0"), 1);
    EXPECT_TRUE(ctrl->Spray->activeSelf());
    EXPECT_TRUE(ctrl->isSprayMovable);
    // Aims at the third insect, where the first tree was sprayed at its first, so the spray need
    // not hit one particular insect.
    sprayOver(tree(2)->go().child(5)->child(2));
    EXPECT_EQ(get("OrchardFruitInsects2"), 1);
    EXPECT_FALSE(ctrl->Spray->activeSelf());
    EXPECT_EQ(ctrl->InsectsId, 0);
}

}  // namespace
