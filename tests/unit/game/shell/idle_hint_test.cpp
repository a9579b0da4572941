// The idle hint: shows the next action after the idle time, again after a pause, goes away on a
// touch, and points from the object of the step that applies to its target.
#include <functional>

#include "engine/input.h"
#include "game/shell/idle_hint.h"
#include "shell_fixture.h"

using namespace engine;
using game::IdleHint;

namespace {

// Canvas is scaled by 0.01, so Piece0 at x -400 stands at world x -4 and Bin at 400 stands at 4.
// Tap and Shop start inactive, which leaves the Pieces step as the one that applies until a test
// switches the groups. Order and Pumpkin carry the same sprite, product_3, and Pumpkin starts far
// to the right at 1500, or 15 world units.
const char* kScene = R"(
objects:
  - name: Main Camera
    pos: [0, 0, -10]
    components: [Camera: {}]
  - name: Canvas
    scale: 0.01
    children:
      - name: Drag
        children:
          - { name: Piece0, pos: [-400, 0], size: [150, 150], components: [Image: { sprite: cow/rubbish_0 }] }
          - { name: Piece1, pos: [-400, 300], size: [150, 150], components: [Image: { sprite: cow/rubbish_1 }] }
          - { name: Bin, pos: [400, 0], size: [200, 200] }
          - { name: OwnHint, active: false }
      - name: Tap
        active: false
        children:
          - { name: Button, pos: [0, -200], size: [200, 200], components: [Image: { sprite: cow/milk_product }, Button: {}] }
          - { name: Done, active: false }
      - name: Shop
        active: false
        children:
          - { name: Order, pos: [0, 300], size: [110, 110], components: [Image: { sprite: product_3 }] }
          - { name: Counter, pos: [0, 0], size: [400, 200] }
          - name: Row
            children:
              - { name: Apple, pos: [-300, -350], size: [120, 120], components: [Image: { sprite: product_7 }] }
              - { name: Pumpkin, pos: [1500, -350], size: [120, 120], components: [Image: { sprite: product_3 }] }
          - { name: Right, pos: [840, -110], size: [160, 160], components: [Image: { sprite: btn_forward }] }
      - prefab: IdleHint
        components: [ IdleHint: { QuietWhile: [/Canvas/Drag/OwnHint] } ]
        children:
          - name: Pieces
            components: [ HintStep: { When: /Canvas/Drag, From: [/Canvas/Drag/Piece0, /Canvas/Drag/Piece1], To: [/Canvas/Drag/Bin] } ]
          - name: Press
            components: [ HintStep: { When: /Canvas/Tap, Unless: [/Canvas/Tap/Done], From: [/Canvas/Tap/Button] } ]
          - name: Deliver
            components: [ HintStep: { When: /Canvas/Shop/Order, Match: /Canvas/Shop/Order, From: [/Canvas/Shop/Row], To: [/Canvas/Shop/Counter], ScrollRight: /Canvas/Shop/Right } ]
)";

class IdleHintTest : public shell_test::ShellTest {
protected:
    // The frame runs before the lookups, so the tests begin with a scene that has already been
    // updated once. Both hint and hand belong to this scene and would have to be looked up again
    // after another load.
    IdleHintTest() {
        loadText(kScene);
        e->runFrames(1);
        hint = &comp<IdleHint>("/Canvas/IdleHint");
        hand = at("/Canvas/IdleHint/Hand");
    }
    // Down and Up are queued together and handled by the single frame that follows, so the tap
    // costs almost no time on the idle clock.
    void tapAt(Vec2 screen) {
        e->input().push({PointerEvent::Down, screen});
        e->input().push({PointerEvent::Up, screen});
        e->runFrames(1);
    }
    IdleHint* hint = nullptr;
    Obj hand;
};

TEST_F(IdleHintTest, ShowsAfterTheIdleTimeAndAgainAfterAPause) {
    // The two runs bracket the idle time: the hand must still be hidden at about 5.8 s and up by
    // about 6.2 s.
    e->runFor(5.8f);
    EXPECT_FALSE(hand->activeSelf()) << "not before the idle time";
    e->runFor(0.4f);
    ASSERT_TRUE(hand->activeSelf());
    EXPECT_EQ(hint->ShownFrom, at("/Canvas/Drag/Piece0"));
    EXPECT_EQ(hint->ShownTo, at("/Canvas/Drag/Bin"));
    // The hand slides from the piece towards the bin.
    e->runFor(0.5f);
    // The bounds are the two ends of the slide, -400 * 0.01 and 400 * 0.01, so the hand has to be
    // strictly between piece and bin.
    EXPECT_GT(hand->position().x, -4.0f);
    EXPECT_LT(hand->position().x, 4.0f);

    // The half second already run comes on top of ShowSeconds, so the check falls inside the pause
    // and not on its edge. The same surplus carries the next check into the second showing.
    e->runFor(hint->ShowSeconds);
    EXPECT_FALSE(hand->activeSelf()) << "rests between two showings";
    e->runFor(hint->PauseSeconds);
    EXPECT_TRUE(hand->activeSelf()) << "shows again until the child acts";
}

TEST_F(IdleHintTest, AnyTouchHidesItAndStartsTheClockAgain) {
    e->runFor(6.5f);
    ASSERT_TRUE(hand->activeSelf());
    tapAt({100, 100});  // on nothing: still a touch
    EXPECT_FALSE(hand->activeSelf());
    // Only the frame of the tap has passed since the reset, so Idle may hold no more than that
    // frame's time.
    EXPECT_LT(hint->Idle, 0.1f);
    // Counted from the touch, 5.5 s is still too early and 6.5 s is late enough.
    e->runFor(5.5f);
    EXPECT_FALSE(hand->activeSelf());
    e->runFor(1.0f);
    EXPECT_TRUE(hand->activeSelf());
}

TEST_F(IdleHintTest, PointsAtWhatTheStepOnScreenAsksFor) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* from;
        const char* to;  // nullptr: a tap, no target
    };
    // The cases run in this order on one scene and nothing is undone between them. Each arrange
    // starts from what the last one left: Piece0 stays hidden, then Drag gives way to Tap and Tap
    // to Shop. Moving or removing a case changes what the later ones test.
    const Case cases[] = {
        {"the next piece once the first is gone", [this] { at("/Canvas/Drag/Piece0")->setActive(false); },
         "/Canvas/Drag/Piece1", "/Canvas/Drag/Bin"},
        {"a tap step", [this] {
             at("/Canvas/Drag")->setActive(false);
             at("/Canvas/Tap")->setActive(true);
         }, "/Canvas/Tap/Button", nullptr},
        {"the scroll button while the ordered product is off the screen", [this] {
             at("/Canvas/Tap")->setActive(false);
             // Pumpkin matches the order but stands at world x 15, so the hint has to point at
             // Right. The next case moves Row by -10, which brings Pumpkin to x 5 and makes it the
             // source of the drag.
             at("/Canvas/Shop")->setActive(true);
         }, "/Canvas/Shop/Right", nullptr},
        {"the ordered product once it is on the screen", [this] { at("/Canvas/Shop/Row")->setPosition({-10, 0, 0}); },
         "/Canvas/Shop/Row/Pumpkin", "/Canvas/Shop/Counter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        e->runFor(6.3f);
        ASSERT_TRUE(hand->activeSelf());
        EXPECT_EQ(hint->ShownFrom, at(c.from));
        if (c.to) {
            EXPECT_EQ(hint->ShownTo, at(c.to));
        } else {
            // A tap is shown on the object itself.
            EXPECT_FALSE(hint->ShownTo);
            // The hand may be off by 0.6 world units, or 60 canvas units, which is less than half
            // a side of Button (100) or Right (80).
            EXPECT_LT((hand->position().xy() - at(c.from)->position().xy()).length(), 0.6f);
        }
    }
}

TEST_F(IdleHintTest, StaysAwayWhileNothingIsAskedOrAnotherHintShows) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // These cases build on each other too. The second hides OwnHint again, so that the silence
    // comes from the missing pieces and not from QuietWhile; the third activates Tap together with
    // the Done object named in its Unless list.
    const Case cases[] = {
        {"the controller shows its own hint", [this] { at("/Canvas/Drag/OwnHint")->setActive(true); }},
        {"every piece is done", [this] {
             at("/Canvas/Drag/OwnHint")->setActive(false);
             at("/Canvas/Drag/Piece0")->setActive(false);
             at("/Canvas/Drag/Piece1")->setActive(false);
         }},
        {"the tap step is done", [this] {
             at("/Canvas/Drag")->setActive(false);
             at("/Canvas/Tap")->setActive(true);
             at("/Canvas/Tap/Done")->setActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // This is about twice the idle time, so a hint that was only waiting would have had time
        // to appear.
        e->runFor(12);
        EXPECT_FALSE(hand->activeSelf());
    }
}

}  // namespace
