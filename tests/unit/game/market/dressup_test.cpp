// The dress-up: paging of both rows, the item page formula, dressing and the done button, saved
// choices, and the video-locked items; on the real scene and on a small scene with the defaults.
#include <string>

#include <algorithm>

#include "../shell/shell_fixture.h"
#include "engine/camera_math.h"
#include "engine/input.h"
#include "game/market/dressup_manager.h"
#include "game/market/video_ad_handler.h"

using namespace engine;
using namespace game;

namespace {

// The tests call the controller's handlers directly instead of sending touches. The helpers look
// the controller up anew on each call, so they follow the latest `open()`, while references held
// by a test stay with the scene they came from.
class DressupTest : public shell_test::ShellTest {
  protected:
    // The handler instance is static and would otherwise still refer to an object of an earlier
    // test's scene.
    DressupTest() { VideoAdHandler::Instance = {}; }
    DressupManager& open() {
        loadScene("DressUp");
        e->runFrames(1);
        return dress();
    }
    DressupManager& dress() { return comp<DressupManager>("/Game"); }
    // The slots are reused for every page and part. A slot's name is the number of the item it
    // shows at the moment, which is what `slotName` reads.
    Obj slot(size_t i) { return dress().Panel3Btns[i]; }
    std::string slotName(size_t i) { return slot(i)->name(); }
    /// Drags slot i and drops it at `where` through the controller's handlers.
    void dropAt(size_t i, Vec3 where) {
        DressupManager& d = dress();
        // `BeginDragButton` comes first because it starts the drag of this slot; the position set
        // afterwards is the one `EndDragButton` measures against the model part.
        d.BeginDragButton(slot(i));
        slot(i)->setPosition(where);
        d.EndDragButton();
    }
    void dressPart(int part, size_t i = 0) {
        // The part has to be chosen first, since that fills the slots with its items. `i` then
        // counts within the first page: part 2 with slot 1 dresses item 13.
        dress().Panel2ButtonClick(dress().Panel2Btns[static_cast<size_t>(part)]);
        dropAt(i, dress().ModelParts[static_cast<size_t>(part)]->position());
    }
    bool active(Obj o) { return o->activeSelf(); }
};

// Five parts at three per page make two pages, written as one digit per button: "11100" and then
// "00011". An arrow is hidden when there is no page in its direction.
TEST_F(DressupTest, PartRowPagesStopAtBothEnds) {
    DressupManager& d = open();
    Obj prev = d.Panel2PrevNextBtns[0], next = d.Panel2PrevNextBtns[1];
    ASSERT_EQ(d.Panel2Btns.size(), 5u);
    EXPECT_EQ(d.Panel2Btns[4]->name(), "PartBtn-4");
    const auto shown = [&] {
        std::string s;
        for (Obj b : d.Panel2Btns) s += b->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "11100");
    EXPECT_FALSE(active(prev));
    EXPECT_TRUE(active(next));
    d.Panel2BtnPrevNext(1);
    EXPECT_EQ(shown(), "00011");
    EXPECT_TRUE(active(prev));
    EXPECT_FALSE(active(next));
    d.Panel2BtnPrevNext(1);  // past the last page: nothing changes
    EXPECT_EQ(d.Panel2Count, 1);
    EXPECT_EQ(shown(), "00011");
    d.Panel2BtnPrevNext(0);
    EXPECT_EQ(shown(), "11100");
    EXPECT_FALSE(active(prev));
    EXPECT_TRUE(active(next));
}

// In this scene a part has six items shown three at a time, so the first number is part * 6 + page
// * 3: part 2 starts at 12 and its second page at 15.
TEST_F(DressupTest, ItemPagesShowThePartsItemsAndAnotherPartStartsAtItsFirstPage) {
    DressupManager& d = open();
    Obj prev = d.Panel3PrevNextBtns[0], next = d.Panel3PrevNextBtns[1];
    d.Panel2ButtonClick(d.Panel2Btns[2]);
    EXPECT_TRUE(active(d.Panel3));
    EXPECT_EQ(slotName(0) + slotName(1) + slotName(2), "121314");
    EXPECT_EQ(spriteAt(slot(0)->path()), "dressup/item_12");
    EXPECT_FALSE(active(prev));
    EXPECT_TRUE(active(next));
    d.Panel3BtnPrevNext(1);
    EXPECT_EQ(slotName(0) + slotName(1) + slotName(2), "151617");
    EXPECT_TRUE(active(prev));
    EXPECT_FALSE(active(next));

    // The part is changed while page two is open. If the page number were kept, part 4 would start
    // at 27 instead of 24.
    d.Panel2ButtonClick(d.Panel2Btns[4]);
    EXPECT_EQ(d.Panel3Count, 0);
    EXPECT_EQ(slotName(0) + slotName(1) + slotName(2), "242526");
    EXPECT_FALSE(active(prev));
    EXPECT_TRUE(active(next));
}

// The small scene leaves the page layout at its defaults, which give eight items per part and four
// per page: part 2 starts at 2 * 8 = 16, and its second page at 16 + 4 = 20.
TEST_F(DressupTest, DefaultBreakupShowsItemsTwentyToTwentyThreeOnPartTwoPageTwo) {
    std::string sprites;
    // Forty sprites are enough for five parts of eight, so items 20 to 23 all have a picture. The
    // comma is left out before the first entry to keep the list valid.
    for (int i = 0; i < 40; ++i) sprites += std::string(i ? ", " : "") + "coin";
    loadText(R"(
objects:
  - name: Parts
    children: [{ name: P0 }, { name: P1 }, { name: P2 }]
  - name: Panel2
    children: [{ name: Btn, active: false, components: [Image: {}] }]
  - name: Panel3
    children:
      - { name: S0, components: [Image: {}] }
      - { name: S1, components: [Image: {}] }
      - { name: S2, components: [Image: {}] }
      - { name: S3, components: [Image: {}] }
  - name: Game
    components:
      - DressupManager:
          ModelParts: [/Parts/P0, /Parts/P1, /Parts/P2]
          ModelPartsSpr: [)" +
             sprites + R"(]
          Panel2: /Panel2
          Panel3: /Panel3
          Panel2Btn: /Panel2/Btn
          Panel2BtnSpr: [coin, coin, coin]
          Panel3Btns: [/Panel3/S0, /Panel3/S1, /Panel3/S2, /Panel3/S3]
)");
    e->runFrames(1);
    DressupManager& d = dress();
    d.Panel2ButtonClick(d.Panel2Btns[2]);
    EXPECT_EQ(slotName(0) + "," + slotName(3), "16,19");
    d.Panel3BtnPrevNext(1);
    EXPECT_EQ(slotName(0) + slotName(1) + slotName(2) + slotName(3), "20212223");
}

TEST_F(DressupTest, DoneButtonWaitsForEveryPartAndAMissDoesNotCount) {
    DressupManager& d = open();
    Obj done = d.DoneBtn;
    // Four of the five parts are dressed, so the button now depends on the last part alone.
    for (int part = 0; part < 4; ++part) dressPart(part, 1);
    EXPECT_FALSE(active(done));
    d.Panel2ButtonClick(d.Panel2Btns[4]);
    // The two offsets enclose the snapping distance: 2.5 units beside the part is a miss, and 1.5
    // units in the drop below is a hit.
    dropAt(0, d.ModelParts[4]->position() + Vec3{2.5f, 0, 0});  // too far
    EXPECT_FALSE(active(done));
    EXPECT_FALSE(active(d.ModelParts[4]));
    // The item slides back over time, so its position is compared with the start position `Pos`
    // only after the slide has ended.
    e->runFor(0.35f);
    EXPECT_NEAR(slot(0)->position().x, d.Pos.x, 1e-3f) << "a missed item slides back";
    dropAt(0, d.ModelParts[4]->position() + Vec3{1.5f, 0, 0});
    EXPECT_TRUE(active(done));
    EXPECT_EQ(spriteAt(d.ModelParts[4]->path()), "dressup/item_24");

    d.DoneBtnFun();
    EXPECT_FALSE(active(d.Panel2));
    EXPECT_FALSE(active(d.Panel3));
    EXPECT_TRUE(active(d.flowerpart));
    EXPECT_TRUE(active(d.Morebtn));
}

// The saved outfit and the done button follow different counts: choices come from the store, but
// the button counts only the parts dressed during the present visit.
TEST_F(DressupTest, SavedChoicesComeBackButTheDoneButtonWantsEveryPartAgain) {
    DressupManager& d = open();
    for (int part = 0; part < 5; ++part) dressPart(part, 1);
    EXPECT_EQ(e->store().getInt("Dress2DRESSUP"), 13);
    EXPECT_EQ(d.GetDressPartID(4), 25);

    DressupManager& again = open();
    for (size_t part = 0; part < 5; ++part) {
        EXPECT_TRUE(active(again.ModelParts[part]));
        // Slot 1 was used for each part, so the saved items are 1, 7, 13, 19 and 25.
        EXPECT_EQ(spriteAt(again.ModelParts[part]->path()), "dressup/item_" + std::to_string(part * 6 + 1));
    }
    EXPECT_FALSE(active(again.DoneBtn));
    for (int part = 0; part < 4; ++part) dressPart(part);
    EXPECT_FALSE(active(again.DoneBtn));
    dressPart(4);
    EXPECT_TRUE(active(again.DoneBtn));
}

// A marker's name carries the number of the item it locks, and changes to "REWARD" once the item
// is open. The marker's index is the slot it covers, so item 2 of part 0 uses marker 2.
TEST_F(DressupTest, VideoLockedItemShowsItsMarkerUntilUnlockedThenNeverAgain) {
    DressupManager& d = open();
    d.Panel2ButtonClick(d.Panel2Btns[0]);
    // The markers are checked after a short run instead of right after the click, as they are not
    // expected to be in place at once.
    e->runFor(0.1f);
    Obj marker = d.RewardButtons[2];
    EXPECT_TRUE(active(marker));
    EXPECT_EQ(marker->name(), "2");
    EXPECT_EQ(marker->parent(), d.Panel3);
    EXPECT_FALSE(EventSystem::groupsAllowRaycast(*slot(2))) << "the crown cannot be dragged";
    EXPECT_FALSE(active(d.RewardButtons[0]));

    // Without a video the tap says so; with one it offers the watch popup.
    d.isVideoAdAvailable = false;
    d.RewardButtonClick(marker);
    EXPECT_TRUE(active(d.AdPopups[1]));
    EXPECT_FALSE(active(d.AdPopups[0]));
    d.AdPopups[1]->setActive(false);
    d.isVideoAdAvailable = true;
    d.RewardButtonClick(marker);
    EXPECT_TRUE(active(d.AdPopups[0]));
    EXPECT_EQ(spriteAt("/Canvas/WatchPopup/Item"), "dressup/item_2")
        << "the popup shows what the video opens";
    // Starting the video only closes the popup. The item opens in `VideoAdComplete`, which the
    // test calls itself in place of a finished video.
    d.PlayVideoAds();
    EXPECT_FALSE(active(d.AdPopups[0]));

    d.VideoAdComplete();
    EXPECT_EQ(e->store().getInt("REWARDDress2"), 1);
    EXPECT_FALSE(active(marker));
    EXPECT_EQ(marker->name(), "REWARD");
    EXPECT_TRUE(EventSystem::groupsAllowRaycast(*slot(2)));

    // Leaving the page and coming back fills the slots again, so the marker must stay away because
    // of the stored key and not merely because it was hidden before.
    d.Panel3BtnPrevNext(1);
    d.Panel3BtnPrevNext(0);
    e->runFor(0.1f);
    EXPECT_FALSE(active(d.RewardButtons[2]));
    DressupManager& again = open();
    again.Panel2ButtonClick(again.Panel2Btns[0]);
    e->runFor(0.1f);
    for (Obj m : again.RewardButtons) EXPECT_FALSE(active(m));
    // The star glasses are still locked.
    again.Panel2ButtonClick(again.Panel2Btns[1]);
    e->runFor(0.1f);
    EXPECT_TRUE(active(again.RewardButtons[2]));
    // Part 1 starts at item 6, so its third slot shows item 8. This also proves that unlocking
    // item 2 did not open the other video items.
    EXPECT_EQ(again.RewardButtons[2]->name(), "8");
}

// Both coin items fall on slot 1: part 2 shows 12, 13, 14 on its first page and 15, 16, 17 on its
// second. One marker therefore has to be renamed from "13" to "16" when the page turns.
TEST_F(DressupTest, CoinMarkedItemsStayLockedOnEveryVisitAndKeepNoKey) {
    DressupManager& d = open();
    d.isRewardCoinAvailable = true;
    d.rewardCoin = {13, 16};
    for (int i = 0; i < 3; ++i)
        d.Coinrewards.push_back(w().create("Coin" + std::to_string(i), at("/Canvas")));
    d.Panel2ButtonClick(d.Panel2Btns[2]);
    e->runFor(0.1f);
    EXPECT_FALSE(active(d.Coinrewards[0]));
    EXPECT_TRUE(active(d.Coinrewards[1]));
    EXPECT_EQ(d.Coinrewards[1]->name(), "13");
    EXPECT_EQ(d.Coinrewards[1]->parent(), d.Panel3);
    EXPECT_NEAR(d.Coinrewards[1]->position().x, slot(1)->position().x, 1e-4f);
    EXPECT_FALSE(EventSystem::groupsAllowRaycast(*slot(1)));
    EXPECT_TRUE(EventSystem::groupsAllowRaycast(*slot(0)));
    d.Panel3BtnPrevNext(1);
    e->runFor(0.1f);
    EXPECT_FALSE(active(d.Coinrewards[0]));
    EXPECT_TRUE(active(d.Coinrewards[1]));
    EXPECT_EQ(d.Coinrewards[1]->name(), "16");
    EXPECT_TRUE(EventSystem::groupsAllowRaycast(*slot(0))) << "the page's other items are free again";
    // Looks at every stored key, so a lock that saved its state under whatever prefix would be
    // found by its item number.
    for (const StoreEntry& entry : e->store().entries())
        EXPECT_EQ(entry.key.find("16"), std::string::npos) << entry.key;
}

TEST_F(DressupTest, EveryItemPageAndPopupKeepsTouchTargetsAtLeast120Pixels) {
    DressupManager& d = open();
    // Collects all targets that are too small, so one run reports them together instead of
    // stopping at the first.
    std::string small;
    const auto check = [&](const std::string& where) {
        e->runFor(0.1f);
        w().forEach([&](GameObject& g) {
            if (!EventSystem::takesTouches(g)) return;
            const ReferenceRect r = referenceRect(g);
            // The shorter side decides, so a button of 200 by 110 is reported. The half pixel
            // below 120 allows for rounding in the computed rectangle.
            if (std::min(r.w, r.h) < 119.5f) small += "\n  " + where + ": " + g.path();
        });
    };
    for (size_t part = 0; part < d.Panel2Btns.size(); ++part) {
        d.Panel2ButtonClick(d.Panel2Btns[part]);
        check("part " + std::to_string(part));
        d.Panel3BtnPrevNext(1);
        check("part " + std::to_string(part) + " page 2");
    }
    // Each popup is opened alone and closed again, so the name in the report tells which one was
    // open.
    for (const char* popup : {"/Canvas/BuyPopup", "/Canvas/WatchPopup", "/Canvas/NoVideoPopup"}) {
        at(popup)->setActive(true);
        check(popup);
        at(popup)->setActive(false);
    }
    EXPECT_TRUE(small.empty()) << "touch targets under 120 px:" << small;
}

}  // namespace
