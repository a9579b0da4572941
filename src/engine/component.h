#pragma once
// Components: the behaviour and data attached to scene objects. Engine components and game
// scripts derive from Component (or Behaviour, which also gets the per-frame `update`).
#include <cstdint>
#include <string_view>

#include "engine/handle.h"
#include "engine/name.h"
#include "engine/reflect.h"

namespace engine::yaml {
class Node;
}

namespace engine {

class GameObject;
class Routine;
class SceneLoadContext;
class CloneMap;

/// Base of every component. Lifecycle, in engine order: awake (when the object first becomes
/// active in the hierarchy), onEnable / onDisable (every activation change), start (before the
/// component's first frame), update (every frame, Behaviour only), onDestroy.
/// Components live as long as their object; handlers must not delete their own object directly
/// (use World::destroy, which is deferred to the end of the frame).
class Component {
public:
    virtual ~Component() = default;
    virtual const ClassInfo& classInfo() const = 0;

    /// The object this component is on.
    Obj gameObject() const { return obj_; }
    /// The object; throws EngineError when it is gone.
    GameObject& go() const;
    bool enabled() const { return enabled_; }
    /// Enabling runs onEnable (and start before the next frame) when the object is active.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// Immediate-mode GUI pass, every frame while active and enabled (Behaviour only).
    virtual void onGui() {}

    /// Scene-file keys that the description table does not cover (animator states, ...).
    virtual bool loadCustom(std::string_view /*key*/, const yaml::Node& /*value*/, SceneLoadContext& /*ctx*/) {
        return false;
    }
    /// Copies what loadCustom loaded, for clones.
    virtual void copyCustom(const Component& /*from*/, const CloneMap& /*map*/) {}

    /// Schedules the named handler of this component after `seconds` of game time.
    void invoke(Name handler, float seconds);
    /// Cancels every pending delayed call of this component.
    void cancelInvokes();
    /// Starts a timed routine owned by this component; it ends when the object is destroyed.
    void startRoutine(Routine routine);

    static void describe(Describe<Component>&) {}

    /// What the renderer and the event system do with this component (set by engine classes).
    enum class Role : uint8_t { None, Image, Text, Particles, Mask, Group, Button };
    Role role() const { return role_; }

protected:
    bool wantsUpdate_ = false;
    bool wantsGui_ = false;  ///< set by Behaviours that draw in onGui
    Role role_ = Role::None;

private:
    friend class GameObject;
    friend class World;
    Obj obj_;
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not
    int updateSlot_ = -1;
};

template <typename T>
Ref<T>::Ref(T* component) : obj_(component ? component->gameObject() : Obj()), ptr_(component) {}

/// A component that is updated every frame while active and enabled.
class Behaviour : public Component {
public:
    Behaviour() { wantsUpdate_ = true; }
};

}  // namespace engine
