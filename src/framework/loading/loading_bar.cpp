/*
 * Each update eases one shown fraction toward the larger of the reported progress and a timed
 * creep, then draws it as the fill amount and the runner's position. Enabling the bar restarts
 * both from zero.
 */
#include "framework/loading/loading_bar.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace Zorvane::LoadingScreen::Impl {

void LoadingBar::describe(engine::Describe<LoadingBar>& d) {
    d.field("_loadingScreen", &LoadingBar::_loadingScreen)
        .field("_fill", &LoadingBar::_fill)
        .field("_runner", &LoadingBar::_runner)
        .field("_width", &LoadingBar::_width)
        .state("_shown", &LoadingBar::_shown);
}

void LoadingBar::onEnable() {
    _shown = 0;
    _covered = 0;
    show();
}

void LoadingBar::update() {
    const LoadingScreen* screen = _loadingScreen ? _loadingScreen.get() : LoadingScreen::Instance();
    if (!screen) return;
    const float dt = engine::time().unscaledDeltaTime;
    _covered += dt;
    // A real load reports 0..1 and 100 at its end; a fake one 0..100.
    const float p = screen->Progress();
    const float progress = std::clamp(p > 1.0f ? p / 100.0f : p, 0.0f, 1.0f);
    // Grows for one second and then holds at 0.45; real progress must carry the bar further.
    const float creep = std::min(0.45f, _covered * 0.45f);
    const float target = std::max(progress, creep);
    // Closes part of the gap, 0.4 of it at dt 0.05; the cap prevents overshoot in frames longer
    // than 0.125 s.
    _shown += (target - _shown) * std::min(1.0f, dt * 8.0f);
    show();
}

void LoadingBar::show() {
    if (engine::Image* fill = _fill.get()) fill->fillAmount = _shown;
    if (engine::GameObject* runner = _runner.get()) {
        engine::Vec3 p = runner->localPosition();
        // Measured from the centre: width 800 and _shown 0.25 give -200.
        p.x = -_width * 0.5f + _width * _shown;
        runner->setLocalPosition(p);
    }
}

}  // namespace Zorvane::LoadingScreen::Impl
