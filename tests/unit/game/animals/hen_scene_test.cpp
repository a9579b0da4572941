// The hen scene on its real scene file: building the hen house, the hens of the yard and their
// needs, saving and resuming, the nest step with its eggs, and the hen house's clean-up.
#include <algorithm>
#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "engine/components/animator.h"
#include "engine/random.h"
#include "game/animals/hen.h"
#include "game/animals/hen_final.h"
#include "game/animals/main_farm_controller.h"
#include "game/crops/final_dust_clean.h"

using namespace engine;
using game::Hen;
using game::HenFinal;
using game::MainFarmController;

namespace {

// Drives the hen yard through its real scene and compares what is shown with what is saved. A test
// writes progress keys into the store, calls open(), lets time pass, then calls the drag handlers
// directly, as a finger on the screen would cause them to be called. Keys must be in the store
// before open(), because the yard is built from them. The helpers look objects up afresh on each
// call, so they follow a reloaded scene, while a reference held from before open() does not.
class HenSceneTest : public shell_test::ShellTest {
protected:
    HenSceneTest() {
        // The controller reference and the random generator are shared beyond one test. Resetting
        // both gives each test the same start, whatever ran before it.
        MainFarmController::instance = {};
        Random::shared().seed(13);
    }

    ProgressStore& store() { return e->store(); }
    void open() {
        loadScene("HenFarm");
        e->runFrames(1);
    }
    MainFarmController& yard() { return comp<MainFarmController>("/Game"); }
    HenFinal& nests() { return *at("/Canvas/FinalEggObj")->getComponent<HenFinal>(); }
    Hen& hen(size_t i) {
        Hen* h = yard().henAt(i);
        // A missing hen ends the test with its point number instead of a null dereference further
        // on.
        if (!h) throw std::runtime_error("no hen at point " + std::to_string(i));
        return *h;
    }
    size_t henCount() {
        size_t n = 0;
        // Walks the points rather than stopping at the first empty one, so a gap between hens
        // would not shorten the count.
        for (size_t i = 0; i < yard().HenPoints.size(); ++i) n += yard().henAt(i) ? 1 : 0;
        return n;
    }
    int played(const std::string& clip) {
        auto& ev = *e->audio().recorded();
        // Counts starts over the whole recording, so a test interested in one action has to take
        // the number before it and compare.
        return static_cast<int>(std::count_if(ev.begin(), ev.end(), [&](auto& a) { return a.started && a.clip == clip; }));
    }
    /// Saves hen h with an order and a count, as an earlier visit would have.
    void saveHen(int h, std::vector<int> order, int count) {
        // The order needs at least four entries, since the loop below indexes it unchecked. The
        // count is the number of needs already served: 0 is a fresh hen, 4 a done one.
        store().setInt("HenNos" + std::to_string(h), 1);
        for (int k = 0; k < 4; ++k)
            store().setInt("HenOrderArr_" + std::to_string(h) + "value-" + std::to_string(k), order[static_cast<size_t>(k)]);
        store().setInt("HenProcessVal" + std::to_string(h), count);
    }
    /// Runs until hen i shows its bubble; the seconds it took.
    float untilAsking(size_t i, float limit = 6) {
        float t = 0;
        // Reaching the limit is not a failure here: the loop just ends, and the caller's next
        // checks must notice the missing bubble. The default of 6 seconds leaves room beyond the
        // longest pause of 4. The result is rounded up to the next 0.05 step.
        while (!hen(i).Popup->activeSelf() && t < limit) {
            e->runFor(0.05f);
            t += 0.05f;
        }
        return t;
    }
    Obj prop(int id) { return at("/Canvas/Yard/PropsPanel/" + std::to_string(id)); }
    void dropProp(int id, size_t point) {
        // The drop is judged by where the prop is when the drag ends, so the move has to come
        // between the two calls. The prop's id is also the number of the need it serves.
        yard().BeginDrag(prop(id));
        prop(id)->setPosition(yard().HenPoints[point]->position());
        yard().EndDrag();
    }
    /// Serves hen i's asked need the way the child would.
    void serve(size_t i) {
        Hen& h = hen(i);
        // Need 3 is the nap, which has no prop: the hen's own model is carried to the house
        // through the hen's handlers, not the yard's.
        if (h.OrderId == 3) {
            Obj model = h.model();
            h.HenBeginDrag(model);
            model->setPosition(h.HouseHit->position());
            h.HenEndDrag();
        } else {
            dropProp(h.OrderId, i);
        }
    }
    void dragPiece(int k, Obj onto) {
        // Pieces of the house go through their own pair of drag handlers. The target only lends
        // its position, so it may still be hidden, as the built parts are before their piece is
        // dropped.
        Obj piece = yard().TutorialObj[static_cast<size_t>(k)];
        yard().BeginDrag1(piece);
        piece->setPosition(onto->position());
        yard().EndDrag1();
    }
};

// ---- the hen house -------------------------------------------------------------------------------

TEST_F(HenSceneTest, TheHouseIsBuiltPieceByPieceAndAnyFirstDropCountsItAsBuilt) {
    struct Case {
        bool placed;
        const char* what;
    };
    for (Case c : {Case{true, "house placed"}, Case{false, "house dropped beside its place"}}) {
        SCOPED_TRACE(c.what);
        // Without the wipe the second case would find the house already built by the first.
        store().deleteAll();
        open();
        MainFarmController& y = yard();
        Obj hand = y.Hand;
        ASSERT_TRUE(hand->activeSelf());
        EXPECT_NEAR(hand->position().x, y.TutorialObj[0]->position().x, 0.3f);
        // The roof is not offered before the house: dragging it does nothing.
        dragPiece(1, y.StartObj[1]);
        EXPECT_FALSE(y.StartObj[1]->activeSelf());
        EXPECT_EQ(store().getInt("HenHouse"), 0);

        Obj beside = at("/Canvas/Yard/HenPoints/P2");
        dragPiece(0, c.placed ? y.StartObj[0] : beside);
        // The key is saved on either drop, but the built house appears only after a hit. The saved
        // state can therefore be ahead of what this visit shows.
        EXPECT_EQ(store().getInt("HenHouse"), 1);
        EXPECT_EQ(y.StartObj[0]->activeSelf(), c.placed);
        EXPECT_FALSE(y.DummyObj[0]->activeSelf());
        e->runFrames(1);
        ASSERT_TRUE(hand->activeSelf());
        // After a hit the hand moves on to the roof, piece 1; after a miss it stays with the
        // house, piece 0.
        EXPECT_NEAR(hand->position().x, y.TutorialObj[c.placed ? 1 : 0]->position().x, 0.3f);
        // The saved key alone brings no hen during this visit; the first one comes when the roof
        // is placed.
        EXPECT_EQ(henCount(), 0u);
        if (c.placed) {
            dragPiece(1, y.StartObj[1]);
            EXPECT_TRUE(y.StartObj[1]->activeSelf());
            EXPECT_EQ(henCount(), 1u);
        } else {
            open();  // the next visit finds the house built
            EXPECT_TRUE(yard().StartObj[0]->activeSelf());
            EXPECT_TRUE(yard().StartObj[1]->activeSelf());
            EXPECT_EQ(henCount(), 1u);
        }
    }
}

TEST_F(HenSceneTest, TheYardHoldsOneHenPerExtraHenCountUpToFive) {
    struct Case {
        int totalHen;
        size_t hens;
    };
    // TotalHen leaves out the first hen: 0 gives one hen and 4 gives five. A value of 9 would give
    // ten, but the yard stops at five.
    for (Case c : {Case{0, 1}, Case{4, 5}, Case{9, 5}}) {
        SCOPED_TRACE(c.totalHen);
        store().deleteAll();
        store().setInt("HenHouse", 1);
        store().setInt("TotalHen", c.totalHen);
        open();
        ASSERT_EQ(henCount(), c.hens);
        for (size_t i = 0; i < c.hens; ++i) {
            Obj h = hen(i).gameObject();
            EXPECT_EQ(h->name(), std::to_string(i));
            EXPECT_NEAR(h->position().x, yard().HenPoints[i]->position().x, 1e-4f);
            EXPECT_NEAR(h->localScale().x, yard().HenPrefab->localScale().x, 1e-6f);
            // Only TotalHen was stored, so these marks must have been written while the hens were
            // being made.
            EXPECT_EQ(store().getInt("HenNos" + std::to_string(i)), 1);
        }
    }
}

// ---- the needs -----------------------------------------------------------------------------------

TEST_F(HenSceneTest, EveryNeedIsAskedTwoToFourSecondsAfterTheLastOne) {
    store().setInt("HenHouse", 1);
    store().setInt("TotalHen", 2);
    open();
    // -1 stands for a hen that has not asked yet; the loop below runs until none is left or 5
    // seconds have passed.
    std::vector<float> first(3, -1);
    for (float t = 0.05f; t < 5 && std::count(first.begin(), first.end(), -1.0f) > 0; t += 0.05f) {
        e->runFor(0.05f);
        for (size_t i = 0; i < 3; ++i)
            if (first[i] < 0 && hen(i).Popup->activeSelf()) first[i] = t;
    }
    for (size_t i = 0; i < 3; ++i) {
        // The bounds are 2 and 4 seconds, widened by one 0.05 step because the bubble is only
        // looked for between steps.
        EXPECT_GE(first[i], 1.95f) << i;
        EXPECT_LE(first[i], 4.05f) << i;
    }
    // The first need is already showing, so the three rounds serve needs one to three and time the
    // pauses before needs two to four.
    for (int round = 0; round < 3; ++round) {
        serve(0);
        // Serving takes 2 seconds, and the pause is counted from its end. Without this wait the
        // measured time would include the serving.
        e->runFor(2.0f);  // the hen eats, sweeps or naps
        const float pause = untilAsking(0);
        EXPECT_GE(pause, 1.95f) << round;
        EXPECT_LE(pause, 4.05f) << round;
    }
}

TEST_F(HenSceneTest, AWrongPropOnlyClicksAndABusyHenIgnoresTheRightOne) {
    store().setInt("HenHouse", 1);
    saveHen(0, {0, 1, 2, 3}, 0);  // grain first
    open();
    untilAsking(0);
    Hen& h = hen(0);
    // Taken just before the drop, so that clicks from opening the scene do not matter.
    const int clicks = played("click");
    dropProp(1, 0);
    EXPECT_EQ(played("click"), clicks + 1);
    EXPECT_TRUE(h.Popup->activeSelf());
    EXPECT_FALSE(h.DrikingObjs[1]->activeSelf());
    dropProp(0, 0);
    EXPECT_FALSE(h.Popup->activeSelf());
    EXPECT_TRUE(h.DrikingObjs[0]->activeSelf());
    EXPECT_EQ(h.model()->getComponent<Animator>()->currentState(), "Hen Eating");
    EXPECT_EQ(played("peck_loop"), 1);
    dropProp(0, 0);  // busy: the bubble is hidden
    e->runFor(2.05f);
    // The second drop during the meal must not count: two servings would give 2 here.
    EXPECT_EQ(h.popupCount, 1);
    EXPECT_EQ(store().getInt("HenProcessVal0"), 1);
    EXPECT_FALSE(h.DrikingObjs[0]->activeSelf());
    EXPECT_TRUE(h.LoaderBG->activeSelf());
    e->runFor(2.0f);
    // One need of four fills a quarter of the bar. It is read only after another 2 seconds, when
    // the filling has ended and the bar's background is hidden again.
    EXPECT_NEAR(h.LoaderBar->localScale().x, 0.25f, 1e-4f);
    EXPECT_FALSE(h.LoaderBG->activeSelf());
}

TEST_F(HenSceneTest, TheDroppingsComeAfterTheHenPoopsAndAreSweptAwayForGood) {
    store().setInt("HenHouse", 1);
    saveHen(0, {1, 0, 2, 3}, 0);
    open();
    untilAsking(0);
    Hen& h = hen(0);
    EXPECT_EQ(h.model()->getComponent<Animator>()->currentState(), "Hen Poop");
    EXPECT_FALSE(h.PoopImg->activeSelf());
    // The animation starts with the bubble, but the droppings appear later, within this second, so
    // the broom is dropped only afterwards.
    e->runFor(1.0f);
    ASSERT_TRUE(h.PoopImg->activeSelf());
    dropProp(1, 0);
    EXPECT_TRUE(h.PoopImg->child(0)->activeSelf());
    e->runFor(2.05f);
    EXPECT_FALSE(h.PoopImg->activeSelf());
    EXPECT_FALSE(h.PoopImg->child(0)->activeSelf());
    // The next droppings (the next round's) are a whole picture again, not the faded one.
    EXPECT_FLOAT_EQ(h.PoopImg->getComponent<Image>()->rendererAlpha, 1.0f);
    // Opacity is held in two places, and either one left at zero would keep the next droppings
    // invisible, so both are checked.
    EXPECT_FLOAT_EQ(h.PoopImg->getComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(HenSceneTest, TheNapHidesTheHenInTheHouseAndAMissedDropGivesBackItsBubble) {
    store().setInt("HenHouse", 1);
    saveHen(0, {3, 0, 1, 2}, 0);
    open();
    untilAsking(0);
    Hen& h = hen(0);
    Obj model = h.model();
    EXPECT_EQ(model->getComponent<Animator>()->currentState(), "Hen Sleep");
    EXPECT_TRUE(h.Hand->activeSelf());
    // Remembered before the drag, because the model must return here after a missed drop and after
    // a good one alike.
    const Vec3 home = model->position();
    h.HenBeginDrag(model);
    EXPECT_FALSE(h.Popup->activeSelf());
    model->setPosition({8, 3, 0});
    h.HenEndDrag();
    EXPECT_NEAR(model->position().x, home.x, 1e-4f);
    EXPECT_TRUE(h.Popup->activeSelf());
    EXPECT_TRUE(h.Hand->activeSelf());
    serve(0);
    EXPECT_FALSE(model->activeSelf());
    // The model is put back while still hidden, so after the nap it reappears at its own point and
    // not at the house.
    EXPECT_NEAR(model->position().x, home.x, 1e-4f);
    e->runFor(2.05f);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->getComponent<Animator>()->currentState(), "Hen Stand");
    EXPECT_EQ(h.popupCount, 1);
    EXPECT_FALSE(model->getComponent<CanvasGroup>()->interactable);
}

TEST_F(HenSceneTest, LeavingDuringANeedAsksForTheSameNeedAgain) {
    store().setInt("HenHouse", 1);
    store().setInt("TotalHen", 1);
    open();
    untilAsking(0);
    serve(0);
    e->runFor(2.05f);
    untilAsking(0);
    untilAsking(1);
    // Copied as plain values, since the hens themselves are replaced when the scene opens again.
    const int asked0 = hen(0).OrderId, asked1 = hen(1).OrderId;
    const std::vector<int> order0 = hen(0).PopupOrder;
    serve(0);
    e->runFor(1.0f);  // half-way through: not counted yet
    open();
    EXPECT_EQ(hen(0).popupCount, 1);
    // The generator is not seeded again before the reload, so an equal order has to come from the
    // store and not from repeated draws.
    EXPECT_EQ(hen(0).PopupOrder, order0);
    EXPECT_EQ(hen(1).popupCount, 0);
    untilAsking(0);
    untilAsking(1);
    EXPECT_EQ(hen(0).OrderId, asked0);
    EXPECT_EQ(hen(1).OrderId, asked1);
}

TEST_F(HenSceneTest, ADoneHenShowsItsLastBubbleAgainAndTakesNoFifthNeed) {
    store().setInt("HenHouse", 1);
    saveHen(0, {1, 0, 3, 2}, 4);  // its last need was water
    open();
    untilAsking(0);
    Hen& h = hen(0);
    EXPECT_EQ(h.Popup->getComponent<Image>()->sprite.name(), "hen/need_egg");
    EXPECT_TRUE(h.HenObj->getComponent<Button>()->enabled());
    // Every kind of serving is tried, the three props here and the nap below. The order has only
    // four entries, so the count must not pass 4.
    for (int id : {0, 1, 2}) dropProp(id, 0);
    h.HenBeginDrag(h.model());
    h.model()->setPosition(h.HouseHit->position());
    h.HenEndDrag();
    e->runFor(2.5f);
    EXPECT_EQ(h.popupCount, 4);
    EXPECT_EQ(store().getInt("HenProcessVal0"), 4);
    EXPECT_TRUE(h.Popup->activeSelf());
    EXPECT_TRUE(h.model()->activeSelf());
}

// ---- the nest step -------------------------------------------------------------------------------

TEST_F(HenSceneTest, TheNestStepCollectsOneEggPerDoneHenAndAddsAHen) {
    struct Case {
        int totalHen, done, stock;
        int wantStock, wantTotalHen;
    };
    // In the second case TotalHen 2 means three hens, all done: three eggs take the stock from 0
    // to 3, and TotalHen becomes 3. In the last, two done hens take the stock from 1 to 3, but
    // TotalHen stays 4 because the yard is full.
    for (Case c : {Case{0, 1, 0, 1, 1}, Case{2, 3, 0, 3, 3}, Case{1, 2, 3, 4, 2}, Case{4, 2, 1, 3, 4}}) {
        SCOPED_TRACE(std::to_string(c.totalHen) + " extra hens, " + std::to_string(c.done) + " done");
        store().deleteAll();
        store().setInt("HenHouse", 1);
        // Marks the cleaning as already done, so that the nests open directly.
        store().setInt("HenFinalclean", 1);
        store().setInt("TotalHen", c.totalHen);
        store().setInt("TotalProduct_6", c.stock);
        // The bound is inclusive because TotalHen leaves out the first hen. The first hens up to
        // the done count get 4, the rest 1, which must survive the nest step.
        for (int i = 0; i <= c.totalHen; ++i) saveHen(i, {0, 1, 2, 3}, i < c.done ? 4 : 1);
        open();
        untilAsking(0);
        hen(0).ShowEggFinal(hen(0).gameObject());
        HenFinal& n = nests();
        ASSERT_TRUE(n.FinalEggObj->activeSelf());
        EXPECT_EQ(n.countVal, c.done);
        for (int k = 0; k < c.done; ++k) {
            SCOPED_TRACE(k);
            e->runFor(1.05f);
            EXPECT_TRUE(n.Arrow->activeSelf());
            n.ShowNest();
            n.ShowNest();  // a quick second tap fills no second nest
            e->runFor(1.05f);
            n.ShowHen();
            EXPECT_TRUE(n.NestArr[static_cast<size_t>(k)]->activeSelf());
            EXPECT_TRUE(n.HenArr[static_cast<size_t>(k)]->activeSelf());
            // The nest after the current one shows whether the second tap was ignored. With three
            // done hens this reads index 3, so the array needs more nests than there are done
            // hens.
            EXPECT_FALSE(n.NestArr[static_cast<size_t>(k) + 1]->activeSelf());
        }
        e->runFor(1.05f);
        EXPECT_TRUE(n.Arrow1->activeSelf());
        n.RadioClickFun();
        e->runFor(0.5f);
        n.RadioClickFun();  // tapped again while the hens dance: the eggs are still laid once
        EXPECT_EQ(n.HenArr[0]->getComponent<Animator>()->currentState(), "HenDanceAnim");
        // This ends 4.05 seconds after the first tap but only 3.55 after the second. Had the
        // second tap restarted the dance, the hens would still be dancing here.
        e->runFor(3.55f);
        EXPECT_EQ(n.HenArr[0]->getComponent<Animator>()->currentState(), "HenEggAnim");
        e->runFor(1.05f);
        EXPECT_FALSE(n.Arrow->activeSelf());
        EXPECT_FALSE(n.Arrow1->activeSelf());
        EXPECT_EQ(store().getInt("TotalProduct_6"), c.stock);  // nothing counted before the basket
        e->runFor(3.5f);
        EXPECT_EQ(store().getInt("TotalProduct_6"), c.wantStock);
        EXPECT_EQ(store().getInt("TotalHen"), c.wantTotalHen);
        EXPECT_FALSE(n.FinalEggObj->activeSelf());
        // The added hen stands in the yard as soon as the step closes, without opening the scene
        // again.
        EXPECT_EQ(henCount(), static_cast<size_t>(c.wantTotalHen + 1));
        for (int i = 0; i <= c.totalHen; ++i) {
            const std::string h = std::to_string(i);
            EXPECT_EQ(store().getInt("HenProcessVal" + h), i < c.done ? 0 : 1) << i;
            // Store and live hen are compared separately: a reset of only one would show up as a
            // difference after the next visit.
            EXPECT_EQ(hen(static_cast<size_t>(i)).popupCount, i < c.done ? 0 : 1) << i;
        }
        for (Obj o : n.NestArr) EXPECT_FALSE(o->activeSelf());
        for (Obj o : n.HenArr) EXPECT_FALSE(o->activeSelf());
    }
}

TEST_F(HenSceneTest, AHenDoneBehindTheNestStepKeepsItsEggsForTheNextOne) {
    store().setInt("HenHouse", 1);
    store().setInt("HenFinalclean", 1);
    store().setInt("TotalHen", 1);
    saveHen(0, {0, 1, 2, 3}, 4);
    saveHen(1, {0, 1, 2, 3}, 3);
    open();
    untilAsking(0);
    hen(0).ShowEggFinal(hen(0).gameObject());
    HenFinal& n = nests();
    // The number of eggs is settled when the step opens; hen 1 has served only three needs by
    // then.
    ASSERT_EQ(n.countVal, 1);
    e->runFor(1.05f);
    n.ShowNest();
    e->runFor(1.05f);
    n.ShowHen();
    // Meanwhile hen 1 finishes its last need in the yard behind the step.
    untilAsking(1);
    serve(1);
    e->runFor(2.05f);
    ASSERT_EQ(hen(1).popupCount, 4);
    e->runFor(1.05f);
    n.RadioClickFun();
    // Long enough for the dance, the laying and the basket, which together took under 9 seconds in
    // the test above.
    e->runFor(10);
    EXPECT_FALSE(n.FinalEggObj->activeSelf());
    EXPECT_EQ(store().getInt("TotalProduct_6"), 1);
    EXPECT_EQ(hen(0).popupCount, 0);
    // Only hens counted at the opening are reset. Resetting hen 1 as well would lose its egg, as
    // the stock grew by just one.
    EXPECT_EQ(hen(1).popupCount, 4);
    EXPECT_EQ(store().getInt("HenProcessVal1"), 4);
}

TEST_F(HenSceneTest, TheFirstTimeTheHenHouseIsCleanedBeforeTheNests) {
    store().setInt("HenHouse", 1);
    saveHen(0, {0, 1, 2, 3}, 4);
    open();
    untilAsking(0);
    hen(0).ShowEggFinal(hen(0).gameObject());
    e->runFrames(1);
    Obj step4 = at("/Canvas/Step4");
    EXPECT_TRUE(step4->activeSelf());
    EXPECT_FALSE(nests().FinalEggObj->activeSelf());
    // In the hen house the spray follows the rubbish: there is no wall to foam and wipe.
    auto& clean = comp<game::FinalDustClean>("/Canvas/Step4");
    clean.NextProcess();
    EXPECT_TRUE(clean.PropsArr[3]->activeSelf());
    EXPECT_FALSE(clean.PropsArr[1]->activeSelf());
    // Finishing the puddles saves the hen house's key and opens the nests.
    Obj water = clean.PropsArr[5];
    // The puddle prop is switched on by hand to skip the steps between, and the scale is set close
    // to its end so that a single drag call finishes the job.
    water->setActive(true);
    clean.OnPropsBeginDrag(water);
    clean.ScaleVal = 0.95f;
    clean.OnPropsDrag();
    EXPECT_EQ(store().getInt("HenFinalclean"), 1);
    // The same cleaning code keeps a separate key for the cows, which must stay untouched here.
    EXPECT_EQ(store().getInt("CowFinalclean"), 0);
    EXPECT_FALSE(step4->activeSelf());
    EXPECT_TRUE(nests().FinalEggObj->activeSelf());
    EXPECT_EQ(nests().countVal, 1);
    // The next time the nests come at once.
    open();
    // Hen 0 is still done, because the nest step was opened but never finished, so its saved count
    // of 4 was not reset.
    untilAsking(0);
    hen(0).ShowEggFinal(hen(0).gameObject());
    e->runFrames(1);
    EXPECT_FALSE(at("/Canvas/Step4")->activeSelf());
    EXPECT_TRUE(nests().FinalEggObj->activeSelf());
}

}  // namespace
