#pragma once
// The framework's thin layer over the engine's scene management.
#include <memory>
#include <string>

#include "engine/scene_manager.h"

namespace Zorvane::LoadingScreen::Api {

/// Single (0): the new scene replaces all loaded scenes. Additive (1): it is added to them.
enum class LoadMode : int { Single = 0, Additive = 1 };

class ISceneLoader {
  public:
    virtual ~ISceneLoader() = default;
    virtual std::string LoadedLevelName() = 0;
    virtual int LoadedLevelIndex() = 0;
    virtual int LevelCount() = 0;
    virtual void LoadScene(const std::string& name, LoadMode loadMode) = 0;
    virtual void LoadScene(int index, LoadMode loadMode) = 0;
    /// The engine's handle of an asynchronous load: done or not, progress 0..1.
    virtual std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(const std::string& name, LoadMode loadMode) = 0;
    virtual std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(int index, LoadMode loadMode) = 0;
};

}  // namespace Zorvane::LoadingScreen::Api
