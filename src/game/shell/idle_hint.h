#pragma once
// The idle hint: when the child has not touched the screen for a while, the hint hand shows the
// next action of the step on screen (slide from the object to drag to its target, or press on
// the object to tap), calmly and again after a pause, until the child touches the screen.
//
// A scene carries one IdleHint (prefab "IdleHint", placed last under the Canvas so the hand
// draws on top). What to show comes from its children, one HintStep each, in priority order:
// the first step that applies now is shown. Controllers draw no idle hints of their own.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace game {

/// One entry of the idle hint: what to point at while a step is on screen.
class HintStep : public engine::Component {
    MEADOW_COMPONENT(HintStep)
public:
    engine::Obj When;                ///< applies while this object is active in the hierarchy
    std::vector<engine::Obj> Unless; ///< ... and none of these is
    std::vector<engine::Obj> From;   ///< the object to drag or tap: the first active one
    std::vector<engine::Obj> To;     ///< where to drag it: the first active one; empty = a tap

    /// True when the step applies now and has an active From.
    bool applies() const;
    /// The first active From (null when none).
    engine::Obj from() const;
    /// The first active To (null for a tap, or when none is active).
    engine::Obj to() const;
    static void describe(engine::Describe<HintStep>& d);
};

class IdleHint : public engine::Behaviour {
    MEADOW_COMPONENT(IdleHint)
public:
    engine::Obj Hand;                   ///< the hint hand; its position is the fingertip
    std::vector<engine::Obj> QuietWhile;  ///< no idle hint while one of these is active (a controller's own hint)
    float IdleSeconds = 6;              ///< seconds without a touch before the hint shows
    float ShowSeconds = 3.6f;           ///< how long it shows each time
    float PauseSeconds = 6;             ///< pause before it shows again
    float SlideSeconds = 1.2f;          ///< one slide from the object to its target

    float Idle = 0;      ///< seconds since the last touch or the last change of step (run-time)
    bool Showing = false;  ///< the hand shows the hint now (run-time)
    engine::Obj ShownFrom;  ///< what the hint points from while showing (run-time)
    engine::Obj ShownTo;    ///< ... and to; null for a tap (run-time)

    void start() override;
    void update() override;
    void onDisable() override;
    /// The step that applies now (the first child HintStep that applies), or nullptr.
    HintStep* current() const;
    static void describe(engine::Describe<IdleHint>& d);

private:
    bool quiet() const;
    void show(engine::Obj from, engine::Obj to);
    void hide();
    engine::Obj lastFrom_, lastTo_;
};

}  // namespace game
