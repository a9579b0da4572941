/*
 * Translates the scene loader interface into calls on the engine's scene management, turning
 * LoadMode into the engine's additive flag. It keeps no state of its own, so each query reads the
 * engine's current value.
 */
#include "framework/loading/scene_loader.h"

#include "engine/engine.h"

namespace Zorvane::LoadingScreen::Impl {
using Api::LoadMode;

std::string SceneLoader::LoadedLevelName() {
    return engine::scenes().activeSceneName();
}
int SceneLoader::LoadedLevelIndex() {
    return engine::scenes().activeSceneIndex();
}
int SceneLoader::LevelCount() {
    return engine::scenes().loadedSceneCount();
}

void SceneLoader::LoadScene(const std::string& name, LoadMode loadMode) {
    // Both modes are tested explicitly, so a value outside them reaches no engine call.
    if (loadMode == LoadMode::Additive)
        engine::scenes().load(name, true);
    else if (loadMode == LoadMode::Single)
        engine::scenes().load(name, false);
}

void SceneLoader::LoadScene(int index, LoadMode loadMode) {
    if (loadMode == LoadMode::Additive)
        engine::scenes().load(index, true);
    else if (loadMode == LoadMode::Single)
        engine::scenes().load(index, false);
}

// The comparison gives false for Single, which replaces the scene, and true for Additive. The
// caller polls the returned handle to learn when the load is done.
std::shared_ptr<engine::AsyncLoad> SceneLoader::LoadSceneAsync(const std::string& name, LoadMode loadMode) {
    return engine::scenes().loadAsync(name, loadMode != LoadMode::Single);
}

std::shared_ptr<engine::AsyncLoad> SceneLoader::LoadSceneAsync(int index, LoadMode loadMode) {
    return engine::scenes().loadAsync(index, loadMode != LoadMode::Single);
}

}  // namespace Zorvane::LoadingScreen::Impl
