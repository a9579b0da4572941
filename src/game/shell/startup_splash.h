#pragma once
// The start-up scene's switch: after a short wait it loads the home screen.
#include <string>

#include "engine/component.h"

namespace game {

class StartupSplash : public engine::Component {
    MEADOW_COMPONENT(StartupSplash)
public:
    float WaitTime = 1.0f;          ///< seconds
    std::string LevelToLoad = "Home";

    void start() override;
    void SwitchNow();
    static void describe(engine::Describe<StartupSplash>& d);
};

}  // namespace game
