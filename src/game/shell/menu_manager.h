#pragma once
// The menu of activities: button "<anything>-<i>" opens the scene LevelNames[i].
#include <string>
#include <vector>

#include "engine/component.h"

namespace game {

class MenuManager : public engine::Component {
    MEADOW_COMPONENT(MenuManager)
public:
    std::vector<std::string> LevelNames;

    void start() override;
    /// Bound to every activity button, with the button as argument.
    void ButtonClick(engine::Obj Obj);
    /// The index carried in a button name ("Tile-3" gives 3), or -1 when it carries none.
    static int indexFromName(const std::string& name);
    static void describe(engine::Describe<MenuManager>& d);
};

}  // namespace game
