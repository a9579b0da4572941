#pragma once
// The engine's example scene: drag the ball into the basket. It shows a drag with bindings, a
// spring tween with a named completion, a delayed call, a timed routine, a text and the store.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace game {

class DemoController : public engine::Behaviour {
    MEADOW_COMPONENT(DemoController)
public:
    engine::Obj Ball;
    engine::Obj Basket;
    engine::Obj Spawn;      ///< where the ball comes back from
    engine::Obj ScoreText;
    engine::Obj Stars;      ///< particle burst at the basket
    float DropDistance = 1.5f;  ///< world units
    int Score = 0;

    void start() override;
    void OnBeginDrag(engine::Obj ball);
    void OnDrag();
    void OnEndDrag();
    void Respawn();
    void OnBasketPopped();
    static void describe(engine::Describe<DemoController>& d);

private:
    engine::Routine wobble();
    engine::Vec3 home_{};
};

}  // namespace game
