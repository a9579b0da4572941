// The drag component and its record, the pulsing and hold buttons, and the template managers
// (object factory, sound manager, settings button).
#include <cmath>

#include "engine/backend.h"
#include "engine/components/camera.h"
#include "engine/input.h"
#include "game/shell/audio_manager.h"
#include "game/shell/common_manager.h"
#include "game/shell/custom_drag.h"
#include "game/shell/hold_button.h"
#include "game/shell/obj_manager.h"
#include "game/shell/settings_manager.h"
#include "shell_fixture.h"

using namespace engine;
using namespace game;

namespace {

// A tray with a draggable card, the drag record, and a marker that the bound handlers show.
const char* kDragScene = R"(
objects:
  - name: Main Camera
    pos: [0, 0, -10]
    components: [Camera: {}]
  - name: CustomDragHandler
    components: [CustomDragHandler: {}]
  - name: Canvas
    scale: 0.01
    children:
      - name: Tray
        pos: [-300, 0]
        children:
          - { name: First, size: [150, 150], components: [Image: { sprite: coin }] }
          - name: "7-2"
            pos: [0, -200]
            size: [150, 150]
            components:
              - Image: { sprite: coin }
              - CustomDrag:
                  isResetPos: {RESET}
                  EndDrag: [{ call: ObjectSwitch.Show, target: /Canvas/Marker }]
            on: { beginDrag: CustomDrag.OnBeginDrag, drag: CustomDrag.OnDrag, endDrag: CustomDrag.OnEndDrag }
          - { name: Last, pos: [0, 200], size: [150, 150], components: [Image: { sprite: coin }] }
      - name: Other
      - name: Marker
        active: false
        components: [ObjectSwitch: { Target: /Canvas/Marker }]
)";

// Sends pointer events through the engine's input queue at screen points worked out by the scene's
// camera, so drags and holds take the same way as a real finger. Scenes that use screenOf need an
// object named "Main Camera".
class TemplateTest : public shell_test::ShellTest {
  protected:
    Vec2 screenOf(Vec3 world) {
        return w().find("Main Camera")->getComponent<Camera>()->worldToScreen(world);
    }
    // The event is only queued. It takes effect in the next frame, so callers run one after each
    // push.
    void pointer(PointerEvent::Type t, Vec2 at) { e->input().push({t, at}); }
    /// Presses on `obj`, moves in steps to world point `to`, one frame a step, and releases.
    void dragTo(Obj obj, Vec3 to, bool release = true) {
        // Both ends are turned into screen points before the press, since the object moves during
        // the drag and its position would no longer give the start.
        const Vec2 a = screenOf(obj->position()), b = screenOf(to);
        pointer(PointerEvent::Down, a);
        e->runFrames(1);
        // Step i lies at a + (b - a) * i / 8, so the eighth lands exactly on `b`. Separate frames
        // let the begin and drag handlers run one after the other.
        for (int i = 1; i <= 8; ++i) {
            pointer(PointerEvent::Move, a + (b - a) * (static_cast<float>(i) / 8));
            e->runFrames(1);
        }
        // With `release` false the finger stays down, so a test can look at the lifted object, and
        // then has to push the Up event itself.
        if (release) {
            pointer(PointerEvent::Up, b);
            e->runFrames(1);
        }
    }
    void loadDragScene(bool reset) {
        std::string s = kDragScene;
        // The placeholder must be filled in before the text is parsed. 7 is the length of
        // "{RESET}" and has to change with it.
        s.replace(s.find("{RESET}"), 7, reset ? "true" : "false");
        loadText(s);
        e->runFrames(1);
    }
};

// The name is split at dashes: the first field is the drag id, the second the group id and later
// ones are ignored, so "12-4-9" gives 12 and 4. A field that is no integer leaves its id alone
// without spoiling the other, as in "x-3".
TEST(DragIds, NameGivesDragAndGroupIdsAndSkipsFieldsThatAreNoIntegers) {
    struct Case {
        const char* name;
        int drag, group;
    } cases[] = {
        {"7", 7, -1},   {"7-2", 7, 2},     {"card", -1, -1}, {"x-3", -1, 3},
        {"5-y", 5, -1}, {"12-4-9", 12, 4}, {"-", -1, -1},
    };
    for (const Case& c : cases) {
        CustomDragHandler rec;
        // Both ids start at -1, so a field that was skipped shows up as -1 in the table.
        rec.curDragID = rec.GroupID = -1;
        rec.readIds(c.name);
        EXPECT_EQ(rec.curDragID, c.drag) << c.name;
        EXPECT_EQ(rec.GroupID, c.group) << c.name;
    }
}

TEST_F(TemplateTest, DraggedObjectIsLiftedFollowsTheFingerRunsItsHandlerAndSlidesBack) {
    loadDragScene(true);
    Obj card = at("/Canvas/Tray/7-2");
    const Vec3 home = card->position();
    const Vec3 target{3, 2, 0};
    // The finger stays down here, so the checks below see the card in mid drag.
    dragTo(card, target, false);
    EXPECT_EQ(card->parent(), at("/Canvas"));
    // Later siblings are drawn over earlier ones. The card is now itself a child of the canvas, so
    // the last index is the count less one.
    EXPECT_EQ(card->siblingIndex(), static_cast<int>(at("/Canvas")->childCount()) - 1)
        << "drawn above everything";
    EXPECT_NEAR(card->position().x, target.x, 0.05f);
    EXPECT_NEAR(card->position().y, target.y, 0.05f);
    auto& rec = comp<CustomDragHandler>("/CustomDragHandler");
    EXPECT_EQ(rec.curObj, card);
    // The record takes its ids from the name of the dragged object, "7-2".
    EXPECT_EQ(rec.curDragID, 7);
    EXPECT_EQ(rec.GroupID, 2);

    pointer(PointerEvent::Up, screenOf(target));
    e->runFrames(1);
    EXPECT_TRUE(at("/Canvas/Marker")->activeSelf()) << "the bound end-drag handler ran";
    // Parent and place between First and Last are restored within the frame of the release, while
    // the slide home goes on after it.
    EXPECT_EQ(card->parent(), at("/Canvas/Tray"));
    EXPECT_EQ(card->siblingIndex(), 1);
    // The slide must be over within 0.35 s of the release checks, and the tolerance is tight
    // because it has to end on the start position.
    e->runFor(0.35f);
    EXPECT_NEAR(card->position().x, home.x, 1e-3f);
    EXPECT_NEAR(card->position().y, home.y, 1e-3f);
}

TEST_F(TemplateTest, WithoutResetTheObjectStaysWhereItWasReleasedOnTopOfTheCanvas) {
    loadDragScene(false);
    Obj card = at("/Canvas/Tray/7-2");
    dragTo(card, {2, -1, 0});
    // Half a second is longer than the slide home takes in the test above, so an unwanted return
    // would be seen here.
    e->runFor(0.5f);
    EXPECT_EQ(card->parent(), at("/Canvas"));
    EXPECT_EQ(card->siblingIndex(), static_cast<int>(at("/Canvas")->childCount()) - 1);
    EXPECT_NEAR(card->position().x, 2, 0.05f);
    EXPECT_NEAR(card->position().y, -1, 0.05f);
}

TEST_F(TemplateTest, PulsingButtonBreathesOnTheRealClockAndHoldsStillWhileItsGroupIsOff) {
    loadText(R"(
objects:
  - name: Pulse
    components: [CustomButton: {}, CanvasGroup: {}]
)");
    e->runFrames(3);
    auto& b = comp<CustomButton>("/Pulse");
    Obj o = at("/Pulse");
    // The scale swings between 0.9 and 1.1 and depends on the unscaled clock alone: one full swing
    // takes 2π / 4, about 1.57 s.
    const float expected = 1 + std::cos(e->time().unscaledTime * 4.0f) * 0.1f;
    EXPECT_NEAR(o->localScale().x, expected, 1e-4f);
    EXPECT_LE(o->localScale().x, 1.1f + 1e-5f);

    comp<CanvasGroup>("/Pulse").interactable = false;
    // The button needs a frame to notice that its group is off, so the frozen scale is read only
    // after it.
    e->runFrames(1);
    const float frozen = o->localScale().x;
    // Half a second moves the phase by 2 radians, so a button that still pulsed would hardly keep
    // its scale.
    e->runFor(0.5f);
    EXPECT_FALSE(b.isEnabled);
    EXPECT_FLOAT_EQ(o->localScale().x, frozen);

    comp<CanvasGroup>("/Pulse").interactable = true;
    e->runFor(0.3f);
    EXPECT_NE(o->localScale().x, frozen);
    // The pulse takes up the value of the current clock and does not go on from where it froze.
    EXPECT_NEAR(o->localScale().x, 1 + std::cos(e->time().unscaledTime * 4.0f) * 0.1f, 1e-4f);
}

TEST_F(TemplateTest, HoldButtonActsOnlyAfterTheFullHoldAndAQuickTapDoesNothing) {
    loadText(R"(
objects:
  - name: Main Camera
    pos: [0, 0, -10]
    components: [Camera: {}]
  - name: Canvas
    scale: 0.01
    children:
      - name: Buy
        size: [240, 240]
        components:
          - Image: { sprite: coin }
          - HoldButton: { holdSeconds: 1.5, OnHold: [{ call: ObjectSwitch.Show, target: /Canvas/Bought }] }
        on: { pointerDown: HoldButton.Press, pointerUp: HoldButton.Release }
      - name: Bought
        active: false
        components: [ObjectSwitch: { Target: /Canvas/Bought }]
)");
    e->runFrames(1);
    const Vec2 p = screenOf(at("/Canvas/Buy")->position());
    // A quick tap, and a hold let go just before the end: nothing.
    for (float held : {0.1f, 1.4f}) {
        // The second hold also shows that the count starts afresh with each press: 0.1 + 1.4 would
        // make up the full 1.5 s if the first tap were still counted.
        pointer(PointerEvent::Down, p);
        e->runFor(held);
        pointer(PointerEvent::Up, p);
        e->runFrames(1);
        EXPECT_FALSE(at("/Canvas/Bought")->activeSelf()) << held;
        EXPECT_FALSE(comp<HoldButton>("/Canvas/Buy").isHeld);
    }
    pointer(PointerEvent::Down, p);
    e->runFor(1.6f);
    // The finger is still down at this point, so the action comes from the elapsed time and not
    // from the release.
    EXPECT_TRUE(at("/Canvas/Bought")->activeSelf());
    pointer(PointerEvent::Up, p);
    e->runFrames(1);
}

TEST_F(TemplateTest, FactoryReappliesThePositionUnderAParentAwayFromTheOrigin) {
    loadText(R"(
objects:
  - name: Parent
    pos: [2, 1]
  - name: Template
    active: false
    pos: [5, 5]
    rot: 30
    scale: 2
    components: [Image: { sprite: coin }, ObjManager: {}]
)");
    e->runFrames(1);
    // The template is inactive, turned and scaled, so the checks can tell what the factory resets
    // from what it copies. 4 becomes name and id, 150 is a percentage of the sprite's size, and 9
    // is the group.
    Obj copy = CommonManager::CreateSceneObject(at("/Template"), Sprite::named("coin"), {1, -1, 0},
                                                at("/Parent"), 4, 150, 9);
    EXPECT_EQ(copy->parent(), at("/Parent"));
    EXPECT_EQ(copy->name(), "4");
    EXPECT_TRUE(copy->activeSelf());
    // The position counts from the parent: (2, 1) + (1, -1) = (3, 0).
    EXPECT_FLOAT_EQ(copy->position().x, 3);
    EXPECT_FLOAT_EQ(copy->position().y, 0);
    EXPECT_FLOAT_EQ(copy->localScale().x, 1);
    EXPECT_FLOAT_EQ(copy->localRotation(), 0);
    const Vec2 px = Sprite::named("coin").sizePx();
    EXPECT_FLOAT_EQ(copy->size().x, px.x * 1.5f);
    EXPECT_EQ(copy->getComponent<ObjManager>()->myID, 4);
    EXPECT_EQ(copy->getComponent<ObjManager>()->myGroup, 9);
}

// The template sound manager and settings button in a scene of their own.
const char* kTemplateAudio = R"(
objects:
  - name: Sound
    tag: Player
    components:
      - AudioManager:
          bgmSrc: Music
          btnClickSrc: Click
          settingClickSrc: Click
          BGMClips: [music_home, music_menu]
          clips: [pop, ding]
    children:
      - { name: Music, components: [AudioSource: { clip: music_home, playOnAwake: true }] }
      - { name: Click, components: [AudioSource: {}] }
  - name: Settings
    components:
      - SettingsManager:
          settingsBtn: Button
          btnsMask: Mask
          btns: Panel
          bgmBtn: Panel/Music
          soundBtn: Panel/Sound
          btnSprs: [music_on, music_off, sfx_on, sfx_off]
    children:
      - name: Button
        size: [160, 160]
        components: [Image: { sprite: btn_settings }, Button: {}]
        on: { buttonClick: { call: SettingsManager.SettingsControl, target: /Settings } }
      - { name: Mask, size: [64, 64], components: [Image: { sprite: blocker }] }
      - name: Panel
        components:
          - Animator:
              states:
                SettingsAnimIn: { keys: [{ t: 0, scale: 0 }, { t: 0.5, scale: 1 }] }
                SettingsAnimOut: { keys: [{ t: 0, scale: 1 }, { t: 0.5, scale: 0 }] }
        children:
          - { name: Music, components: [Image: { sprite: music_on }] }
          - { name: Sound, components: [Image: { sprite: sfx_on }] }
)";

TEST_F(TemplateTest, SecondSoundManagerRemovesItselfAndTheSameTrackIsNotRestarted) {
    loadText(kTemplateAudio, "A");
    e->runFrames(1);
    Obj first = at("/Sound");
    AudioManager& a = *first->getComponent<AudioManager>();
    auto& rec = *e->audio().recorded();
    // Goes through the whole recording on each call, so a restart shows as a difference between
    // two counts.
    const auto starts = [&](const std::string& clip) {
        size_t n = 0;
        for (const AudioEvent& ev : rec) n += ev.started && ev.clip == clip;
        return n;
    };
    a.ChangeBGM(1);
    // The count is taken after the first switch, so the test rests only on what the repeated call
    // adds.
    const size_t menuStarts = starts("music_menu");
    a.ChangeBGM(1);
    EXPECT_EQ(starts("music_menu"), menuStarts) << "the track that plays is not restarted";
    EXPECT_EQ(a.curBGMId, 1);

    // The second scene brings its own Sound object while the first one lives on across the load.
    // The newcomer has to give way, which leaves a single object with the Player tag.
    loadText(kTemplateAudio, "B");
    e->runFrames(2);
    EXPECT_TRUE(first) << "the first sound manager lives on";
    EXPECT_EQ(w().findAllWithTag(Name("Player")).size(), 1u);
    // The music source is a child of the surviving object, so the track plays on through the scene
    // change.
    EXPECT_TRUE(first->child(0)->getComponent<AudioSource>()->isPlaying());
}

TEST_F(TemplateTest, SettingsButtonIgnoresTapsWhileItSpinsAndSwitchesFollowTheSoundManager) {
    loadText(kTemplateAudio);
    e->runFrames(1);
    auto& s = comp<SettingsManager>("/Settings");
    EXPECT_FALSE(at("/Settings/Mask")->activeSelf());
    s.SettingsControl();  // before the sound manager was found: the panel still opens, no sound
    EXPECT_TRUE(s.isSettingsOpen);
    EXPECT_FALSE(comp<Button>("/Settings/Button").interactable);
    e->runFrames(1);
    EXPECT_FLOAT_EQ(at("/Settings/Button")->localRotation(), -5.0f) << "5 degrees a frame";

    // A tap through the event system while it spins does nothing.
    e->input().push({PointerEvent::Down, {960, 540}});
    e->input().push({PointerEvent::Up, {960, 540}});
    e->runFrames(1);
    // A tap that got through would have toggled the panel shut again.
    EXPECT_TRUE(s.isSettingsOpen);

    e->runFor(0.8f);
    EXPECT_TRUE(comp<Button>("/Settings/Button").interactable);
    EXPECT_FALSE(s.isRotating);
    // The manager has been found during the frames since the first tap. The switches below act on
    // its sources, so this has to hold first.
    ASSERT_TRUE(s.audioMngr.get());

    // An argument of 1 flips the setting. The sprites come in on and off pairs, music first, so
    // the picture changes along with the mute flag.
    s.BGMControl(1);
    EXPECT_TRUE(comp<AudioSource>("/Sound/Music").mute);
    EXPECT_EQ(spriteAt("/Settings/Panel/Music"), "music_off");
    s.SoundControl(1);
    EXPECT_TRUE(comp<AudioSource>("/Sound/Click").mute);
    EXPECT_EQ(spriteAt("/Settings/Panel/Sound"), "sfx_off");
    s.SoundControl(0);  // shows the state without flipping it
    EXPECT_EQ(spriteAt("/Settings/Panel/Sound"), "sfx_off");

    s.SettingsControl();
    // The closing animation lasts 0.5 s, so the mask is checked only after it and the spin are
    // over.
    e->runFor(0.85f);
    EXPECT_FALSE(s.isSettingsOpen);
    EXPECT_FALSE(at("/Settings/Mask")->activeSelf());
}

}  // namespace
