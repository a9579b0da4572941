// The UI wrappers over real engine controls: the on/off state, the button listeners across
// deactivation, and a toggle whose value the scene binds to the wrapper.
#include "../engine/test_support.h"
#include "engine/components/camera.h"
#include "framework/register_framework.h"
#include "framework/ui/ui_component.h"

using namespace engine;
using namespace Zorvane::UI::Api;

namespace {

// Drives the button, toggle and text wrappers through real controls loaded from a scene, with taps
// pushed in as pointer events. Two small subclasses record what reaches their overrides, while the
// tests subscribe to the wrappers' events to watch the second way out. The classes must be
// registered before the scene is loaded, because the scene text names them.
class TapCounter : public ButtonBase {
    MEADOW_COMPONENT(TapCounter)
  public:
    int onClicks = 0;
    void OnClick() override { ++onClicks; }
    static void describe(Describe<TapCounter>& d) { d.base<ButtonBase>(); }
};

class Lamp : public ToggleBase {
    MEADOW_COMPONENT(Lamp)
  public:
    // Keeps each value in order, so a doubled or lost call shows up as well as a wrong one.
    std::vector<bool> seen;
    void OnValueChanged(bool isOn) override { seen.push_back(isOn); }
    static void describe(Describe<Lamp>& d) { d.base<ToggleBase>(); }
};

// Play and Switch are 200 units wide and centred at -400 and 400, so taps at those points land in
// their middles. The two valueChanged bindings do different work: OnValueChanged calls the
// override and ValueChanged raises the event. Knob is not a raycast target, so it does not catch
// taps meant for Switch.
const char* kScene = R"(
objects:
  - name: Main Camera
    pos: [0, 0, -10]
    components: [Camera: {}]
  - name: Canvas
    scale: 0.01
    children:
      - name: Play
        pos: [-400, 0]
        size: [200, 200]
        components: [Image: { sprite: coin }, Button: {}, TapCounter: {}]
      - name: Switch
        pos: [400, 0]
        size: [200, 200]
        components: [Image: { sprite: coin }, Toggle: { isOn: true, graphic: Knob }, Lamp: {}]
        on:
          valueChanged: [Lamp.OnValueChanged, Lamp.ValueChanged]
        children:
          - name: Knob
            size: [80, 80]
            components: [Image: { sprite: coin, raycastTarget: false }]
      - name: Caption
        components: [Text: { text: "" }, TextBase: {}]
)";

class UiWrappersTest : public testing_support::EngineTest {
  protected:
    UiWrappersTest() {
        Zorvane::registerFrameworkComponents();
        ClassRegistry::add(TapCounter::staticClass());
        ClassRegistry::add(Lamp::staticClass());
        EXPECT_TRUE(e->scenes().loadFromText(kScene, "ui.yaml", "Ui")) << e->scenes().lastError();
        e->runFrames(1);
    }
    // Both lookups are dereferenced unchecked, so the path and the component must exist in the
    // scene.
    template <typename T>
    T& at(const char* path) {
        return *w().findByPath(path)->getComponent<T>();
    }
    // A tap at reference pixels (x, y) from the screen centre.
    void tap(float x, float y) {
        // The offset is added to the centre at (960, 540), so x = -400 becomes 560. Press and
        // release go into separate frames, as with a real finger.
        e->input().push({PointerEvent::Down, {960 + x, 540 + y}});
        e->runFrames(1);
        e->input().push({PointerEvent::Up, {960 + x, 540 + y}});
        e->runFrames(1);
    }
};

TEST_F(UiWrappersTest, ToggleSwitchesTheStateAndTheComponentAndReportsIt) {
    auto& caption = at<TextBase>("/Canvas/Caption");
    std::vector<bool> reported;
    caption.OnStateChanged().Add([&](bool s) { reported.push_back(s); });
    EXPECT_FALSE(caption.State());
    caption.Toggle();
    EXPECT_TRUE(caption.State());
    EXPECT_TRUE(caption.enabled());
    caption.Toggle();
    EXPECT_FALSE(caption.State());
    EXPECT_FALSE(caption.enabled());
    // One report for each switch, carrying the new state.
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    caption.SetText("Hello");
    EXPECT_EQ(caption.TextComponent()->text, "Hello");
}

TEST_F(UiWrappersTest, AButtonReactivatedAnswersEachTapOnce) {
    auto& counter = at<TapCounter>("/Canvas/Play");
    int raised = 0;
    counter.OnClickedEvent().Add([&] { ++raised; });
    Obj play = w().findByPath("/Canvas/Play");
    // The round trip drops and restores the button listener. A listener added again without
    // removing the first would count the tap twice.
    play->setActive(false);
    play->setActive(true);
    tap(-400, 0);
    EXPECT_EQ(counter.onClicks, 1);
    EXPECT_EQ(raised, 1);
    play->setActive(false);
    tap(-400, 0);
    // The count stays at 1 because an inactive button gets no tap.
    EXPECT_EQ(counter.onClicks, 1);

    // Click() without subscribers runs only OnClick.
    TapCounter bare;
    bare.Click();
    EXPECT_EQ(bare.onClicks, 1);
}

TEST_F(UiWrappersTest, TheScenesBindingCarriesTheTogglesNewValueToTheWrapper) {
    auto& lamp = at<Lamp>("/Canvas/Switch");
    std::vector<bool> events;
    lamp.OnValueChangedEvent().Add([&](bool on) { events.push_back(on); });
    EXPECT_EQ(lamp.ToggleComponent(), &at<Toggle>("/Canvas/Switch"));
    tap(400, 0);
    // The scene starts the toggle on, so the first tap turns it off and hides its graphic.
    EXPECT_FALSE(w().findByPath("/Canvas/Switch/Knob")->activeSelf());
    tap(400, 0);
    EXPECT_EQ(lamp.seen, (std::vector<bool>{false, true}));
    // Matches the list from the override: each tap produces one call and one event.
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    EXPECT_TRUE(w().findByPath("/Canvas/Switch/Knob")->activeSelf());
}

}  // namespace
