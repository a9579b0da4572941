#pragma once
// 2D physics bodies (Box2D): a body whose simulation can be switched on, box and circle
// colliders, and the "OnCollisionEnter2D" message (argument: the other object) to every
// component of both objects when two colliders begin to touch.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Rigidbody2D : public Component {
    MEADOW_COMPONENT(Rigidbody2D)
public:
    bool simulated = false;   ///< off: the body stays where the game puts it
    bool isKinematic = false; ///< kinematic bodies follow the object and only detect contacts
    float gravityScale = 1;
    void setSimulated(bool on);
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(Describe<Rigidbody2D>& d);
};

class BoxCollider2D : public Component {
    MEADOW_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};   ///< in the object's local units
    Vec2 offset{};
    bool isTrigger = false;
    void onEnable() override;
    void onDisable() override;
    static void describe(Describe<BoxCollider2D>& d);
};

class CircleCollider2D : public Component {
    MEADOW_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;  ///< in the object's local units
    Vec2 offset{};
    bool isTrigger = false;
    void onEnable() override;
    void onDisable() override;
    static void describe(Describe<CircleCollider2D>& d);
};

}  // namespace engine
