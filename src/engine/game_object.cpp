/*
 * Keeps scene objects as a tree of Obj handles: a node stores its local transform and own active
 * flag, and world values are computed on demand by walking up the parents. Handles resolve through
 * the World, so a link to a destroyed object reads as null and ends the walk. setParent keeps the
 * child lists, the World's root list and parent_ in step, and activation changes are handed to the
 * World.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

const char* toString(EventKind k) {
    switch (k) {
        case EventKind::BeginDrag: return "beginDrag";
        case EventKind::Drag: return "drag";
        case EventKind::EndDrag: return "endDrag";
        case EventKind::Click: return "click";
        case EventKind::PointerDown: return "pointerDown";
        case EventKind::PointerUp: return "pointerUp";
        case EventKind::ButtonClick: return "buttonClick";
        case EventKind::ValueChanged: return "valueChanged";
    }
    return "?";
}

GameObject* Obj::get() const {
    World* w = World::currentOrNull();
    return w ? w->resolve(*this) : nullptr;
}

GameObject& Obj::operator*() const {
    if (GameObject* g = get()) return *g;
    // Generation 0 marks a handle that was never set; any other generation that fails to resolve
    // is reported as a destroyed object.
    throw EngineError(isNullHandle() ? "used a null object handle" : "used a handle to a destroyed object");
}

void GameObject::setName(std::string n) {
    name_ = std::move(n);
    if (World* w = World::currentOrNull()) w->treeChanged();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    World::current().onActiveChanged(*this);
}

// Afterwards the object is in neither a child list nor the root list, so the caller must link it
// again, as setParent does.
void GameObject::detachFromParent() {
    World& w = World::current();
    if (GameObject* p = parent_.get()) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), self_), ch.end());
    } else {
        w.removeRoot(self_);
    }
    parent_ = Obj();
}

void GameObject::setParent(Obj p, bool worldPositionStays) {
    // The same parent changes nothing, so the object keeps its place among its siblings instead of
    // moving to the end.
    if (p == parent_) {
        return;
    }
    // A cycle would make the upward walks in path and worldMatrix endless, so this is refused
    // before anything is changed.
    if (p && (p == self_ || p->isChildOf(self_))) throw EngineError("cannot parent " + path() + " under its own child");
    World& w = World::current();
    w.treeChanged();
    // These values are computed through the old parent links, so they must be read before
    // detaching.
    const Affine2 world = worldMatrix();
    const float worldZ = position().z;
    const bool wasActive = activeInHierarchy_;
    detachFromParent();
    parent_ = p;
    if (GameObject* np = p.get()) {
        np->children_.push_back(self_);
    } else {
        w.addRoot(self_, w.activeSceneId());
    }
    if (worldPositionStays) {
        const Affine2 parentWorld = p ? p->worldMatrix() : Affine2{};
        // As world = parentWorld * local, the inverse gives the new local matrix. Under an
        // unrotated parent at x 10 with scale 2, a world x of 30 becomes (30 - 10) / 2 = 10.
        const Affine2 local = parentWorld.inverse() * world;
        localPos_.x = local.tx;
        localPos_.y = local.ty;
        localPos_.z = worldZ - (p ? p->position().z : 0.0f);
        // Decompose rotation and scale (no shear in what the game builds).
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        // The determinant is sx * sy, so the division gives sy with its sign. A mirrored matrix
        // with a = -1 and d = 1 yields sx 1, sy -1 and 180 degrees; if the old scale x was
        // negative, the branch below turns that into scale (-1, 1) without rotation.
        const float det = local.a * local.d - local.b * local.c;
        const float sy = sx > 0 ? det / sx : std::sqrt(local.c * local.c + local.d * local.d);
        rotation_ = std::atan2(local.b, local.a) * 180.0f / kPi;
        if (std::fabs(rotation_) < 1e-4f) rotation_ = 0;
        // Keep the sign convention of a mirrored x (scale -1) rather than a 180 degree turn.
        if (scale_.x < 0 && std::fabs(std::fabs(rotation_) - 180.0f) < 1e-3f) {
            rotation_ = 0;
            scale_ = {-sx, -sy, scale_.z};
        } else {
            scale_ = {sx, sy, scale_.z};
        }
    }
    // An active object moved under an inactive parent turns off here; the World is told only when
    // the result differs.
    const bool nowActive = activeSelf_ && (!p || p->activeInHierarchy_);
    if (nowActive != wasActive) w.onActiveChanged(*this);
}

Obj GameObject::child(size_t i) const {
    if (i >= children_.size())
        throw EngineError(path() + " has no child " + std::to_string(i) + " (it has " +
                          std::to_string(children_.size()) + ")");
    return children_[i];
}

int GameObject::siblingIndex() const {
    GameObject* p = parent_.get();
    if (!p) return World::current().rootIndex(*this);
    const std::vector<Obj>& list = p->children_;
    auto it = std::find(list.begin(), list.end(), self_);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::setSiblingIndex(int index) {
    GameObject* p = parent_.get();
    if (!p) {
        World::current().moveRoot(*this, index);
        return;
    }
    std::vector<Obj>& list = p->children_;
    auto it = std::find(list.begin(), list.end(), self_);
    if (it == list.end()) return;
    World::current().treeChanged();
    list.erase(it);
    // The clamp follows the erase: of four children three remain, so an index of 3 or more puts
    // the object last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self_);
}

void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }

std::string GameObject::path() const {
    std::string p = "/" + name_;
    for (GameObject* g = parent_.get(); g; g = g->parent_.get()) p = "/" + g->name_ + p;
    return p;
}

bool GameObject::isChildOf(Obj ancestor) const {
    for (GameObject* g = parent_.get(); g; g = g->parent_.get())
        if (g->self_ == ancestor) return true;
    return false;
}

Affine2 GameObject::worldMatrix() const {
    Affine2 m = localMatrix();
    // Ancestors multiply from the left, so a point passes through the object's own transform first
    // and the root's last.
    for (GameObject* g = parent_.get(); g; g = g->parent_.get()) m = g->localMatrix() * m;
    return m;
}

Vec3 GameObject::position() const {
    float z = localPos_.z;
    Vec2 p = localPos_.xy();
    for (GameObject* g = parent_.get(); g; g = g->parent_.get()) {
        p = g->localMatrix().apply(p);
        z += g->localPos_.z;
    }
    return {p.x, p.y, z};
}

void GameObject::setPosition(Vec3 p) {
    if (GameObject* par = parent_.get()) {
        const Vec2 local = par->worldMatrix().inverse().apply(p.xy());
        // The parent's position already sums the z of its ancestors, so one subtraction undoes
        // what position() adds.
        localPos_ = {local.x, local.y, p.z - par->position().z};
    } else {
        localPos_ = p;
    }
}

Component* GameObject::addComponent(const ClassInfo& cls) {
    if (!cls.create) throw EngineError("cannot create abstract component " + cls.name);
    std::unique_ptr<Component> c(cls.create());
    Component* raw = c.get();
    World::current().attachComponent(*this, std::move(c));
    return raw;
}

Component* GameObject::getComponent(const ClassInfo& cls) const {
    for (auto& c : components_)
        if (c->classInfo().isA(cls)) return c.get();
    return nullptr;
}

bool GameObject::hasBinding(EventKind k) const {
    return std::any_of(bindings_.begin(), bindings_.end(), [k](const EventBinding& b) { return b.kind == k; });
}

bool GameObject::keptAcrossLoads() const {
    const GameObject* g = this;
    while (GameObject* p = g->parent_.get()) g = p;
    // Only the topmost ancestor's flag counts; one set on a child has no effect while it has a
    // parent.
    return g->keep_;
}

GameObject& Component::go() const { return *obj_; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // In an inactive hierarchy only the flag is stored, and the World is not called.
    if (!go_ || !go_->activeInHierarchy()) return;
    if (on) World::current().enableComponent(*this);
    else World::current().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && go_ && obj_ && go_->activeInHierarchy(); }

}  // namespace engine
