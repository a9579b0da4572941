// The shed clean-up on a small fixture: how many fully opaque webs and stains a prop needs, the
// foam's step count and the shovel's three loads.
#include <string>

#include "../../engine/test_support.h"
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "game/crops/final_dust_clean.h"
#include "framework/register_framework.h"
#include "game/register_game.h"

using namespace engine;
using game::FinalDustClean;

namespace {

// Builds the shed clean-up by hand, without a scene file, and rubs its props over their targets to
// find how much work finishes each. The constructor wires one FinalDustClean to six props, the
// fading webs, stains and puddles, the droppings and the bin. rubProp plays a whole drag as begin,
// a number of drag steps and end. A test switches on the prop it needs and starts there, so the
// earlier props need not be played; progress kept in the component and in the targets' opacity
// carries over from one drag to the next.
class FinalDustCleanTest : public testing_support::EngineTest {
protected:
    Obj stage, in, out;
    FinalDustClean* clean = nullptr;

    FinalDustCleanTest() {
        Zorvane::registerFrameworkComponents();
        game::registerGameComponents();
        make("Main Camera", Obj())->addComponent<Camera>();
        // The stage is made inactive and no test switches it on: the handlers are called directly.
        // The checks use activeSelf, an object's own flag, so the hidden parent does not disturb
        // them.
        stage = make("Step4", Obj(), false);
        clean = stage->addComponent<FinalDustClean>();
        clean->HandAnim = make("Hand", stage, false);
        clean->ParentObj = make("Drag", stage);
        clean->Loader = make("Loader", stage, false);
        clean->LoaderBar = make("Bar", clean->Loader);
        clean->Step3 = make("Step3", Obj(), false);
        clean->Step4 = stage;
        in = make("In", stage);
        out = make("Out", stage);
        out->setPosition({12, 0, 0});
        // Entry 0 is the place at the centre, entry 1 the one at x = 12. At 100 pixels per unit
        // that is pixel 2160, outside a view centred on 960.
        clean->posArr = {in, out};
        for (int k = 0; k < 6; ++k) {
            Obj p = make(std::to_string(k), stage, false);
            // Child0 must be created first, since the shovel test reads child 0 as the load.
            make("Child0", p, k != 4);  // the shovel's load starts hidden
            make("Child1", p);
            clean->PropsArr.push_back(p);
        }
        clean->DustBin = make("Bin", stage, false);
        clean->DustBin->addComponent<Image>();
        clean->DustObj = make("DustStart", stage);
        clean->WallDust = withGroup(make("Wall", stage), 1);
        clean->WallDustBubble = withGroup(make("Foam", stage), 0);
        // The counts matter: a target gives only so much progress while it fades, so too few of
        // them leave a prop unfinished, as the duster test shows with six webs.
        clean->SpiderArr = targets("Web", 7);
        clean->SparyDust = targets("Stain", 6);
        clean->WaterDust = targets("Puddle", 7);
        for (int i = 0; i < 3; ++i) {
            clean->PoopsArr.push_back(make("Poop" + std::to_string(i), stage));
            // Puts them at x = -0.8, -0.6 and -0.4, close together, so that a shovel taking more
            // than one at a time would be noticed.
            clean->PoopsArr.back()->setPosition({static_cast<float>(i) * 0.2f - 0.8f, 0, 0});
        }
    }
    Obj make(const std::string& name, Obj parent, bool active = true) {
        Obj o = w().create(name, parent);
        if (!active) o->setActive(false);
        return o;
    }
    Obj withGroup(Obj o, float alpha) {
        o->addComponent<CanvasGroup>()->alpha = alpha;
        return o;
    }
    // All targets stay at the same place and start fully opaque, so a finger at the origin works
    // on the whole group at once.
    std::vector<Obj> targets(const std::string& name, int n) {
        std::vector<Obj> v;
        for (int i = 0; i < n; ++i) v.push_back(withGroup(make(name + std::to_string(i), stage), 1));
        return v;
    }
    /// Screen pixel of a world point (the reference camera: 100 px per unit, centre 960, 540).
    void pointAt(Vec3 p) { e->input().setPointer({960 + p.x * 100, 540 + p.y * 100}, true); }
    /// Drags prop k for `steps` drag steps with the finger at `at`.
    void rubProp(int k, Vec3 at, int steps) {
        Obj prop = clean->PropsArr[static_cast<size_t>(k)];
        clean->OnPropsBeginDrag(prop);
        pointAt(at);
        // No frame runs between the steps, so progress here depends on the number of calls and not
        // on time.
        for (int i = 0; i < steps; ++i) clean->OnPropsDrag();
        clean->OnPropsEndDrag();
    }
};

TEST_F(FinalDustCleanTest, FewerThanSevenOpaqueWebsCanNeverFinishTheDuster) {
    struct Case {
        size_t webs;
        bool finishes;
    };
    // Copied before the first case shortens the list; the seven-web case is filled from this copy.
    const std::vector<Obj> all = clean->SpiderArr;
    for (Case c : {Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE(c.webs);
        clean->SpiderArr.assign(all.begin(), all.begin() + static_cast<long>(c.webs));
        // The six-web case has faded the webs and moved the progress, so both are put back by
        // hand. The bin is not, which is why the case that must not finish comes first.
        for (Obj web : clean->SpiderArr) web->getComponent<CanvasGroup>()->alpha = 1;
        clean->ScaleVal = 0;
        clean->currid = 0;
        clean->PropsArr[0]->setActive(true);
        rubProp(0, {0, 0, 0}, 200);  // every web in reach, far more steps than they can give
        EXPECT_EQ(!clean->PropsArr[0]->activeSelf(), c.finishes);
        EXPECT_EQ(clean->DustBin->activeSelf(), c.finishes);
        if (!c.finishes) {
            // Each web gives 90 steps of 0.0015, so six stop at 0.81 however long the duster is
            // rubbed. A seventh would bring 0.945, so the finish lies between the two.
            EXPECT_NEAR(clean->ScaleVal, 6 * 90 * 0.0015f, 0.01f);
        }
    }
}

TEST_F(FinalDustCleanTest, SixOpaqueStainsFinishTheSprayAndBringTheShovel) {
    clean->PropsArr[3]->setActive(true);
    // Six are enough for the stains, where six webs fall short, so the two groups cannot share one
    // count.
    rubProp(3, {0, 0, 0}, 200);
    EXPECT_FALSE(clean->PropsArr[3]->activeSelf());
    for (Obj s : clean->SparyDust) EXPECT_FLOAT_EQ(s->getComponent<CanvasGroup>()->alpha, 0.0f);
    EXPECT_TRUE(clean->PropsArr[4]->activeSelf());
    EXPECT_TRUE(clean->DustBin->activeSelf());
    // The progress is cleared, so the shovel starts its own count from nothing.
    EXPECT_FLOAT_EQ(clean->ScaleVal, 0.0f);
}

TEST_F(FinalDustCleanTest, FoamNeedsAboutNinetyFiveStepsAtTheWallThenSnapsToFull) {
    clean->PropsArr[1]->setActive(true);
    // About 0.01 of opacity a step: 94 steps give 0.94, just short of the end.
    rubProp(1, {0, 0, 0}, 94);
    EXPECT_TRUE(clean->PropsArr[1]->activeSelf());
    EXPECT_NEAR(clean->WallDustBubble->getComponent<CanvasGroup>()->alpha, 0.94f, 0.005f);
    // Two more steps in a second drag are enough, so letting go keeps the foam already laid. The
    // opacity then jumps to exactly 1.
    rubProp(1, {0, 0, 0}, 2);
    EXPECT_FALSE(clean->PropsArr[1]->activeSelf());
    EXPECT_FLOAT_EQ(clean->WallDustBubble->getComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(clean->PropsArr[2]->activeSelf());
}

TEST_F(FinalDustCleanTest, TheShovelCarriesOneDroppingAtATimeAndThreeLoadsFinish) {
    const Vec3 bin{5, 0, 0};
    clean->DustBin->setActive(true);
    clean->DustBin->setPosition(bin);
    // A fourth dropping at x = -0.2 outlasts the three loads, so the shovel must finish by its
    // loads and not by an empty floor.
    clean->PoopsArr.push_back(make("Poop3", stage));
    clean->PoopsArr.back()->setPosition({-0.2f, 0, 0});
    Obj shovel = clean->PropsArr[4];
    shovel->setActive(true);
    Obj load = shovel->child(0);
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(trip);
        clean->OnPropsBeginDrag(shovel);
        // Trip 1 aims at dropping 1, trip 2 at dropping 2 and so on, so there is still one to take
        // under the finger each time.
        pointAt(clean->PoopsArr[static_cast<size_t>(trip)]->position());
        clean->OnPropsDrag();
        EXPECT_TRUE(load->activeSelf());
        int hidden = 0;
        for (Obj p : clean->PoopsArr) hidden += p->activeSelf() ? 0 : 1;
        EXPECT_EQ(hidden, trip);  // a full shovel picks up nothing more
        pointAt(bin);
        // The same drag goes on to the bin: the load is emptied by a drag step over it, before the
        // finger lifts.
        clean->OnPropsDrag();
        EXPECT_FALSE(load->activeSelf());
        clean->OnPropsEndDrag();
        // The shovel stays for the next trip and goes with the third load; then prop 5 appears and
        // the bin leaves too.
        EXPECT_EQ(shovel->activeSelf(), trip < 3);
    }
    EXPECT_TRUE(clean->PropsArr[5]->activeSelf());
    EXPECT_FALSE(clean->DustBin->activeSelf());
}

}  // namespace
