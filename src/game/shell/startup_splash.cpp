/*
 * Schedules SwitchNow by its handler name, WaitTime seconds after start, and SwitchNow then loads
 * the scene named in LevelToLoad.
 */
#include "game/shell/startup_splash.h"

#include "engine/engine.h"

namespace game {

void StartupSplash::describe(engine::Describe<StartupSplash>& d) {
    d.field("WaitTime", &StartupSplash::WaitTime)
        .field("LevelToLoad", &StartupSplash::LevelToLoad)
        .handler("SwitchNow", &StartupSplash::SwitchNow);
}

void StartupSplash::start() { invoke("SwitchNow", WaitTime); }

void StartupSplash::SwitchNow() { engine::scenes().load(LevelToLoad); }

}  // namespace game
