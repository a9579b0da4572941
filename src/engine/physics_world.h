#pragma once
// The Box2D world behind Rigidbody2D and the colliders. Objects with a collider and no body are
// static; bodies whose simulation is off take no part at all.
#include <memory>
#include <vector>

#include "engine/handle.h"

class b2World;
class b2Body;

namespace engine {

class GameObject;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    /// Steps the simulation by dt seconds and sends "OnCollisionEnter2D" for new contacts.
    void step(float dt);
    /// The object's colliders or body changed: rebuild its body before the next step.
    void markDirty(GameObject& g);
    void remove(GameObject& g);
    size_t bodyCount() const;
    float gravity = -9.8f;  ///< world units per second squared

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
