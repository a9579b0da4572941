/*
 * Mirrors scene objects into Box2D bodies and carries the results back. Component changes only
 * mark an object dirty; the next step() rebuilds the marked bodies, copies the positions of static
 * and kinematic objects into Box2D, runs fixed steps of 1/60 s, then writes dynamic positions back
 * to the objects. Contacts are collected during the steps and sent as messages once they are over,
 * with the new positions in place. Rotation takes no part: bodies stay at angle 0.
 */
#include "engine/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <unordered_set>

#include "engine/components/physics.h"
#include "engine/engine.h"

namespace engine {

// ---- components --------------------------------------------------------------------------------

void Rigidbody2D::describe(Describe<Rigidbody2D>& d) {
    d.field("simulated", &Rigidbody2D::simulated)
        .field("isKinematic", &Rigidbody2D::isKinematic)
        .field("gravityScale", &Rigidbody2D::gravityScale);
}
void Rigidbody2D::setSimulated(bool on) {
    simulated = on;
    Engine::current().physics().markDirty(go());
}
void Rigidbody2D::onEnable() { Engine::current().physics().markDirty(go()); }
void Rigidbody2D::onDisable() { Engine::current().physics().markDirty(go()); }
void Rigidbody2D::onDestroy() {}

void BoxCollider2D::describe(Describe<BoxCollider2D>& d) {
    d.field("size", &BoxCollider2D::size).field("offset", &BoxCollider2D::offset).field("isTrigger", &BoxCollider2D::isTrigger);
}
void CircleCollider2D::describe(Describe<CircleCollider2D>& d) {
    d.field("radius", &CircleCollider2D::radius)
        .field("offset", &CircleCollider2D::offset)
        .field("isTrigger", &CircleCollider2D::isTrigger);
}

void BoxCollider2D::onEnable() { Engine::current().physics().markDirty(go()); }
void BoxCollider2D::onDisable() { Engine::current().physics().markDirty(go()); }
void CircleCollider2D::onEnable() { Engine::current().physics().markDirty(go()); }
void CircleCollider2D::onDisable() { Engine::current().physics().markDirty(go()); }

// ---- world -------------------------------------------------------------------------------------

namespace {
struct Contact {
    Obj a, b;
};

class Listener : public b2ContactListener {
public:
    std::vector<Contact> begun;
    void BeginContact(b2Contact* c) override {
        auto* a = reinterpret_cast<Obj*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Obj*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
        // Copies the handles, since a body may be destroyed before step() sends the messages.
        // Box2D reports sensors here as well, so triggers count as contacts.
        if (a && b) begun.push_back({*a, *b});
    }
};
}  // namespace

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0, -9.8f)};
    Listener listener;
    struct Body {
        Obj obj;
        b2Body* body = nullptr;
        std::unique_ptr<Obj> handle;  // stable address for Box2D's user data
    };
    std::vector<Body> bodies;
    std::unordered_set<Obj> dirty;
    float carry = 0;

    Body* find(Obj o) {
        for (auto& b : bodies)
            if (b.obj == o) return &b;
        return nullptr;
    }
    void destroyBody(Obj o) {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].obj == o) {
                // The Box2D body goes first, while the handle its user data points to still
                // exists.
                if (bodies[i].body) world.DestroyBody(bodies[i].body);
                bodies.erase(bodies.begin() + static_cast<long>(i));
                return;
            }
    }
    void rebuild(GameObject& g) {
        destroyBody(g.self());
        if (!g.activeInHierarchy()) return;
        auto* rb = g.getComponent<Rigidbody2D>();
        if (rb && (!rb->enabled() || !rb->simulated)) return;  // takes no part at all
        auto* box = g.getComponent<BoxCollider2D>();
        auto* circle = g.getComponent<CircleCollider2D>();
        if (!box && !circle && !rb) return;
        b2BodyDef def;
        // No Rigidbody2D means static. Box2D makes contacts only when at least one body of the
        // pair is dynamic, so two static objects never report each other.
        def.type = !rb ? b2_staticBody : (rb->isKinematic ? b2_kinematicBody : b2_dynamicBody);
        const Vec3 p = g.position();
        def.position.Set(p.x, p.y);
        def.fixedRotation = true;
        def.gravityScale = rb ? rb->gravityScale : 1.0f;
        Body b;
        b.obj = g.self();
        b.handle = std::make_unique<Obj>(g.self());
        def.userData.pointer = reinterpret_cast<uintptr_t>(b.handle.get());
        b.body = world.CreateBody(&def);
        const Affine2 m = g.worldMatrix();
        // The lengths of the matrix columns give the world scale whatever the rotation: scale (2,
        // 3) turned by 90 degrees has a = 0, b = 2, so sx = 2.
        const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        if (box) {
            b2PolygonShape shape;
            // SetAsBox takes half extents: width 2 at scale 1.5 gives 1.5. The floor of 0.01 keeps
            // a flattened object from giving Box2D a shape without area.
            shape.SetAsBox(std::max(0.01f, box->size.x * sx * 0.5f), std::max(0.01f, box->size.y * sy * 0.5f),
                           b2Vec2(box->offset.x * sx, box->offset.y * sy), 0);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.isSensor = box->isTrigger;
            b.body->CreateFixture(&fd);
        }
        if (circle) {
            b2CircleShape shape;
            // A circle cannot be stretched, so the larger scale counts: radius 0.5 at scale (2, 3)
            // becomes 1.5.
            shape.m_radius = std::max(0.01f, circle->radius * std::max(sx, sy));
            shape.m_p.Set(circle->offset.x * sx, circle->offset.y * sy);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.isSensor = circle->isTrigger;
            b.body->CreateFixture(&fd);
        }
        if (!box && !circle) {
            // A body without a collider still falls; give it a tiny sensor so it has mass.
            b2CircleShape shape;
            shape.m_radius = 0.05f;
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.isSensor = true;
            b.body->CreateFixture(&fd);
        }
        bodies.push_back(std::move(b));
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->world.SetContactListener(&impl_->listener); }
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::markDirty(GameObject& g) { impl_->dirty.insert(g.self()); }
void PhysicsWorld::remove(GameObject& g) {
    // A mark left behind could make the next step() build the body again.
    impl_->dirty.erase(g.self());
    impl_->destroyBody(g.self());
}
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::step(float dt) {
    Impl& m = *impl_;
    m.world.SetGravity(b2Vec2(0, gravity));
    if (!m.dirty.empty()) {
        // Taken out first, so a mark set during a rebuild goes to the next step instead of
        // changing the set being walked.
        auto dirty = std::move(m.dirty);
        m.dirty.clear();
        for (Obj o : dirty)
            if (GameObject* g = o.get()) m.rebuild(*g);
    }
    // Static colliders that appear with a scene or clone register through their activation.
    if (m.bodies.empty() || dt <= 0) return;
    // Bodies the game moves (static, kinematic) follow their objects; dynamic ones lead.
    for (auto& b : m.bodies) {
        GameObject* g = b.obj.get();
        if (!g) continue;
        if (b.body->GetType() != b2_dynamicBody || !g->activeInHierarchy()) {
            const Vec3 p = g->position();
            b.body->SetTransform(b2Vec2(p.x, p.y), 0);
        }
        b.body->SetEnabled(g->activeInHierarchy());
    }
    m.carry += dt;
    const float step = 1.0f / 60.0f;
    int n = 0;
    // Up to four steps per call. The small tolerance lets a carry that rounding left just under
    // 1/60 still count as a full step.
    while (m.carry >= step - 1e-6f && n < 4) {
        m.world.Step(step, 6, 2);
        m.carry -= step;
        ++n;
    }
    // Drops the backlog of a long frame: dt = 0.1 is worth six steps, four run and the remaining
    // 0.033 s is lost, so the simulation slows down instead of catching up.
    if (n == 4) m.carry = 0;
    for (auto& b : m.bodies) {
        GameObject* g = b.obj.get();
        if (!g || b.body->GetType() != b2_dynamicBody || !g->activeInHierarchy()) continue;
        const b2Vec2 p = b.body->GetPosition();
        g->setPosition({p.x, p.y, g->position().z});
    }
    // Box2D locks its world during Step(), so messages wait until here, where handlers may create
    // or destroy bodies. The list is moved out so that it cannot change under the loop.
    auto begun = std::move(m.listener.begun);
    m.listener.begun.clear();
    World& w = World::current();
    for (const Contact& c : begun) {
        w.sendMessage(c.a, Name("OnCollisionEnter2D"), Arg(c.b));
        w.sendMessage(c.b, Name("OnCollisionEnter2D"), Arg(c.a));
    }
}

}  // namespace engine
