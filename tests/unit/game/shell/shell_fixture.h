/*
 * Gives each test its own engine with the component classes registered, and short helpers for
 * loading scenes and looking things up by path. The constructor registers the classes and clears
 * the singletons before it creates the engine, and a test then loads a scene before it uses the
 * lookups. Paths go through at, on which comp and spriteAt build.
 */
#pragma once
// A fresh engine with the game's classes and the real scene catalogue, for the shell's tests.
#include <string>

#include "../../engine/test_support.h"
#include "engine/components/audio_source.h"
#include "engine/components/ui.h"
#include "engine/scene_loader.h"
#include "engine/store/progress_store.h"
#include "framework/register_framework.h"
#include "game/register_game.h"
#include "game/shell/audio_control.h"
#include "game/shell/top_panel.h"

namespace shell_test {

inline engine::EngineConfig catalogueConfig() {
    engine::EngineConfig c = testing_support::config();
    c.loadCatalogue = true;
    return c;
}

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        engine::log::init({}, true);
        engine::registerEngineComponents();
        Zorvane::registerFrameworkComponents();
        game::registerGameComponents();
        // The singletons outlive the engine of the previous test; never let one leak in.
        game::AudioControl::instance = {};
        game::TopPanel::instance = {};
        e = std::make_unique<engine::Engine>(catalogueConfig());
    }

    engine::World& w() { return e->world(); }

    // ASSERT_TRUE returns only from this helper, so the calling test goes on after a failed load.
    void loadText(const std::string& text, const std::string& sceneName = "T") {
        ASSERT_TRUE(e->scenes().loadFromText(text, sceneName + ".yaml", sceneName)) << e->scenes().lastError();
    }
    void loadScene(const std::string& name) { ASSERT_TRUE(e->scenes().loadNow(name)) << e->scenes().lastError(); }

    // A missing object is recorded as a failure and an empty handle is returned; comp throws
    // instead, since it has no reference to give back.
    engine::Obj at(const std::string& path) {
        engine::Obj o = w().findByPath(path);
        EXPECT_TRUE(o) << "no object at " << path;
        return o;
    }
    template <typename T>
    T& comp(const std::string& path) {
        engine::Obj o = at(path);
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no " + std::string(T::staticClass().name) + " at " + path);
        return *c;
    }
    std::string spriteAt(const std::string& path) { return comp<engine::Image>(path).sprite.name(); }

    std::unique_ptr<engine::Engine> e;
};

}  // namespace shell_test
