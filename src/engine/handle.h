#pragma once
// Generational handles. Game code holds `Obj` and `Ref<T>` instead of pointers: a handle to a
// destroyed object reads as null, and dereferencing it throws an EngineError that names it.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

class GameObject;
class Component;

/// A programmer's mistake caught at run time (dead handle, missing component). The frame loop
/// catches it per callback, logs it with the object's path and goes on.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Handle to a scene object: slot index plus generation. Null once the object is destroyed.
class Obj {
public:
    Obj() = default;
    Obj(uint32_t index, uint32_t generation) : index_(index), gen_(generation) {}

    /// The object, or nullptr when the handle is null or the object was destroyed.
    GameObject* get() const;
    /// The object; throws EngineError when it is gone.
    GameObject& operator*() const;
    GameObject* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Obj&) const = default;

    uint32_t index() const { return index_; }
    uint32_t generation() const { return gen_; }
    bool isNullHandle() const { return gen_ == 0; }

private:
    uint32_t index_ = 0;
    uint32_t gen_ = 0;  // 0 never names a live object
};

/// Handle to a component of type T; null once its object is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // NOLINT: a component pointer converts to its handle
    T* get() const { return obj_.get() ? ptr_ : nullptr; }
    T& operator*() const {
        if (!get()) throw EngineError("dereferenced a component handle whose object is gone");
        return *ptr_;
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }
    Obj gameObject() const { return get() ? obj_ : Obj(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }

    // Used by the reflection layer, which stores references type-erased.
    Component* rawComponent() const { return get(); }
    void setRaw(Obj o, Component* c) {
        obj_ = o;
        ptr_ = static_cast<T*>(c);
    }

private:
    Obj obj_;
    T* ptr_ = nullptr;
};

}  // namespace engine

template <>
struct std::hash<engine::Obj> {
    size_t operator()(const engine::Obj& o) const noexcept {
        return (static_cast<size_t>(o.index()) << 32) ^ o.generation();
    }
};
