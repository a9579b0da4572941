/*
 * Lets scene objects request scene changes by name through the game's loading-screen handler.
 * SwitchScene fetches that handler on first use and forwards to it, while AutomaticSceneSwitch
 * waits and then calls LoadLevel on a SwitchScene, so its change is uncovered.
 */
#include "framework/loading/switch_scene.h"

#include "engine/game_object.h"
#include "framework/common/kelbrix_game_manager.h"
#include "framework/loading/i_loading_screen.h"

namespace Zorvane::HouseAds::Api {

void SwitchScene::describe(engine::Describe<SwitchScene>& d) {
    d.handler("LoadLevel", &SwitchScene::LoadLevel)
        .handler("LoadLevelWithLoadingScreen", &SwitchScene::LoadLevelWithLoadingScreen)
        .handler("LoadLevelWithLoadingScreenAndAd", &SwitchScene::LoadLevelWithLoadingScreenAndAd)
        .handler("Check", &SwitchScene::Check);
}

// Once a handler is found it is kept and not looked up again. The pointer does not own it, so the
// handler must outlive this component.
void SwitchScene::Check() {
    if (!_loadingScreenHandler) _loadingScreenHandler = KelbrixGameManager::LoadingScreenHandler();
}

void SwitchScene::LoadLevel(std::string levelName) {
    // Check has to come first, since it is what fills the handler pointer.
    Check();
    _loadingScreenHandler->LoadSceneWithoutLoadingScreen(levelName);
}

void SwitchScene::LoadLevelWithLoadingScreen(std::string levelName) {
    Check();
    _loadingScreenHandler->LoadSceneAndShowLoadingScreen(levelName, false);
}

void SwitchScene::LoadLevelWithLoadingScreenAndAd(std::string levelName) {
    Check();
    _loadingScreenHandler->LoadSceneAndShowLoadingScreen(levelName, true);
}

void AutomaticSceneSwitch::describe(engine::Describe<AutomaticSceneSwitch>& d) {
    d.field("_waitTime", &AutomaticSceneSwitch::_waitTime)
        .field("_levelToLoad", &AutomaticSceneSwitch::_levelToLoad)
        .field("_switchScene", &AutomaticSceneSwitch::_switchScene);
}

void AutomaticSceneSwitch::start() {
    startRoutine(Switch());
}

// The lookup happens after the wait, so a SwitchScene added to the object meanwhile is still
// found. With none assigned or found, the routine ends without a change.
engine::Routine AutomaticSceneSwitch::Switch() {
    co_await engine::seconds(_waitTime);
    if (!_switchScene) _switchScene = go().getComponent<SwitchScene>();
    if (SwitchScene* s = _switchScene.get()) s->LoadLevel(_levelToLoad);
}

}  // namespace Zorvane::HouseAds::Api
