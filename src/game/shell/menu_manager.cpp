/*
 * Opens an activity scene from the name of the button pressed: ButtonClick takes the index out of
 * the name, checks it against LevelNames and loads that entry. Starting the menu also shows the
 * wallet.
 */
#include "game/shell/menu_manager.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/shell/audio_control.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;

void MenuManager::describe(Describe<MenuManager>& d) {
    d.field("LevelNames", &MenuManager::LevelNames).handler("ButtonClick", &MenuManager::ButtonClick);
}

void MenuManager::start() { TopPanel::showWallet(); }

int MenuManager::indexFromName(const std::string& name) {
    const size_t dash = name.find('-');
    if (dash == std::string::npos) return -1;
    const size_t end = name.find('-', dash + 1);
    // Only the text between the first and second dash counts, so "Tile-3-b" gives "3".
    const std::string field = name.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
    int i = -1;
    auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), i);
    // The whole field must be a number: "Tile-3a" and "Tile-" both give -1.
    if (ec != std::errc() || p != field.data() + field.size()) return -1;
    return i;
}

void MenuManager::ButtonClick(Obj Obj) {
    AudioControl::click();
    const std::string name = Obj ? Obj->name() : std::string();
    const int i = indexFromName(name);
    if (i < 0 || static_cast<size_t>(i) >= LevelNames.size()) {
        // A scene mistake: the button carries no usable index. Stay in the menu.
        log::warn("menu button '{}' names no entry of LevelNames", name);
        return;
    }
    scenes().load(LevelNames[static_cast<size_t>(i)]);
}

}  // namespace game
