// Scene objects: lifecycle order, handles after destroy, find by tag, clone remapping, errors.
#include "engine/components/camera.h"
#include "engine/log.h"
#include "test_support.h"

using namespace engine;

namespace {

// Drives a small world and checks which component callbacks run, in what order, and what object
// handles, lookups, clones and the main camera answer as the tree changes. Probe appends its label
// and the callback's name to the shared g_calls, and the tests compare that list with the sequence
// they expect. The list is global and outlives a test's engine, so the fixture clears it before
// each test body. Changes made through the world take effect at once or at the end of a frame, so
// where runFrames stands between two checks matters.
std::vector<std::string> g_calls;

class Probe : public Behaviour {
    MEADOW_COMPONENT(Probe)
public:
    std::string label = "p";
    Obj other;
    Ref<Probe> peer;
    std::vector<int> numbers;
    int state = 0;
    bool throwInUpdate = false;
    // The label is read when the callback runs. A label set after addComponent on an active object
    // comes too late for awake and onEnable, which are already recorded as "p".
    void awake() override { g_calls.push_back(label + ".awake"); }
    void onEnable() override { g_calls.push_back(label + ".onEnable"); }
    void start() override { g_calls.push_back(label + ".start"); }
    void update() override {
        // Recorded before the throw, so a failing update still leaves its entry.
        g_calls.push_back(label + ".update");
        if (throwInUpdate) throw EngineError("boom");
    }
    void onDisable() override { g_calls.push_back(label + ".onDisable"); }
    void onDestroy() override { g_calls.push_back(label + ".onDestroy"); }
    static void describe(Describe<Probe>& d) {
        d.field("label", &Probe::label).field("other", &Probe::other).field("peer", &Probe::peer);
        // Registered with state() and not field(). The clone test expects both kinds to be copied.
        d.field("numbers", &Probe::numbers).state("state", &Probe::state);
    }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, HandlersRunInEngineOrder) {
    Obj o = w().create("A");
    o->addComponent<Probe>();
    // On an active object awake and onEnable run inside addComponent, before any frame; start is
    // held back until the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.awake", "p.onEnable"}));
    e->runFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.update", "p.update"}));
    g_calls.clear();
    o->setActive(false);
    // Switching off and on again calls onDisable and onEnable at once, but repeats neither awake
    // nor start.
    o->setActive(true);
    w().destroy(o);
    EXPECT_TRUE(o);  // destruction waits for the end of the frame
    e->runFrames(1);
    EXPECT_FALSE(o);
    // The object still gets one update after destroy(), because it lives until the end of that
    // frame. onDisable comes before onDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.onDisable", "p.onEnable", "p.update", "p.onDisable", "p.onDestroy"}));
    EXPECT_THROW(*o, EngineError);
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationInHierarchy) {
    Obj parent = w().create("Parent");
    parent->setActive(false);
    // The child's own flag stays active; its parent alone keeps it from waking.
    Obj child = w().create("Child", parent);
    auto* p = child->addComponent<Probe>();
    EXPECT_TRUE(g_calls.empty());
    e->runFrames(1);
    EXPECT_TRUE(g_calls.empty());
    parent->setActive(true);
    // Activating the parent wakes the child at once, without a frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.awake", "p.onEnable"}));
    p->setEnabled(false);
    EXPECT_EQ(g_calls.back(), "p.onDisable");
    // The whole hierarchy is active here, so the component's own enabled flag is enough to make
    // this false.
    EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, AHandlerErrorIsLoggedWithPathAndTheFrameGoesOn) {
    Obj root = w().create("Root");
    Obj o = w().create("Bad", root);
    o->addComponent<Probe>()->throwInUpdate = true;
    auto* good = w().create("Good")->addComponent<Probe>();
    good->label = "g";
    // Empties the log, so that lines.front() is the first line written by the frame below.
    log::takeRecent();
    e->runFrames(1);
    const auto lines = log::takeRecent();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Probe.update at /Root/Bad: boom"), std::string::npos) << lines.front();
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "g.update"), g_calls.end());
}

TEST_F(LifecycleTest, DestroyingAParentNullsEveryHandleBelowIt) {
    Obj a = w().create("A");
    Obj b = w().create("B", a);
    Obj c = w().create("C", b);
    w().destroy(a);
    e->runFrames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    // A new object in a freed slot is not reachable through the old handles.
    Obj d = w().create("D");
    EXPECT_TRUE(d);
    EXPECT_FALSE(a);
    // The three destroyed objects no longer count; D is the one left.
    EXPECT_EQ(w().objectCount(), 1u);
}

TEST_F(LifecycleTest, FindByTagSeesOnlyActiveObjects) {
    Obj a = w().create("A");
    a->setTag("Demo");
    Obj b = w().create("B");
    b->setTag("Demo");
    EXPECT_EQ(w().findAllWithTag("Demo").size(), 2u);
    b->setActive(false);
    EXPECT_EQ(w().findAllWithTag("Demo"), std::vector<Obj>{a});
    EXPECT_EQ(w().findWithTag("Other"), Obj());
    EXPECT_EQ(w().find("B"), Obj());
    // The second argument lets the search include inactive objects, which find() and the tag
    // searches skip.
    EXPECT_EQ(w().findByName("B", true), b);
}

TEST_F(LifecycleTest, CloneCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    Obj shared = w().create("Shared");
    Obj tpl = w().create("Template");
    // Switched off before the probes are added, so none of them wakes and g_calls stays empty
    // until the copy is activated.
    tpl->setActive(false);
    Obj inner = w().create("Inner", tpl);
    auto* root = tpl->addComponent<Probe>();
    auto* innerProbe = inner->addComponent<Probe>();
    root->label = "copy";
    root->numbers = {3, 1, 2};
    root->state = 7;
    root->other = inner;       // into the template: remapped
    root->peer = innerProbe;   // into the template: remapped
    innerProbe->other = shared;  // outside: stays shared
    // The binding names inner twice, as target and as argument; both have to be remapped.
    tpl->bindings().push_back({EventKind::Click, inner, &Probe::staticClass(), Name("x"), Arg(inner)});

    Obj parent = w().create("Parent");
    Obj copy = w().instantiate(tpl, parent);
    EXPECT_EQ(copy->name(), "Template(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    auto* cp = copy->getComponent<Probe>();
    Obj copyInner = copy->child(0);
    // Guards the checks below: if the copy shared the template's child, they would pass without
    // any remapping.
    EXPECT_NE(copyInner, inner);
    EXPECT_EQ(cp->label, "copy");
    EXPECT_EQ(cp->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(cp->state, 7);
    EXPECT_EQ(cp->other, copyInner);
    EXPECT_EQ(cp->peer.get(), copyInner->getComponent<Probe>());
    EXPECT_EQ(copyInner->getComponent<Probe>()->other, shared);
    EXPECT_EQ(copy->bindings()[0].target, copyInner);
    EXPECT_EQ(copy->bindings()[0].arg.asObj(), copyInner);
    EXPECT_TRUE(g_calls.empty());  // an inactive copy is not awoken
    copy->setActive(true);
    // Two probes with awake and onEnable each make 2 x 2 = 4 calls; start still waits for a frame.
    EXPECT_EQ(g_calls.size(), 4u);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneUnloadAndParentingKeepsWorldPosition) {
    Obj kept = w().create("Kept");
    w().keepAcrossLoads(kept);
    Obj scene = w().create("SceneObj");
    scene->setLocalPosition({2, 3, 0});
    scene->setLocalScale({0.5f, 0.5f, 1});
    Obj child = w().create("Child");
    child->setPosition({4, 4, 0});
    child->setParent(scene);
    // World x stays 4 under a parent at x 2 with scale 0.5, so local x is (4 - 2) / 0.5 = 4 and
    // local scale is 1 / 0.5 = 2.
    EXPECT_NEAR(child->localPosition().x, 4, 1e-4);
    EXPECT_NEAR(child->position().x, 4, 1e-4);
    EXPECT_NEAR(child->localScale().x, 2, 1e-4);
    w().destroySceneNow(w().activeSceneId());
    EXPECT_TRUE(kept);
    EXPECT_FALSE(scene);
    EXPECT_TRUE(kept->keptAcrossLoads());
}

TEST_F(LifecycleTest, SiblingIndexAndPaths) {
    Obj p = w().create("P");
    Obj a = w().create("A", p), b = w().create("B", p), c = w().create("C", p);
    c->setSiblingIndex(0);
    EXPECT_EQ(p->children(), (std::vector<Obj>{c, a, b}));
    a->setAsLastSibling();
    // The order went from A, B, C to C, A, B and then to C, B, A, which puts A at index 2.
    EXPECT_EQ(a->siblingIndex(), 2);
    EXPECT_EQ(w().findByPath("/P/B"), b);
    // A relative path starts at the object given: up from A to P, then down to C.
    EXPECT_EQ(w().findByPath("../C", a), c);
    EXPECT_EQ(b->path(), "/P/B");
    EXPECT_THROW(p->child(5), EngineError);
}

// Camera::main() keeps its answer between calls; every change of the tree that can change it is seen.
TEST_F(LifecycleTest, MainCameraFollowsEveryChangeOfTheTree) {
    Obj side, main, hidden;
    auto cameraOf = [](Obj o) -> Camera* { return o ? o->getComponent<Camera>() : nullptr; };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<Camera*()> expected;
    };
    // Each step builds on the tree left by the ones before it, so their order matters. The
    // expected camera is a function because the objects don't exist yet when the table is made.
    // With no active camera named "Main Camera", the first one in tree order wins: "Side" after
    // the rename, then "Old Camera" once it is moved to the front.
    const Step steps[] = {
        {"no camera", [] {}, [] { return nullptr; }},
        {"a camera added to an object",
         [&] { (side = w().create("Side"))->addComponent<Camera>(); }, [&] { return cameraOf(side); }},
        {"the named camera created", [&] { (main = w().create("Main Camera"))->addComponent<Camera>(); },
         [&] { return cameraOf(main); }},
        {"the named camera deactivated", [&] { main->setActive(false); }, [&] { return cameraOf(side); }},
        {"and activated again", [&] { main->setActive(true); }, [&] { return cameraOf(main); }},
        {"renamed", [&] { main->setName("Old Camera"); }, [&] { return cameraOf(side); }},
        {"moved to the front", [&] { main->setSiblingIndex(0); }, [&] { return cameraOf(main); }},
        {"named again and destroyed",
         [&] {
             main->setName("Main Camera");
             // A failed ASSERT leaves just this lambda; the loop goes on to the step's own check.
             ASSERT_EQ(Camera::main(), cameraOf(main));
             w().destroy(main);
             // Carries out the destruction now, without running a frame.
             w().processDestroyed();
         },
         [&] { return cameraOf(side); }},
        {"put under an inactive parent",
         [&] {
             (hidden = w().create("Hidden"))->setActive(false);
             // Side itself stays active; the inactive parent alone rules its camera out.
             side->setParent(hidden);
         },
         [] { return nullptr; }},
        {"a new scene's camera", [&] {
             w().destroyAllScenesNow();
             Obj root = w().createDetached("Main Camera");
             root->addComponent<Camera>();
             w().adoptRoot(root, w().activeSceneId());
             w().activateRoots({root});
             main = root;
         },
         [&] { return cameraOf(main); }},
    };
    for (const Step& step : steps) {
        step.change();
        Camera* expected = step.expected();
        EXPECT_EQ(Camera::main(), expected) << step.what;
        // The second call can be served from the kept answer, so both ways of getting it are
        // checked.
        EXPECT_EQ(Camera::main(), expected) << step.what << ", asked again";
    }
}

}  // namespace
