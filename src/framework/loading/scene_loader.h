#pragma once
// The scene loader over the engine's scene management, and the null one.
#include "framework/loading/i_scene_loader.h"

namespace Zorvane::LoadingScreen::Impl {

/// Each operation calls the engine's scene management once. LoadScene with a mode other than
/// Single or Additive does nothing; LoadSceneAsync loads additively for any mode but Single.
class SceneLoader : public Api::ISceneLoader {
  public:
    std::string LoadedLevelName() override;
    int LoadedLevelIndex() override;
    int LevelCount() override;
    void LoadScene(const std::string& name, Api::LoadMode loadMode) override;
    void LoadScene(int index, Api::LoadMode loadMode) override;
    std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(const std::string& name,
                                                      Api::LoadMode loadMode) override;
    std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(int index, Api::LoadMode loadMode) override;
};

}  // namespace Zorvane::LoadingScreen::Impl

namespace Zorvane::LoadingScreen::Api {

/// Loads nothing. Its load handles report done, so that nothing waits on them.
class NullSceneLoader : public ISceneLoader {
  public:
    std::string LoadedLevelName() override { return "NullSceneLoader"; }
    int LoadedLevelIndex() override { return 0; }
    int LevelCount() override { return 0; }
    void LoadScene(const std::string&, LoadMode) override {}
    void LoadScene(int, LoadMode) override {}
    std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(const std::string&, LoadMode) override {
        return engine::AsyncLoad::finished();
    }
    std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(int, LoadMode) override {
        return engine::AsyncLoad::finished();
    }
};

}  // namespace Zorvane::LoadingScreen::Api
