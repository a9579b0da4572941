#pragma once
// Scene components that change scenes through the composition root's loading-screen handler:
// SwitchScene for scene buttons, AutomaticSceneSwitch to move on a fixed time after a scene starts.
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace Zorvane::LoadingScreen::Api {
class ILoadingScreenHandler;
}

namespace Zorvane::HouseAds::Api {

class SwitchScene : public engine::Component {
    MEADOW_COMPONENT(SwitchScene)
  public:
    /// A plain change.
    void LoadLevel(std::string levelName);
    /// A change covered by the loading screen.
    void LoadLevelWithLoadingScreen(std::string levelName);
    /// A covered change with an interstitial before the new scene is uncovered.
    void LoadLevelWithLoadingScreenAndAd(std::string levelName);
    /// Takes the root's handler the first time one is needed.
    void Check();
    static void describe(engine::Describe<SwitchScene>& d);

  private:
    LoadingScreen::Api::ILoadingScreenHandler* _loadingScreenHandler = nullptr;
};

class AutomaticSceneSwitch : public engine::Component {
    MEADOW_COMPONENT(AutomaticSceneSwitch)
  public:
    float _waitTime = 1.0f;  ///< game seconds after the scene starts
    std::string _levelToLoad = "Home";
    /// The switch to use; empty: the SwitchScene on this object, if there is one.
    engine::Ref<SwitchScene> _switchScene;

    void start() override;
    static void describe(engine::Describe<AutomaticSceneSwitch>& d);

  private:
    engine::Routine Switch();
};

}  // namespace Zorvane::HouseAds::Api
