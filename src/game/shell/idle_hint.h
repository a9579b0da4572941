#pragma once
// The idle hint: when the child has not touched the screen for a while, the hint hand shows the
// next action of the step on screen (slide from the object to drag to its target, or a poke on
// the object to tap), calmly and again after a pause, until the child touches the screen.
//
// A scene carries one IdleHint (prefab "IdleHint", placed last under the Canvas so the hand
// draws on top). What to show is scene data: HintStep components on any active objects (children
// of the IdleHint, the steps themselves, or an animal template, whose clones bring their own).
// Of the steps that apply now, the first in hierarchy order is shown. Controllers draw no idle
// hints of their own.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace game {

class ExitPanel;

/// One entry of the idle hint: what to point at while a step is on screen. Counts while its
/// object is active.
class HintStep : public engine::Component {
    MEADOW_COMPONENT(HintStep)
public:
    engine::Obj When;                 ///< applies while this object is shown (none: always)
    engine::Sprite Shows;             ///< ... and, when set, while When's picture is this one
    std::vector<engine::Obj> Unless;  ///< ... and none of these is shown
    std::vector<engine::Obj> From;    ///< the object to drag or tap: the first one shown
    std::vector<engine::Obj> To;      ///< where to drag it: the first one shown, else the first; empty = a tap
    /// When set, From are searched (with their descendants) for the first shown object whose
    /// picture is Match's picture (the product an order bubble shows, ...).
    engine::Obj Match;
    engine::Obj ScrollLeft;   ///< tapped instead when the From found is off the screen's left edge
    engine::Obj ScrollRight;  ///< ... or off its right edge
    float IdleSeconds = -1;   ///< seconds without a touch before this step's hint (below 0: the IdleHint's)

    /// True when the step applies now and has something to point at.
    bool applies() const;
    /// The object the hand starts at now: the From found, or the scroll button that brings it.
    engine::Obj from() const;
    /// Where the hand slides to now; null for a tap.
    engine::Obj to() const;

    void onEnable() override;
    void onDisable() override;
    /// The steps whose objects are active now (dead handles skipped).
    static const std::vector<engine::Ref<HintStep>>& live();
    static void describe(engine::Describe<HintStep>& d);

private:
    engine::Obj found() const;
    engine::Obj scrollFor(engine::Obj target) const;
};

class IdleHint : public engine::Behaviour {
    MEADOW_COMPONENT(IdleHint)
public:
    engine::Obj Hand;                     ///< the hint hand; its position is the fingertip
    std::vector<engine::Obj> QuietWhile;  ///< no idle hint while one of these is active (a controller's own hint)
    std::vector<engine::Obj> Replaces;    ///< hidden when the idle hint shows (a fixed hint that may point elsewhere)
    float IdleSeconds = 6;                ///< seconds without a touch before the hint shows
    float ShowSeconds = 3.6f;             ///< how long it shows each time
    float PauseSeconds = 6;               ///< pause before it shows again
    float SlideSeconds = 1.2f;            ///< one slide from the object to its target

    float Idle = 0;         ///< seconds since the last touch or the last change of step (run-time)
    bool Showing = false;   ///< the hand shows the hint now (run-time)
    engine::Obj ShownFrom;  ///< what the hint points from while showing (run-time)
    engine::Obj ShownTo;    ///< ... and to; null for a tap (run-time)

    void start() override;
    void update() override;
    void onDisable() override;
    /// The step that applies now (the first in hierarchy order), or nullptr.
    HintStep* current() const;
    static void describe(engine::Describe<IdleHint>& d);

private:
    bool quiet();
    void show(engine::Obj from, engine::Obj to);
    void hide();
    engine::Obj lastFrom_, lastTo_;
    engine::Ref<ExitPanel> exitPanel_;  // the run's exit panel, found once
};

}  // namespace game
