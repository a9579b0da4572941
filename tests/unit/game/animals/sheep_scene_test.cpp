// The sheep scene as shipped: the pen (the cow stable's body with the sheep's keys and rules)
// and the grooming step, driven through their handlers.
#include <string>

#include "../shell/shell_fixture.h"
#include "engine/components/animator.h"
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "game/animals/sheep_farm.h"
#include "game/animals/sheep_final.h"

using namespace engine;
using game::SheepFarm;
using game::SheepFinal;

namespace {

// Loads the SheepFarm scene with progress keys already in the store, then calls the pen and
// grooming handlers directly in place of real drags and taps. The base fixture writes the keys,
// finds objects by path and plays a drag as begin, move, end; the grooming fixture builds on it
// and holds a tool over the sheep while frames pass. Checks read the objects, the saved keys or
// the recorded sounds at chosen moments between runFrames and runFor calls. The store outlives a
// scene load, so loops whose cases must not affect each other wipe it first.
const std::string kPen = "/Canvas/SheepGameobj/Step2";
const std::string kGroom = "/Canvas/SheepGameobj/Step3";

// Keeps no scene pointers: each accessor looks its object up again, so the helpers still work
// after open() loads the scene a second time in one test. References a test takes from them do not
// outlive that load.
class SheepSceneTest : public shell_test::ShellTest {
protected:
    // The keys go in before the load because the pen restores itself from the store as it starts.
    // CleanSheepProcess = 1 marks the farm clean-up as done, so the scene opens on the pen. The
    // two frames let the start-up code run.
    void open(std::initializer_list<std::pair<const char*, int>> keys) {
        e->store().setInt("CleanSheepProcess", 1);
        for (auto [k, v] : keys) e->store().setInt(k, v);
        loadScene("SheepFarm");
        e->runFrames(2);
    }
    int stored(const std::string& key) { return e->store().getInt(key); }
    // Call it before open(). The need's position is the last digit of the key, after a fixed 0:
    // setOrder(0, {1, 0, 3, 2}) writes 1 to PenSheepOrder0Sheepval_00, 0 to
    // PenSheepOrder0Sheepval_01 and so on.
    void setOrder(int sheep, std::initializer_list<int> order) {
        e->store().setInt("PenSheepEnable" + std::to_string(sheep), 1);
        int k = 0;
        for (int need : order) e->store().setInt("PenSheepOrder" + std::to_string(sheep) + "Sheepval_0" + std::to_string(k++), need);
    }
    SheepFarm& pen() { return comp<SheepFarm>(kPen); }
    Obj sheepObj(size_t i) { return pen().AnimalParent->child(i); }
    // The pen and the sheep carry the same component type: pen() is the one whose handlers are
    // called, sheep(i) holds the needs and progress of a single animal.
    SheepFarm& sheep(size_t i) { return *sheepObj(i)->getComponent<SheepFarm>(); }
    Obj hand() { return at(kPen + "/Hand"); }
    int played(const std::string& clip) {
        int n = 0;
        for (auto& a : *e->audio().recorded()) n += a.started && a.clip == clip;
        return n;
    }
    // The hut and the fence go through the handlers ending in 1, the props through the plain pair.
    // The end handlers take no piece, so begin must come first, and the move must come before the
    // end, where the drop is judged.
    void drop(Obj piece, Obj onto, bool building) {
        if (building) pen().OnBeginDrag1(piece);
        else pen().OnBeginDrag(piece);
        piece->setPosition(onto->position());
        if (building) pen().OnEndDrag1();
        else pen().OnEndDrag();
    }
    /// Puts the finger where obj is (dragged things follow it).
    void pointAt(Obj obj) {
        // The pointer is given in screen pixels, so the world position has to pass through the
        // main camera first.
        const Vec2 s = Camera::main()->worldToScreen(obj->position());
        e->input().setPointer(s, true);
    }
};

// ---- the pen -------------------------------------------------------------------------------------

TEST_F(SheepSceneTest, BuildingThePenWritesTheSheepKeysAndOnlyTheHousePointsOnToTheFence) {
    struct Case {
        bool wallFirst;
        // True for the hut first, when the hand goes on to show the fence; with the fence first it
        // goes out although the hut is still to be placed.
        bool handAfterFirstPiece;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.wallFirst ? "fence first" : "hut first");
        // The first case leaves PenWall, PenHouse and SetsheepHouse at 1; without the wipe the
        // second would load a finished pen.
        e->store().deleteAll();
        open({});
        EXPECT_TRUE(hand()->activeSelf());  // from the hut's card to its place
        Obj house = at(kPen + "/PanelHouse/0"), wall = at(kPen + "/PanelWall/1");
        if (c.wallFirst) drop(wall, at(kPen + "/wallObj"), true);
        else drop(house, at(kPen + "/HousePlace"), true);
        EXPECT_EQ(hand()->activeSelf(), c.handAfterFirstPiece);
        EXPECT_EQ(stored(c.wallFirst ? "PenWall" : "PenHouse"), 1);
        // One piece is not a pen: the flag has to wait for the second, whichever of the two comes
        // first.
        EXPECT_EQ(stored("SetsheepHouse"), 0);
        if (c.wallFirst) drop(house, at(kPen + "/HousePlace"), true);
        else drop(wall, at(kPen + "/wallObj"), true);
        EXPECT_EQ(stored("SetsheepHouse"), 1);
        EXPECT_EQ(stored("SetHouse") + stored("House") + stored("Wall"), 0);  // the cow's stay untouched
    }
}

// PenSheepCount holds the extra sheep, so there is one animal more than the number stored: 0 gives
// one sheep, 2 gives three. No wipe is needed between the cases, as the larger count only adds to
// what the smaller one left.
TEST_F(SheepSceneTest, SheepCountGivesOneSheepPerPlace) {
    for (int count : {0, 2}) {
        SCOPED_TRACE(count);
        open({{"SetsheepHouse", 1}, {"PenSheepCount", count}});
        ASSERT_EQ(pen().AnimalParent->childCount(), static_cast<size_t>(count + 1));
        for (int i = 0; i <= count; ++i) EXPECT_EQ(stored("PenSheepEnable" + std::to_string(i)), 1);
    }
}

TEST_F(SheepSceneTest, TheSavedOrderResumesAtItsNeedAndNoHandEverShowsInABuiltPen) {
    setOrder(0, {1, 0, 3, 2});
    open({{"SetsheepHouse", 1}, {"PenSheepCurrProcess0", 1}});
    e->runFor(2.1f);
    SheepFarm& s = sheep(0);
    EXPECT_EQ(s.OrderArr, (std::vector<int>{1, 0, 3, 2}));
    // The saved process is an index into the order: entry 1 of {1, 0, 3, 2} is need 0, so need 1
    // counts as served and the loop below goes through the remaining three.
    EXPECT_EQ(s.currentNeed(), 0);
    for (int need : {0, 3, 2}) {
        SCOPED_TRACE(need);
        EXPECT_FALSE(hand()->activeSelf());
        ASSERT_EQ(s.currentNeed(), need);
        // Need 3 is met by carrying the sheep's own model to its HousePlace, hence the OnCow
        // handlers; the other needs take a prop from the panel.
        if (need == 3) {
            pen().OnCowBeginDrag(s.CowModel);  // dropped short first: the bubble comes back, no hand
            pen().OnCowEndDrag();
            EXPECT_TRUE(s.Popups->activeSelf());
            EXPECT_FALSE(hand()->activeSelf());
            pen().OnCowBeginDrag(s.CowModel);
            s.CowModel->setPosition(s.HousePlace->position());
            pen().OnCowEndDrag();
        } else if (need == 2) {
            // The wait gives a late hand time to appear before the check. The prop then goes onto
            // PoopObj, not onto the sheep's body.
            e->runFor(0.6f);
            EXPECT_FALSE(hand()->activeSelf());
            drop(at(kPen + "/PropsPanel/2"), s.PoopObj, false);
        } else {
            drop(at(kPen + "/PropsPanel/0"), s.CowObj, false);
        }
        // Long enough for the served need to end and the next to become current, which the loop
        // asserts at its top.
        e->runFor(5.1f);
    }
    // The running value ends at 4, one past the last index, while the saved one stops at 3, the
    // index of the last need.
    EXPECT_EQ(s.CurrProcessVal, 4);
    EXPECT_EQ(stored("PenSheepCurrProcess0"), 3);  // the fourth need is not saved, as for cows
    EXPECT_FALSE(hand()->activeSelf());
}

TEST_F(SheepSceneTest, TheRightFeedOrWaterShowsWhatTheSheepUsesForThreeSecondsAndNeverClicks) {
    struct Case {
        int prop, need;
        // Whether the prop suits the current need: prop 0 answers need 0 and prop 1 need 1, so
        // prop 1 on need 0 is refused and the bubble stays.
        bool served;
    };
    for (Case c : {Case{0, 0, true}, Case{1, 1, true}, Case{1, 0, false}}) {
        SCOPED_TRACE(c.prop * 10 + c.need);
        e->store().deleteAll();
        // The tested need comes first and 1 - c.need puts the other of the pair last, so the order
        // holds 0 to 3 once each: need 0 gives {0, 2, 3, 1}.
        setOrder(0, {c.need, 2, 3, 1 - c.need});
        open({{"SetsheepHouse", 1}});
        e->runFor(2.1f);
        SheepFarm& s = sheep(0);
        const int clicks = played("click");
        drop(at(kPen + "/PropsPanel/" + std::to_string(c.prop)), s.CowObj, false);
        EXPECT_EQ(played("click"), clicks);
        EXPECT_EQ(s.objItem[static_cast<size_t>(c.prop)]->activeSelf(), c.served);
        EXPECT_EQ(s.Popups->activeSelf(), !c.served);
        // The two waits bracket the three seconds: at 2.9 the item must still show, at 3.1 it must
        // be gone. After a refused prop it is off throughout.
        e->runFor(2.9f);
        EXPECT_EQ(s.objItem[static_cast<size_t>(c.prop)]->activeSelf(), c.served);
        e->runFor(0.2f);
        EXPECT_FALSE(s.objItem[static_cast<size_t>(c.prop)]->activeSelf());
    }
}

// ---- grooming ------------------------------------------------------------------------------------

class GroomingTest : public SheepSceneTest {
protected:
    // The keys need SheepFinalclean = 1, or ShowGrooming opens the shed clean-up instead. fin is
    // set after open() so that it points into the scene just loaded.
    void startGrooming(std::initializer_list<std::pair<const char*, int>> keys) {
        open(keys);
        comp<SheepFinal>(kGroom).ShowGrooming();
        e->runFrames(1);
        fin = &comp<SheepFinal>(kGroom);
    }
    Obj tool(int id) { return at(kGroom + "/Tools/" + std::to_string(id)); }
    /// Holds tool `id` on the sheep for `steps` drag steps, then lets go.
    void hold(int id, int steps) {
        // Indexed by tool id, so the order must match the names under Tools: 0 showers, 1 dries, 2
        // clips.
        static const char* aims[] = {"Shower", "Dryer", "Clipper"};
        fin->BeginDrag(tool(id));
        pointAt(at(kGroom + "/Aims/" + aims[id]));
        // A frame follows each drag step, so the number of steps is also a stretch of game time:
        // 160 steps outlast the dryer's 2.5 seconds, 5 do not.
        for (int i = 0; i < steps; ++i) {
            fin->OnDrag();
            e->runFrames(1);
        }
        fin->EndDrag();
    }
    Animator& animator() { return comp<Animator>(kGroom + "/Sheep"); }
    std::string picture() { return spriteAt(kGroom + "/Sheep"); }
    SheepFinal* fin = nullptr;
};

TEST_F(GroomingTest, EachToolFinishesItsTimeAfterTheFirstTouchAndOffersTheNext) {
    startGrooming({{"SheepFinalclean", 1}});
    EXPECT_EQ(picture(), "sheep/sheep_dirty");
    EXPECT_FALSE(tool(1)->activeSelf());
    hold(0, 1);  // a single step on the sheep
    e->runFor(4.0f);
    // At 4.0 seconds the shower is not done, at 4.2 it is, though the tool was let go after one
    // step: the time runs on without the finger.
    EXPECT_EQ(fin->cnt, 0);
    e->runFor(0.2f);
    EXPECT_EQ(fin->cnt, 1);
    EXPECT_EQ(picture(), "sheep/sheep_wet");
    EXPECT_FALSE(tool(0)->activeSelf());
    EXPECT_TRUE(tool(1)->getComponent<CanvasGroup>()->interactable);
    // The dryer let go early: the animator stays off, no jump, yet the dryer goes after 2.5 s
    // and the picture changes 2.75 s later.
    hold(1, 5);
    EXPECT_FALSE(animator().enabled());
    // Together with the five frames of the hold this passes 2.5 seconds, so the dryer is gone, but
    // cnt and the picture wait for the second delay.
    e->runFor(2.45f);
    EXPECT_FALSE(tool(1)->activeSelf());
    EXPECT_FALSE(animator().enabled());
    EXPECT_EQ(fin->cnt, 1);
    e->runFor(2.75f);
    EXPECT_EQ(fin->cnt, 2);
    EXPECT_EQ(picture(), "sheep/sheep_fluffy");
    auto* button = at(kGroom + "/Sheep")->getComponent<Button>();
    // The sheep can be tapped only after the third tool: the clipper turns the button on, and
    // finalClickFun turns it off again so that it answers once.
    EXPECT_FALSE(button->enabled());
    hold(2, 80);  // held on: the clipper finishes under the finger and stays quiet after
    EXPECT_EQ(picture(), "sheep/sheep_shorn");
    EXPECT_FALSE(tool(2)->activeSelf());
    EXPECT_TRUE(button->enabled());
    fin->finalClickFun();
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(picture(), "sheep/sheep_shorn_happy");
}

// What counts is whether the dryer is still held when its time runs out: here it is and the
// animator plays the jump, while after five steps it stays off. Lifting the finger afterwards does
// not stop the jump.
TEST_F(GroomingTest, TheDryerHeldToTheEndMakesTheSheepJumpEvenWhenLetGoRightAfter) {
    startGrooming({{"SheepFinalclean", 1}});
    hold(0, 1);
    e->runFor(4.2f);
    ASSERT_EQ(fin->cnt, 1);
    hold(1, 160);  // the dryer goes after 2.5 s under the finger, then the finger lifts
    EXPECT_FALSE(tool(1)->activeSelf());
    EXPECT_TRUE(animator().enabled());
    EXPECT_EQ(animator().currentState(), "jump");
    // The jump fills the delay before the next picture; the animator must be off again once cnt
    // reaches 2.
    e->runFor(2.7f);
    EXPECT_EQ(fin->cnt, 2);
    EXPECT_FALSE(animator().enabled());
}

TEST_F(GroomingTest, TheWoolAddsOneToTheCappedStockAndOneSheepUpToThree) {
    struct Case {
        // Stored wool and extra sheep before the tap, then the values wanted after it. Wool stops
        // at 4 and extras at 2, which makes three sheep with the first one.
        int wool, extra, wantWool, wantExtra;
    };
    for (Case c : {Case{0, 0, 1, 1}, Case{3, 1, 4, 2}, Case{4, 2, 4, 2}}) {
        SCOPED_TRACE(c.wool * 10 + c.extra);
        e->store().deleteAll();
        startGrooming({{"SheepFinalclean", 1}, {"TotalProduct_5", c.wool}, {"PenSheepCount", c.extra}});
        fin->finalClickFun();
        e->runFor(0.6f);
        Obj product = at(kGroom + "/Finalproduct");
        ASSERT_TRUE(product->activeSelf());
        fin->FinalobjProduct(product);
        e->runFrames(2);
        // The second tap must not pay again: from 0 and 0 both keys still end at 1.
        fin->FinalobjProduct(product);  // tapped again while it flies
        EXPECT_EQ(stored("TotalProduct_5"), c.wantWool);
        EXPECT_EQ(stored("PenSheepCount"), c.wantExtra);
        // Once the flight is over the pen returns and already holds the new sheep, without another
        // scene load.
        e->runFor(1.1f);
        EXPECT_TRUE(at(kPen)->activeSelf());
        EXPECT_EQ(pen().AnimalParent->childCount(), static_cast<size_t>(c.wantExtra + 1));
    }
}

// SheepFinalclean is left unset here, so ShowGrooming opens Step4 and leaves the grooming step
// hidden.
TEST_F(GroomingTest, TheFirstGroomingWaitsForTheShedCleanUp) {
    open({{"SetsheepHouse", 1}});
    comp<SheepFinal>(kGroom).ShowGrooming();
    EXPECT_TRUE(at("/Canvas/SheepGameobj/Step4")->activeSelf());
    EXPECT_FALSE(at(kGroom)->activeSelf());
}

}  // namespace
