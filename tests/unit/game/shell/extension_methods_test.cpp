// The motion helpers (what they do before the tween and what the tween does) and the object,
// sprite and random helpers.
#include <algorithm>
#include <map>

#include "engine/random.h"
#include "engine/tween.h"
#include "game/shell/extension_methods.h"
#include "shell_fixture.h"

using namespace engine;
using game::ExtensionMethods;

namespace {

// Receives tween completions.
class Recorder : public Component {
    // Together with describe(), this makes the class known to the engine by name, so that a tween
    // can find "Done" on an object from a string.
    MEADOW_COMPONENT(Recorder)
public:
    // Keeps one entry per call, so a completion reported twice would show as two entries.
    std::vector<int> got;
    void Done(int n) { got.push_back(n); }
    static void describe(Describe<Recorder>& d) { d.handler("Done", &Recorder::Done); }
};

// The canvas scale of 0.01 turns A at -400 into -4 world units. Box and its child Inner lie in the
// middle of the screen, Inner on top. Box starts without a CanvasGroup, while Other has one.
const char* kStage = R"(
objects:
  - name: Main Camera
    pos: [0, 0, -10]
    components: [Camera: {}]
  - name: Canvas
    scale: 0.01
    children:
      - { name: A, pos: [-400, 0] }
      - { name: B, pos: [400, 0] }
      - { name: C, pos: [0, 300] }
      - { name: D, pos: [0, -300] }
      - name: Box
        size: [200, 200]
        components: [Image: { sprite: coin }]
        children:
          - { name: Inner, size: [80, 80], components: [Image: { sprite: star }] }
      - { name: Other, components: [CanvasGroup: {}] }
)";

class ExtensionMethodsTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        // Recorder belongs to this test alone, so it is added to the registry here, before a test
        // attaches it to an object.
        ClassRegistry::add(Recorder::staticClass());
        loadText(kStage);
    }
    Obj obj(const char* name) { return at(std::string("/Canvas/") + name); }
    Vec3 posOf(const char* name) { return obj(name)->position(); }
};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(ExtensionMethodsTest, PopUpShowsAtStartScaleAtOnceThenSpringsPastAndSettlesExactly) {
    Obj box = obj("Box");
    box->setActive(false);
    ExtensionMethods::popUp(box, 0, 1, 1);
    EXPECT_TRUE(box->activeSelf());
    // No frame has run yet: the start scale is set by the call itself, so the box is never drawn
    // at its old size.
    EXPECT_EQ(box->localScale().x, 0.0f);
    e->runFrames(1);
    EXPECT_LT(box->localScale().x, 0.2f);

    float peak = 0;
    // Frames 2 to 59 of a one second tween, so the peak is taken while the spring still moves.
    // Three more frames carry it past the end.
    for (int f = 0; f < 58; ++f) {
        e->runFrames(1);
        peak = std::max(peak, box->localScale().x);
    }
    EXPECT_GT(peak, 1.01f) << "the spring should overshoot";
    e->runFrames(3);
    // Compared without tolerance, because the tween must end on the target itself and not near it.
    EXPECT_EQ(box->localScale().x, 1.0f);
    EXPECT_EQ(box->localScale().y, 1.0f);
    EXPECT_EQ(box->localScale().z, 1.0f);
    EXPECT_FALSE(e->tweens().isTweening(box));
}

TEST_F(ExtensionMethodsTest, ANewHintLoopReplacesTheRunningOneAtOnce) {
    Obj hand = obj("Box");
    ExtensionMethods::arrowhandAnim(hand, obj("A"), obj("B"), 1);
    expectNear(hand->position(), posOf("A"));
    e->runFor(0.5f);
    // A lies at x = -4, so the hand must have got beyond -3 by half time.
    EXPECT_GT(hand->position().x, posOf("A").x + 1);

    // A second loop on the same object must end the first, or both would set its position in turn.
    ExtensionMethods::arrowhandAnim(hand, obj("C"), obj("D"), 1);
    expectNear(hand->position(), posOf("C"));
    e->runFor(0.25f);
    // On the C-D line only: nothing of the old A-B loop is left.
    EXPECT_NEAR(hand->position().x, 0, 1e-4);
    EXPECT_LT(hand->position().y, posOf("C").y);
    // 1.25 s after the start, a quarter of the way into the second round.
    e->runFor(1.0f);  // it loops: back near C and sliding down again
    EXPECT_NEAR(hand->position().x, 0, 1e-4);
    EXPECT_GT(hand->position().y, posOf("D").y);
    EXPECT_TRUE(e->tweens().isTweening(hand));

    ExtensionMethods::HideHand(hand);
    EXPECT_FALSE(hand->activeSelf());
    const Vec3 stopped = hand->position();
    // Hiding must also end the loop, since a tween moves an inactive object just as well.
    e->runFor(0.5f);
    expectNear(hand->position(), stopped);
}

TEST_F(ExtensionMethodsTest, HideHandOnAStillHandJustHidesIt) {
    Obj hand = obj("Box");
    const Vec3 where = hand->position();
    ExtensionMethods::HideHand(hand);
    EXPECT_FALSE(hand->activeSelf());
    expectNear(hand->position(), where);
}

TEST_F(ExtensionMethodsTest, MoveToAWorldPositionMovesAnInactiveObjectAndLeavesItInactive) {
    Obj box = obj("Box");
    box->setActive(false);
    const Vec3 goal{1.5f, -2.0f, 0};
    // Given a plain position as its goal, moveTo leaves the active flag alone. The jump to the
    // start is immediate and the tween runs although the box is hidden.
    ExtensionMethods::moveTo(box, obj("A"), goal, 0.5f);
    EXPECT_FALSE(box->activeSelf());
    expectNear(box->position(), posOf("A"));
    e->runFor(0.6f);
    EXPECT_FALSE(box->activeSelf());
    expectNear(box->position(), goal);
}

TEST_F(ExtensionMethodsTest, MoveToBetweenObjectsActivatesAndReportsCompletionWithItsParameter) {
    Obj box = obj("Box");
    box->setActive(false);
    Obj listener = w().create("Listener");
    auto* rec = listener->addComponent<Recorder>();
    // Given an object as its goal, moveTo switches the moved object on. The last three arguments
    // name the listener, its handler and the number handed to it.
    ExtensionMethods::moveTo(box, obj("A"), obj("B"), 0.5f, listener, "Done", 4);
    EXPECT_TRUE(box->activeSelf());
    expectNear(box->position(), posOf("A"));
    // 0.4 s is short of the 0.5 s move, so nothing may be reported yet. The next 0.2 s passes the
    // end.
    e->runFor(0.4f);
    EXPECT_TRUE(rec->got.empty());
    e->runFor(0.2f);
    expectNear(box->position(), posOf("B"));
    EXPECT_EQ(rec->got, std::vector<int>{4});
}

TEST_F(ExtensionMethodsTest, SetSpriteWhileHiddenChangesPictureAndSizeButLeavesItInactive) {
    Obj box = obj("Box");
    box->setActive(false);
    Obj same = ExtensionMethods::SetSprite(box, Sprite::named("hand"), 100, false);
    EXPECT_EQ(same, box);
    EXPECT_EQ(spriteAt("/Canvas/Box"), "hand");
    EXPECT_NEAR(box->size().x, 150, 1e-3);  // hand.svg is 150 x 170 reference pixels
    EXPECT_NEAR(box->size().y, 170, 1e-3);
    EXPECT_FALSE(box->activeSelf());
    ExtensionMethods::SetSprite(box, Sprite::named("coin"), 150, true);
    // 150 is a percentage, so 144 stands for a coin 96 wide at full size.
    EXPECT_NEAR(box->size().x, 144, 1e-3);
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(ExtensionMethodsTest, VisibleObjFalseHidesAndBlocksTheObjectAndItsChildrenWhileActive) {
    Obj box = obj("Box");
    const Vec2 centre{960, 540};
    ASSERT_EQ(e->events().raycast(centre), obj("Box/Inner"));

    ExtensionMethods::VisibleObj(box, false);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(ExtensionMethods::getAlpha(box), 0.0f);
    EXPECT_FALSE(e->events().raycast(centre));
    // Inner has no group of its own, so it can only be blocked through its parent Box.
    EXPECT_FALSE(EventSystem::groupsInteractable(*obj("Box/Inner")));

    ExtensionMethods::VisibleObj(box, true);
    EXPECT_EQ(ExtensionMethods::getAlpha(box), 1.0f);
    EXPECT_EQ(e->events().raycast(centre), obj("Box/Inner"));

    // EnableDrag switches input only; the alpha stays.
    ExtensionMethods::setAlpha(box, 0.5f);
    ExtensionMethods::EnableDrag(box, false);
    EXPECT_EQ(ExtensionMethods::getAlpha(box), 0.5f);
    EXPECT_FALSE(e->events().raycast(centre));
}

TEST_F(ExtensionMethodsTest, AlphaOfSeveralObjectsIsTheirSum) {
    // The stage gives Box no CanvasGroup, so it is made visible first to have a known alpha of 1.
    // The sums are then 1 + 1 and 1 + 0.25.
    ExtensionMethods::VisibleObj(obj("Box"), true);
    EXPECT_EQ(ExtensionMethods::getAlpha({obj("Box"), obj("Other")}), 2.0f);
    ExtensionMethods::setAlpha(obj("Other"), 0.25f);
    EXPECT_EQ(ExtensionMethods::getAlpha({obj("Box"), obj("Other")}), 1.25f);
}

TEST_F(ExtensionMethodsTest, DistanceIgnoresDepth) {
    struct Case {
        Vec3 a, b;
        float distance;
    };
    // The first pair differs only in z and counts as 0. The second has a 3-4-5 triangle in x and
    // y, and its gap of 10 in z is left out.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 5}, 0}, {{1, 1, -3}, {4, 5, 7}, 5}, {{-2, 0, 0}, {2, 0, 0}, 4}};
    for (const Case& c : cases) {
        obj("A")->setPosition(c.a);
        obj("B")->setPosition(c.b);
        EXPECT_NEAR(ExtensionMethods::getDistance(obj("A"), obj("B")), c.distance, 1e-5);
    }
}

TEST(ShuffleArray, ShortArraysComeBackUnchanged) {
    std::vector<int> empty;
    EXPECT_TRUE(ExtensionMethods::ShuffleArray(empty).empty());
    std::vector<int> one{7};
    std::vector<int>& back = ExtensionMethods::ShuffleArray(one);
    // The result refers to the caller's own vector, which is shuffled in place and not copied.
    EXPECT_EQ(&back, &one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ShuffleArray, FourElementsGiveEveryOrderEquallyOften) {
    // With a fixed seed the counts are the same on each run, so the test cannot fail now and then
    // by chance.
    Random::shared().seed(20240611);
    constexpr int kDraws = 24000;
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        // Each draw starts from the same order. Shuffling the last result again would even out a
        // bias and hide it.
        std::vector<int> a{0, 1, 2, 3};
        ++seen[ExtensionMethods::ShuffleArray(a)];
    }
    // Four elements have 4! = 24 orders, and all of them must turn up.
    ASSERT_EQ(seen.size(), 24u);
    for (const auto& [order, count] : seen) {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
        // 1000 expected, standard deviation about 31: six of them either side.
        EXPECT_NEAR(count, kDraws / 24, 190) << ::testing::PrintToString(order);
    }
}

}  // namespace
