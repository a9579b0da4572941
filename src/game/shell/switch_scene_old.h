#pragma once
// The scene switcher kept for old scenes: every variant loads the named scene at once.
#include <string>

#include "engine/component.h"

namespace game {

class SwitchSceneOld : public engine::Component {
    MEADOW_COMPONENT(SwitchSceneOld)
public:
    void LoadLevel(std::string levelName);
    void LoadLevelWithLoadingScreen(std::string levelName);
    void LoadLevelWithLoadingScreenAndAd(std::string levelName);
    static void describe(engine::Describe<SwitchSceneOld>& d);
};

}  // namespace game
