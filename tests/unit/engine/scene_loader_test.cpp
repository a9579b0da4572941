// Scene files: what loads, and errors that name the file, the line and the problem.
#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/components/ui.h"
#include "engine/scene_loader.h"
#include "framework/register_framework.h"
#include "game/register_game.h"
#include "test_support.h"

using namespace engine;

namespace {

// Loads scenes from YAML text and from the catalogue, and checks the objects built, the error
// messages and which scene is active afterwards. Holder offers the loader numbers, text, object
// and component references and arrays, along with a run-time state and a handler. SceneLoaderTest
// works on text without a catalogue, while CatalogueTest loads scenes and prefabs by name. A
// failed load has to leave the world as it was, so several tests check the world as well as the
// result.
class Holder : public Component {
    MEADOW_COMPONENT(Holder)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Obj target;
    Ref<Image> image;
    std::vector<Obj> list;
    std::vector<int> order;
    bool flag = false;
    void Hit() {}
    static void describe(Describe<Holder>& d) {
        d.field("count", &Holder::count).field("speed", &Holder::speed).field("label", &Holder::label);
        d.field("target", &Holder::target).field("image", &Holder::image).field("list", &Holder::list);
        d.field("order", &Holder::order).state("flag", &Holder::flag).handler("Hit", &Holder::Hit);
    }
};

class SceneLoaderTest : public testing_support::EngineTest {
protected:
    // Scene text refers to components by class name, so Holder has to be in the registry before a
    // scene that uses it is built.
    SceneLoaderTest() { ClassRegistry::add(Holder::staticClass()); }
    // Returns the loader's message, or an empty string if the text builds. Just SceneError is
    // caught, so an exception of another type fails the test.
    std::string error(const std::string& text) {
        try {
            auto roots = SceneLoader::build(text, "test.yaml");
            // The roots are built detached from any scene; handing them back keeps the object
            // count at zero for the caller's last check.
            for (Obj r : roots) w().discardDetached(r);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndBindings) {
    // Mixes the accepted forms: relative and absolute paths, "self" as an argument, and an event
    // with either one binding or a list of them.
    const char* text = R"(
objects:
  - name: Canvas
    scale: 0.01
    children:
      - name: Pic
        pos: [10, 20]
        size: [300, 100]
        active: false
        tag: Player
        components:
          - Image: { sprite: coin, color: "#FF000080" }
      - name: Ctl
        components:
          - Holder:
              count: 3
              speed: 1.5
              label: hello
              target: ../Pic
              image: /Canvas/Pic
              list: [/Canvas/Pic, /Canvas]
              order: [3, 2, 1, 0]
        on:
          click: { call: Holder.Hit, arg: self }
          buttonClick: [Holder.Hit, { call: Holder.Hit, target: /Canvas/Ctl, arg: 4 }]
)";
    ASSERT_TRUE(e->scenes().loadFromText(text, "test.yaml", "T")) << e->scenes().lastError();
    Obj pic = w().findByPath("/Canvas/Pic");
    Obj ctl = w().findByPath("/Canvas/Ctl");
    // Stops here if a path wasn't found, since the handles are dereferenced below.
    ASSERT_TRUE(pic && ctl);
    EXPECT_FALSE(pic->activeSelf());
    EXPECT_EQ(pic->tag().str(), "Player");
    // Local x 10 under the Canvas scale of 0.01 gives 0.1 in the world.
    EXPECT_NEAR(pic->position().x, 0.1f, 1e-6);
    auto* img = pic->getComponent<Image>();
    EXPECT_EQ(img->sprite.name(), "coin");
    // The last two digits of the colour are its alpha: hex 80 is 128, and 128 / 255 is about 0.5.
    EXPECT_NEAR(img->color.a, 128 / 255.0f, 1e-6);
    auto* h = ctl->getComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->label, "hello");
    EXPECT_EQ(h->target, pic);
    // The scene names an object, but the field holds a component: the loader picks the Image on
    // that object.
    EXPECT_EQ(h->image.get(), img);
    EXPECT_EQ(h->list, (std::vector<Obj>{pic, w().findByPath("/Canvas")}));
    EXPECT_EQ(h->order, (std::vector<int>{3, 2, 1, 0}));
    // One click binding and two for buttonClick, kept in file order: index 0 carries "self" and
    // index 2 carries 4.
    ASSERT_EQ(ctl->bindings().size(), 3u);
    EXPECT_EQ(ctl->bindings()[0].arg.asObj(), ctl);
    EXPECT_EQ(ctl->bindings()[2].arg.asInt(), 4);
    EXPECT_EQ(e->scenes().activeSceneName(), "T");
}

TEST_F(SceneLoaderTest, ErrorsNameTheFileTheLineAndTheProblem) {
    std::string deep = "objects:\n";
    std::string indent = "  ";
    for (int i = 0; i < 60; ++i) {
        // Each object adds two levels of indentation, one for its own keys and one for its
        // children, hence the four spaces per turn. Sixty turns go well past the limit of 48.
        deep += indent + "- name: N" + std::to_string(i) + "\n" + indent + "  children:\n";
        indent += "    ";
    }
    deep += indent + "- name: Leaf\n";
    // Aliases that repeat ten objects ten times over, five levels deep: 111,111 objects.
    std::string bomb = "objects:\n  - name: R\n    children:\n      - &a0 {name: N}\n";
    for (int level = 1; level <= 5; ++level) {
        bomb += "      - &a" + std::to_string(level) + " {name: N, children: [";
        for (int i = 0; i < 10; ++i) bomb += (i ? ", *a" : "*a") + std::to_string(level - 1);
        bomb += "]}\n";
    }
    // Each expected text has to appear somewhere in the message, not equal it. The unclosed
    // bracket is checked for the file name alone, and the deep file for its problem without a
    // line. The oversized file is 9 << 20 characters, 9 MiB against a limit of 8.
    const struct {
        std::string text, expect;
    } cases[] = {
        {bomb, "test.yaml:4: the file makes more than 50000 objects"},
        {"objects:\n  - name: A\n    name: B\n", "test.yaml:3: duplicate key 'name' (first on line 2)"},
        {"objects:\n" + std::string(9 << 20, '#'), "test.yaml:1: the file is larger than 8 MiB"},
        {"objects:\n  - name: A\n    components:\n      - Holder: { cuont: 1 }\n", "test.yaml:4: unknown field 'cuont' on Holder"},
        {"objects:\n  - name: A\n    components:\n      - Nope\n", "test.yaml:4: unknown component 'Nope'"},
        {"objects:\n  - name: A\n    components:\n      - Holder:\n          target: /Missing/Thing\n",
         "test.yaml:5: reference '/Missing/Thing' names no object"},
        {"objects:\n  - name: A\n    components:\n      - Holder: { count: many }\n", "test.yaml:4: expected an integer"},
        {"objects:\n  - name: A\n    components:\n      - Holder: { flag: true }\n", "test.yaml:4: 'flag' of Holder is run-time state"},
        {"objects:\n  - name: A\n    on:\n      click: Holder.Miss\n", "test.yaml:4: Holder has no handler 'Miss'"},
        {"objects:\n  - name: A\n    on:\n      click: Holder.Hit\n", "test.yaml:4: binding target '/A' has no Holder component"},
        {"objects:\n  - name: A\n    colour: red\n", "test.yaml:3: unknown object key 'colour'"},
        {"objects:\n  - name: [unclosed\n", "test.yaml:"},
        {deep, "nested deeper than 48 levels"},
        {"objects:\n  - name: A\n    components:\n      - Holder: { image: /A }\n", "test.yaml:4: '/A' has no Image component"},
    };
    for (const auto& c : cases) {
        // Text that builds when it should not gives an empty string, in which no expected message
        // is found, so that case fails too.
        const std::string got = error(c.text);
        EXPECT_NE(got.find(c.expect), std::string::npos) << "got: " << got << "\nwanted: " << c.expect;
    }
    EXPECT_EQ(w().objectCount(), 0u);  // nothing of a failed file stays
}

TEST_F(SceneLoaderTest, AMalformedSceneKeepsThePreviousOne) {
    ASSERT_TRUE(e->scenes().loadFromText("objects:\n  - name: Old\n", "a.yaml", "A"));
    EXPECT_FALSE(e->scenes().loadFromText("objects:\n  - name: New\n    pos: nope\n", "b.yaml", "B"));
    EXPECT_NE(e->scenes().lastError().find("b.yaml:3"), std::string::npos);
    EXPECT_TRUE(w().findByPath("/Old"));
    EXPECT_FALSE(w().findByPath("/New"));
    EXPECT_EQ(e->scenes().activeSceneName(), "A");
    // A good load after the failed one does replace the old scene.
    ASSERT_TRUE(e->scenes().loadFromText("objects:\n  - name: Next\n", "c.yaml", "C"));
    EXPECT_FALSE(w().findByPath("/Old"));
}

}  // namespace

namespace {

// Unlike EngineTest, this fixture also registers the framework and game components and switches
// the catalogue on, so that scenes can be loaded by name. The classes are registered before the
// engine is made.
class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        engine::log::init({}, true);
        registerEngineComponents();
        Zorvane::registerFrameworkComponents();
        game::registerGameComponents();
        auto c = testing_support::config();
        c.loadCatalogue = true;
        e = std::make_unique<Engine>(c);
    }
    std::unique_ptr<Engine> e;
};

TEST_F(CatalogueTest, UnknownNamesAreRefusedAndAsyncLoadsReportProgress) {
    // load() takes the name of a known scene; a path is refused in the same way as an unknown
    // name.
    EXPECT_FALSE(e->scenes().load("../../etc/passwd"));
    EXPECT_FALSE(e->scenes().load("NoSuchScene"));
    // An unknown name still gives a handle, one that has already failed, so callers can ask it
    // without a null check.
    EXPECT_TRUE(e->scenes().loadAsync("NoSuchScene")->failed());
    auto op = e->scenes().loadAsync("Startup");
    // Holds the load just before the switch: progress climbs to 0.9 and stays there until
    // activation is allowed.
    op->allowActivation = false;
    // Below any progress value, so the first comparison holds.
    float last = -1;
    for (int i = 0; i < 6; ++i) {
        e->runFrames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowActivation = true;
    // One frame is enough to finish once activation is allowed.
    e->runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(e->scenes().activeSceneName(), "Startup");
    EXPECT_EQ(e->scenes().activeSceneIndex(), e->scenes().indexOf("Startup"));
    EXPECT_EQ(e->scenes().names().front(), "Startup");
}

// A scene change ends the loads asked for before it: a timed switch on its way when another
// scene is chosen, or asked for in the same frame, is dropped (and its handle says so), while a
// switch asked for after the change still happens.
TEST_F(CatalogueTest, ASceneLoadDropsTheLoadsAskedForBeforeIt) {
    struct Case {
        const char* name;
        int asyncAt;  // frames after the direct load that the async one is asked for (-1: before it)
        const char* endsIn;
        bool asyncFailed;
    };
    // First case: Home is under way when Menu is chosen, so Home is dropped. Second: Home is asked
    // for while the Menu load is still pending, and is dropped as well. Third: a frame has passed
    // and Menu is in place, so Home goes ahead and is the scene at the end.
    for (const Case& c : {Case{"async, then direct", -1, "Menu", true}, Case{"both in one frame", 0, "Menu", true},
                          Case{"direct, then async a frame later", 1, "Home", false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one engine, so each begins by loading the same scene at once.
        ASSERT_TRUE(e->scenes().loadNow("Startup"));
        std::shared_ptr<AsyncLoad> op;
        if (c.asyncAt < 0) {
            op = e->scenes().loadAsync("Home");
            e->runFrames(1);  // on its way
            ASSERT_TRUE(e->scenes().load("Menu"));
        } else {
            ASSERT_TRUE(e->scenes().load("Menu"));
            // Runs no frame at all when asyncAt is 0, which puts both requests in the same frame.
            e->runFrames(c.asyncAt);
            op = e->scenes().loadAsync("Home");
        }
        e->runFrames(6);
        EXPECT_EQ(e->scenes().activeSceneName(), c.endsIn);
        // A dropped load counts as done too; failed() is what tells it from a completed one.
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(op->failed(), c.asyncFailed);
        EXPECT_FALSE(e->scenes().hasPending());
    }
}

}  // namespace

namespace {

TEST_F(CatalogueTest, PrefabsBuildAtRunTimeWithReferencesIntoTheWorld) {
    ASSERT_TRUE(e->scenes().loadFromText("objects:\n  - name: Canvas\n    scale: 0.01\n", "s.yaml", "S"));
    // The object comes back detached from any scene, so the test has to give it back at the end.
    Obj button = SceneLoader::buildPrefab("BackButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->name(), "BackButton");
    EXPECT_TRUE(button->getComponent<Image>());
    // A missing prefab throws, whereas load() answers false for a missing scene.
    EXPECT_THROW(SceneLoader::buildPrefab("NoSuchPrefab"), SceneError);
    e->world().discardDetached(button);
}

}  // namespace

namespace {

// A prefab that sets an array of references and a reference, placed by a scene that sets both
// again: the scene's values hold, and nothing is written through the storage they replaced.
TEST_F(SceneLoaderTest, AnInstanceSetsTheReferenceFieldsOfItsPrefabOverAgain) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "loader_prefabs";
    std::filesystem::create_directories(root / "prefabs");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the loader reads it.
    std::ofstream(root / "prefabs" / "Lister.yaml") << "object:\n  name: Lister\n"
                                                       "  children: [{name: A}, {name: B}]\n"
                                                       "  components:\n    - Holder: { list: [A, B, A], target: A }\n";
    Assets::setRoot(root.string());
    const bool loaded = e->scenes().loadFromText(
        "objects:\n  - prefab: Lister\n    components:\n      - Holder: { list: [B], target: B }\n"
        "  - prefab: Lister\n    name: Longer\n    components:\n      - Holder: { list: [B, B, B, B, B, B, B, B] }\n",
        "test.yaml", "T");
    // Put back before the assertion below, which would otherwise leave the test early with the
    // root still set to the temporary folder.
    Assets::setRoot(MEADOW_ASSETS_DIR);
    ASSERT_TRUE(loaded) << e->scenes().lastError();
    Obj b = w().findByPath("/Lister/B");
    auto* h = w().findByPath("/Lister")->getComponent<Holder>();
    // The scene's list replaces the prefab's A, B, A and isn't added to it. "B" is looked up from
    // the instance, so it means that instance's own child.
    EXPECT_EQ(h->list, std::vector<Obj>{b});
    EXPECT_EQ(h->target, b);
    Obj longerB = w().findByPath("/Longer/B");
    auto* longer = w().findByPath("/Longer")->getComponent<Holder>();
    // Eight entries against the prefab's three, so the array has to grow when it is set again.
    EXPECT_EQ(longer->list, std::vector<Obj>(8, longerB));
    // The scene sets no target for this instance, so the prefab's A holds, resolved to this
    // instance's child.
    EXPECT_EQ(longer->target, w().findByPath("/Longer/A"));
}

}  // namespace
