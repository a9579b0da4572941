#pragma once
// The exit panel raised by the back key. The first one of the run is kept across scene loads and
// serves every later scene; copies that later scenes bring remove themselves.
#include "engine/component.h"

namespace game {

class ExitPanel : public engine::Behaviour {
    MEADOW_COMPONENT(ExitPanel)
public:
    engine::Obj Panel;       ///< with the animator states "movein" and "moveout"
    engine::Obj BlockPanel;  ///< full-screen blocker behind the panel
    bool isPanelIn = false;

    void awake() override;
    void update() override;
    void PanelIn();
    void ClosePanel();
    void ExitApplication();
    static void describe(engine::Describe<ExitPanel>& d);
};

}  // namespace game
