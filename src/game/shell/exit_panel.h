#pragma once
// The exit panel raised by the back key. The first one of the run is kept across scene loads and
// serves every later scene; copies that later scenes bring remove themselves.
#include "engine/component.h"

namespace game {

// Leaving takes a deliberate action: the leave button quits only once it has been held for
// HoldSeconds, while a ring around it fills; a tap only shows the ring.
class ExitPanel : public engine::Behaviour {
    MEADOW_COMPONENT(ExitPanel)
public:
    engine::Obj Panel;       ///< with the animator states "movein" and "moveout"
    engine::Obj BlockPanel;  ///< full-screen blocker behind the panel
    engine::Obj LeaveRing;   ///< ring around the leave button; child 1 holds the segments that light up
    float HoldSeconds = 1.5f;  ///< how long the leave button must be held to quit (real seconds)
    bool isPanelIn = false;
    float LeaveHeld = -1;    ///< seconds the leave button has been held; below 0 while it is not

    void awake() override;
    void update() override;
    void PanelIn();
    void ClosePanel();
    void ExitApplication();
    /// Leave button pressed: the ring shows and starts to fill.
    void LeaveDown();
    /// Leave button let go before the ring was full: nothing happens, the ring goes.
    void LeaveUp();
    static void describe(engine::Describe<ExitPanel>& d);

private:
    void showRing(float fraction);
    float ringLinger_ = 0;  // seconds the ring stays after a release
};

}  // namespace game
