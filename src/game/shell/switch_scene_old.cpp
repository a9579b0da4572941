/*
 * All three methods hand the scene name straight to the scene loader, so the handlers whose names
 * mention a loading screen or an ad behave exactly like LoadLevel and show neither of them here.
 */
#include "game/shell/switch_scene_old.h"

#include "engine/engine.h"

namespace game {

void SwitchSceneOld::describe(engine::Describe<SwitchSceneOld>& d) {
    d.handler("LoadLevel", &SwitchSceneOld::LoadLevel)
        .handler("LoadLevelWithLoadingScreen", &SwitchSceneOld::LoadLevelWithLoadingScreen)
        .handler("LoadLevelWithLoadingScreenAndAd", &SwitchSceneOld::LoadLevelWithLoadingScreenAndAd);
}

void SwitchSceneOld::LoadLevel(std::string levelName) { engine::scenes().load(levelName); }
void SwitchSceneOld::LoadLevelWithLoadingScreen(std::string levelName) { engine::scenes().load(levelName); }
void SwitchSceneOld::LoadLevelWithLoadingScreenAndAd(std::string levelName) { engine::scenes().load(levelName); }

}  // namespace game
