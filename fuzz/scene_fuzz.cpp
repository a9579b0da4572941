// libFuzzer target: any bytes as a scene file, parsed and built as the game loads scenes (with
// the shipped prefabs it may place), then freed. A malformed file must end in a SceneError, never
// in a crash, a sanitizer report, a hang or memory without bound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/register.h"
#include "engine/scene_loader.h"
#include "game/register_game.h"

namespace {

engine::Engine& engineOnce() {
    static std::unique_ptr<engine::Engine> e = [] {
        engine::log::init({}, true);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine::EngineConfig cfg;
        cfg.assetsRoot = MEADOW_ASSETS_DIR;
        cfg.loadCatalogue = false;
        return std::make_unique<engine::Engine>(cfg);
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& e = engineOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (engine::Obj root : engine::SceneLoader::build(text, "fuzz.yaml")) e.world().discardDetached(root);
    } catch (const engine::SceneError&) {
    }
    engine::log::takeRecent();
    return 0;
}
