/*
 * Plays the click sound for the home buttons through two named handlers, of which ButtonClick also
 * loads the scene "Menu".
 */
#include "game/shell/home_manager.h"

#include "engine/engine.h"
#include "game/shell/audio_control.h"

namespace game {

void HomeManager::describe(engine::Describe<HomeManager>& d) {
    d.handler("ButtonClick", &HomeManager::ButtonClick).handler("OnClick", &HomeManager::OnClick);
}

void HomeManager::ButtonClick() {
    AudioControl::click();
    engine::scenes().load("Menu");
}

void HomeManager::OnClick() { AudioControl::click(); }

}  // namespace game
