// Singleton<T>: found or created on demand, copies destroyed, Ini once per instance.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../engine/test_support.h"
#include "framework/common/singleton.h"

namespace {

// Follows the ways Singleton<T> arrives at its one instance: the stored pointer, a component
// already in the scene, a prefab template, or a newly made object. The test component counts its
// Ini() calls, so each path can show that start-up ran exactly once. Extra copies are only marked
// at first and disappear when a frame runs, which is why the tests run one before checking.
class Jukebox : public Zorvane::Common::Singleton<Jukebox> {
    MEADOW_COMPONENT(Jukebox)
  public:
    int inis = 0;
    void Ini() override { ++inis; }
    static void describe(engine::Describe<Jukebox>& d) { d.base<Zorvane::Common::Singleton<Jukebox>>(); }
};

class SingletonTest : public testing_support::EngineTest {
  protected:
    // The stored instance is static and outlives each test's engine, so it is emptied before a
    // test begins.
    SingletonTest() { Jukebox::instance = {}; }
    engine::Obj withJukebox(const char* name) {
        engine::Obj o = w().create(name);
        o->addComponent<Jukebox>();
        return o;
    }
};

TEST_F(SingletonTest, InstanceCreatesAnObjectNamedAfterTheClassOnceAndKeepsIt) {
    Jukebox* j = Jukebox::Instance();
    ASSERT_TRUE(j);
    EXPECT_EQ(j->go().name(), "Jukebox");
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_EQ(j->inis, 1);
    EXPECT_TRUE(j->go().keptAcrossLoads());
    // A destroyed instance counts as empty: the next call makes a new one.
    w().destroy(j->gameObject());
    e->runFrames(1);
    // UnSafeInstance reads the stored instance without creating one; Instance() here would hide
    // the empty state.
    EXPECT_EQ(Jukebox::UnSafeInstance(), nullptr);
    Jukebox* again = Jukebox::Instance();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->inis, 1);
}

TEST_F(SingletonTest, TheFirstInstanceWinsAndLaterCopiesDestroyThemselves) {
    engine::Obj first = withJukebox("First");
    engine::Obj second = withJukebox("Second");
    // Adding the component was enough to claim the place, since nothing has called Instance() yet.
    EXPECT_EQ(Jukebox::UnSafeInstance(), first->getComponent<Jukebox>());
    EXPECT_TRUE(second->getComponent<Jukebox>()->WillBeDestroyed());
    e->runFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Jukebox::Instance()->inis, 1);
}

TEST_F(SingletonTest, InstanceKeepsTheFirstOfTheComponentsAlreadyInTheScene) {
    // Two live copies, as when the stored instance was forgotten between their creations.
    engine::Obj a = withJukebox("A");
    // Without this, B would see A as the instance and mark itself for destruction on creation.
    Jukebox::instance = {};
    engine::Obj b = withJukebox("B");
    Jukebox::instance = {};
    Jukebox* j = Jukebox::Instance();
    EXPECT_EQ(j, a->getComponent<Jukebox>());
    e->runFrames(1);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    // A became the instance twice, on creation and again through the search, yet was initialised
    // once.
    EXPECT_EQ(j->inis, 1);
}

}  // namespace

namespace {

// With a template "Singleton/Jukebox" among the prefabs, the instance is built from it.
TEST(SingletonTemplate, InstanceBuildsTheTemplateWhenThereIsOne) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("meadow-singleton-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs" / "Singleton");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "prefabs" / "Singleton" / "Jukebox.yaml")
        << "object:\n  name: Stereo\n  children:\n    - name: Deck\n      components: [Jukebox: {}]\n";
    engine::log::init({}, true);
    engine::registerEngineComponents();
    // The template names Jukebox, so the class must be registered before the prefab is built.
    engine::ClassRegistry::add(Jukebox::staticClass());
    engine::EngineConfig c = testing_support::config();
    c.assetsRoot = root.string();
    {
        // The inner scope ends the engine before its asset folder is deleted.
        engine::Engine e(c);
        Jukebox::instance = {};
        Jukebox* j = Jukebox::Instance();
        ASSERT_TRUE(j);
        // The component sits on a child of the template, so the instance's object is Deck and not
        // the root, Stereo.
        EXPECT_EQ(j->go().name(), "Deck");
        EXPECT_EQ(j->go().parent()->name(), "Stereo");
        EXPECT_TRUE(j->go().activeInHierarchy());
        EXPECT_EQ(j->inis, 1);
    }
    fs::remove_all(root);
}

}  // namespace
