#pragma once
// The loading screen's progress bar: a horizontally filled picture that follows the loading
// screen's progress, and a runner (a small picture) that rides on the end of the fill. While the
// screen covers and nothing has loaded yet, the bar creeps forward, so that a waiting child
// always sees it move.
#include "engine/component.h"
#include "engine/components/ui.h"
#include "framework/loading/loading_screen.h"

namespace Zorvane::LoadingScreen::Impl {

class LoadingBar : public engine::Behaviour {
    MEADOW_COMPONENT(LoadingBar)
  public:
    engine::Ref<LoadingScreen> _loadingScreen;  ///< empty: the loading screen of the run
    engine::Ref<engine::Image> _fill;           ///< a picture with fillMethod Horizontal
    engine::Obj _runner;                        ///< rides on the end of the fill; optional
    float _width = 800;                         ///< reference pixels of the full fill
    float _shown = 0;                           ///< 0..1, what the bar shows now

    void onEnable() override;
    void update() override;
    static void describe(engine::Describe<LoadingBar>& d);

  private:
    void show();
    float _covered = 0;  // seconds since the bar appeared
};

}  // namespace Zorvane::LoadingScreen::Impl
