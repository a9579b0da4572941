#pragma once
// Scene objects: name, tag, active flags, parent and ordered children, transform, rect size,
// components and event bindings. Owned by the World; reached through Obj handles.
#include <memory>
#include <string>
#include <vector>

#include "engine/arg.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/name.h"

namespace engine {

class World;

/// Input events that an object can bind handlers to.
/// ValueChanged is fired by a Toggle; a binding of it without an arg receives the new value
/// (1 on, 0 off).
enum class EventKind { BeginDrag, Drag, EndDrag, Click, PointerDown, PointerUp, ButtonClick, ValueChanged };
const char* toString(EventKind k);

/// "On this event, call handler `handler` (of class `cls`, or of any component when null) on
/// `target`, with `arg`".
struct EventBinding {
    EventKind kind = EventKind::Click;
    Obj target;
    const ClassInfo* cls = nullptr;
    Name handler;
    Arg arg;
    int line = 0;  ///< scene-file line, for messages
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Obj self() const { return self_; }
    const std::string& name() const { return name_; }
    void setName(std::string n);
    Name tag() const { return tag_; }
    void setTag(Name t) { tag_ = t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation change runs the lifecycle handlers of this object and its children at once.
    void setActive(bool on);

    Obj parent() const { return parent_; }
    /// Moves the object under p (null: to the scene root), keeping its world position, rotation
    /// and scale when worldPositionStays, else its local values. Appended as the last child.
    void setParent(Obj p, bool worldPositionStays = true);
    const std::vector<Obj>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    /// Child at sibling index i; throws EngineError when out of range.
    Obj child(size_t i) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    /// Path from the root, "/Canvas/Step2/Cow".
    std::string path() const;
    bool isChildOf(Obj ancestor) const;

    /// Local position relative to the parent, in the parent's units.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; }
    /// World position (world units; z is the sum of local z values).
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// Local rotation about the screen axis, degrees counter-clockwise.
    float localRotation() const { return rotation_; }
    void setLocalRotation(float deg) { rotation_ = deg; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }
    /// Rect size (layout units of the parent space: reference pixels under a canvas).
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    /// Local-to-world transform in 2D.
    Affine2 worldMatrix() const;
    Affine2 localMatrix() const { return Affine2::trs(localPos_.xy(), rotation_, scale_.xy()); }

    /// Adds a component of type T (awake and onEnable run at once when the object is active).
    template <typename T>
    T* addComponent() {
        return static_cast<T*>(addComponent(T::staticClass()));
    }
    Component* addComponent(const ClassInfo& cls);
    /// First component of type T (or derived), or nullptr.
    template <typename T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* getComponent(const ClassInfo& cls) const;
    /// First component of type T on this object or a child (depth first); active children only
    /// unless includeInactive.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    std::vector<EventBinding>& bindings() { return bindings_; }
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    bool hasBinding(EventKind k) const;

    /// True for objects marked to survive scene loads (and their children).
    bool keptAcrossLoads() const;
    int sceneId() const { return sceneId_; }
    bool isBeingDestroyed() const { return pendingDestroy_; }

    // Engine bookkeeping, not for game code.
    /// Sets the own active flag of a detached object that was never activated (loaders).
    void setActiveFlagForLoad(bool on) { activeSelf_ = on; }
    uint32_t tweenHead = 0;   ///< first tween of this object in the tween pool (0 = none)
    uint16_t valueTweens = 0; ///< running value tweens on this object
    void* physicsBody = nullptr;

private:
    friend class World;
    GameObject() = default;
    void detachFromParent();

    Obj self_;
    std::string name_;
    Name tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool keep_ = false;
    int sceneId_ = 0;
    size_t rootSlot_ = 0;  // index in the World's root list while this is a root
    Obj parent_;
    std::vector<Obj> children_;
    Vec3 localPos_{};
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    Vec2 size_{100, 100};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<EventBinding> bindings_;
};

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const Obj& c : children_)
        if (auto* go = c.get())
            if (auto* t = go->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
