// Pointer events to drag and click events: hit testing, canvas groups, buttons, threshold.
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "test_support.h"

using namespace engine;

namespace {

class Recorder : public Component {
    MEADOW_COMPONENT(Recorder)
public:
    std::vector<std::string> got;
    void Begin(Obj o) { got.push_back("begin " + o->name()); }
    void Drag() { got.push_back("drag"); }
    void End() { got.push_back("end"); }
    void Click(Obj o) { got.push_back("click " + o->name()); }
    void Pressed(int n) { got.push_back("button " + std::to_string(n)); }
    static void describe(Describe<Recorder>& d) {
        d.handler("Begin", &Recorder::Begin).handler("Drag", &Recorder::Drag).handler("End", &Recorder::End);
        d.handler("Click", &Recorder::Click).handler("Pressed", &Recorder::Pressed);
    }
};

class InputTest : public testing_support::EngineTest {
protected:
    InputTest() {
        Obj cam = w().create("Main Camera");
        cam->addComponent<Camera>();
        canvas = w().create("Canvas");
        canvas->setLocalScale({0.01f, 0.01f, 1});
        recObj = w().create("Rec");
        rec = recObj->addComponent<Recorder>();
    }
    // An image of 200x200 reference pixels at the screen centre (960, 540).
    Obj square(const std::string& name, Obj parent) {
        Obj o = w().create(name, parent);
        o->setSize({200, 200});
        o->addComponent<Image>()->sprite = Sprite::named("coin");
        return o;
    }
    void bind(Obj o, EventKind k, const char* handler, Arg arg = {}) {
        o->bindings().push_back({k, recObj, &Recorder::staticClass(), Name(handler), arg});
    }
    void pointer(PointerEvent::Type t, float x, float y) {
        e->input().push({t, {x, y}});
        e->runFrames(1);
    }
    Obj canvas, recObj;
    Recorder* rec;
};

TEST_F(InputTest, PressMoveReleaseGivesBeginDragDragEndAndNoClick) {
    Obj a = square("A", canvas);
    bind(a, EventKind::BeginDrag, "Begin", Arg(a));
    bind(a, EventKind::Drag, "Drag");
    bind(a, EventKind::EndDrag, "End");
    bind(a, EventKind::Click, "Click", Arg(a));
    pointer(PointerEvent::Down, 960, 540);
    pointer(PointerEvent::Move, 964, 540);  // under the threshold
    EXPECT_TRUE(rec->got.empty());
    pointer(PointerEvent::Move, 990, 540);
    pointer(PointerEvent::Move, 1500, 900);  // outside the object: the drag goes on
    pointer(PointerEvent::Up, 1500, 900);
    EXPECT_EQ(rec->got, (std::vector<std::string>{"begin A", "drag", "drag", "end"}));
    rec->got.clear();
    pointer(PointerEvent::Down, 960, 540);
    pointer(PointerEvent::Up, 962, 541);
    EXPECT_EQ(rec->got, (std::vector<std::string>{"click A"}));
}

TEST_F(InputTest, TheTopmostTargetWinsAndCanvasGroupsDecide) {
    Obj below = square("Below", canvas);
    Obj above = square("Above", canvas);  // later sibling: drawn and hit on top
    bind(below, EventKind::Click, "Click", Arg(below));
    bind(above, EventKind::Click, "Click", Arg(above));
    struct Case {
        bool blocks, ignoreParents, parentBlocks;
        const char* expect;
    } cases[] = {
        {true, false, true, "click Above"},
        {false, false, true, "click Below"},   // a group that does not block lets the pointer through
        {true, false, false, "click Below"},   // a parent group that does not block wins...
        {true, true, false, "click Above"},    // ...unless the group ignores its parents
    };
    Obj holder = w().create("Holder", canvas);
    above->setParent(holder, true);
    auto* group = above->addComponent<CanvasGroup>();
    auto* parentGroup = holder->addComponent<CanvasGroup>();
    for (const Case& c : cases) {
        group->blocksRaycasts = c.blocks;
        group->ignoreParentGroups = c.ignoreParents;
        parentGroup->blocksRaycasts = c.parentBlocks;
        rec->got.clear();
        pointer(PointerEvent::Down, 960, 540);
        pointer(PointerEvent::Up, 960, 540);
        EXPECT_EQ(rec->got, std::vector<std::string>{c.expect})
            << "blocks=" << c.blocks << " ignore=" << c.ignoreParents << " parent=" << c.parentBlocks;
    }
}

TEST_F(InputTest, AButtonClicksOnlyWhenItAndItsGroupsAreInteractable) {
    Obj b = square("B", canvas);
    auto* button = b->addComponent<Button>();
    bind(b, EventKind::ButtonClick, "Pressed", Arg(1));
    auto* group = b->addComponent<CanvasGroup>();
    const struct {
        bool button, group;
        size_t clicks;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        button->interactable = c.button;
        group->interactable = c.group;
        rec->got.clear();
        pointer(PointerEvent::Down, 960, 540);
        pointer(PointerEvent::Up, 960, 540);
        EXPECT_EQ(rec->got.size(), c.clicks) << c.button << c.group;
    }
    // A press that turns into a drag is no click.
    button->interactable = group->interactable = true;
    rec->got.clear();
    bind(b, EventKind::Drag, "Drag");
    pointer(PointerEvent::Down, 960, 540);
    pointer(PointerEvent::Move, 1100, 540);
    pointer(PointerEvent::Up, 960, 540);
    EXPECT_EQ(rec->got, (std::vector<std::string>{"drag"}));
}

TEST_F(InputTest, ScreenToWorldUsesTheCameraAtDepth100) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->go().setPosition({1, 0, -10});
    const Vec3 p = cam->screenToWorld({960 + 250, 540 - 100}, 100);
    EXPECT_NEAR(p.x, 3.5f, 1e-4);
    EXPECT_NEAR(p.y, -1.0f, 1e-4);
    EXPECT_NEAR(p.z, 90.0f, 1e-4);
    e->setOutputSize(1000, 1000);  // letterboxed: 1000 x 562.5 view
    const Vec3 q = cam->screenToWorld({500, 500}, 100);
    EXPECT_NEAR(q.x, 1, 1e-4);
    EXPECT_NEAR(q.y, 0, 1e-4);
}

}  // namespace

namespace {

TEST_F(InputTest, AnObjectFlattenedToNothingTakesNoTouch) {
    Obj a = square("A", canvas);
    a->setLocalPosition({300, 0, 0});  // the constant mapping of a flat matrix lands inside
    bind(a, EventKind::Click, "Click", Arg(a));
    for (Vec3 s : {Vec3{0, 0, 0}, Vec3{0, 1, 1}, Vec3{1, 0, 1}}) {
        a->setLocalScale(s);
        rec->got.clear();
        pointer(PointerEvent::Down, 100, 100);  // far from where the object would be
        pointer(PointerEvent::Up, 100, 100);
        EXPECT_TRUE(rec->got.empty()) << s.x << "," << s.y;
    }
}

TEST_F(InputTest, DragsObeyTheGroupsOfTheObjectThatHandlesThem) {
    // A draggable holder whose input is switched off, with a picture in a group of its own that
    // ignores its parents (it stays visible and pressable as a button).
    Obj holder = w().create("Holder", canvas);
    auto* group = holder->addComponent<CanvasGroup>();
    Obj pic = square("Pic", holder);
    pic->addComponent<CanvasGroup>()->ignoreParentGroups = true;
    bind(holder, EventKind::BeginDrag, "Begin", Arg(holder));
    bind(holder, EventKind::Drag, "Drag");
    bind(holder, EventKind::EndDrag, "End");
    for (bool on : {false, true}) {
        group->interactable = group->blocksRaycasts = on;
        rec->got.clear();
        pointer(PointerEvent::Down, 960, 540);
        pointer(PointerEvent::Move, 1100, 540);
        pointer(PointerEvent::Up, 1100, 540);
        EXPECT_EQ(rec->got, on ? (std::vector<std::string>{"begin Holder", "drag", "end"}) : std::vector<std::string>{})
            << on;
    }
}

}  // namespace

namespace {

TEST_F(InputTest, ATouchThatBeganBeforeASceneChangeDoesNothingInTheNextScene) {
    // A button kept across loads (as the exit panel is), so it is still there after the change.
    w().keepAcrossLoads(recObj);
    Obj keptCanvas = w().create("Kept");
    keptCanvas->setLocalScale({0.01f, 0.01f, 1});
    w().keepAcrossLoads(keptCanvas);
    Obj a = square("A", keptCanvas);
    bind(a, EventKind::Click, "Click", Arg(a));
    bind(a, EventKind::PointerUp, "Pressed", Arg(1));
    auto load = [&] { ASSERT_TRUE(e->scenes().loadFromText("objects:\n  - name: Next\n", "next.yaml", "Next")); };

    pointer(PointerEvent::Down, 960, 540);
    load();
    pointer(PointerEvent::Up, 960, 540);
    EXPECT_TRUE(rec->got.empty()) << rec->got.front();

    // A tap made while the loading frame ran, which the window delivers only afterwards.
    const int before = e->input().sceneEpoch();
    load();
    e->input().push({PointerEvent::Down, {960, 540}, before});
    e->input().push({PointerEvent::Up, {960, 540}, before});
    e->runFrames(1);
    EXPECT_TRUE(rec->got.empty()) << rec->got.front();
    EXPECT_FALSE(e->input().pointerHeld());

    pointer(PointerEvent::Down, 960, 540);
    pointer(PointerEvent::Up, 960, 540);
    EXPECT_EQ(rec->got, (std::vector<std::string>{"button 1", "click A"}));
}

}  // namespace
