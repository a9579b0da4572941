#pragma once
// The home screen: the play button opens the menu.
#include "engine/component.h"

namespace game {

class HomeManager : public engine::Component {
    MEADOW_COMPONENT(HomeManager)
public:
    /// The play button: click, then load "Menu".
    void ButtonClick();
    /// Other home buttons: the click only.
    void OnClick();
    static void describe(engine::Describe<HomeManager>& d);
};

}  // namespace game
