#pragma once
// One description table per component class (`describe`): designer fields, read-only run-time
// state and bindable handlers, by name. The table drives scene loading, cloning, named messages,
// event bindings, the JSON dump and the script runner's `expect field`.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/arg.h"
#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/name.h"

namespace engine {

class ClassInfo;

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Color, Sprite, Clip, Object, ComponentRef };
enum class ParamKind { None, Int, Float, Bool, String, Object };

const char* toString(FieldKind k);

/// A described field. Scalars are reached through `addr`; arrays through size/resize/elem.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isArray = false;
    bool readOnly = false;                 ///< run-time state: dumped and expected, never loaded
    /// For ComponentRef: the referenced class (a function, so a class may refer to itself).
    const ClassInfo* (*refClassOf)() = nullptr;
    const ClassInfo* refClass() const { return refClassOf ? refClassOf() : nullptr; }
    std::function<void*(Component*)> addr;  ///< scalar storage
    std::function<size_t(Component*)> size;
    std::function<void(Component*, size_t)> resize;
    std::function<void*(Component*, size_t)> elem;
    // Type-erased access to Ref<T> storage.
    Component* (*getRef)(const void*) = nullptr;
    Obj (*getRefObj)(const void*) = nullptr;
    void (*setRef)(void*, Obj, Component*) = nullptr;
};

/// A bindable handler: a public method with no parameter or one int, float, bool, string or object.
struct HandlerInfo {
    Name name;
    ParamKind param = ParamKind::None;
    std::function<void(Component*, const Arg&)> call;
};

/// The description of one component class.
class ClassInfo {
public:
    std::string name;
    std::function<Component*()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<const ClassInfo*> bases;

    const FieldInfo* findField(std::string_view n) const;
    const HandlerInfo* findHandler(Name n) const;
    /// True when this class is `other` or derives from it.
    bool isA(const ClassInfo& other) const;
    void finish();  ///< builds the lookup tables once the table is complete

private:
    std::unordered_map<uint32_t, size_t> handlerIndex_;
};

template <typename T>
struct FieldTraits;
#define MEADOW_FIELD_TRAIT(T, K)                          \
    template <>                                           \
    struct FieldTraits<T> {                               \
        static constexpr FieldKind kind = FieldKind::K;   \
        static constexpr const ClassInfo* (*refClass)() = nullptr; \
    };
MEADOW_FIELD_TRAIT(int, Int)
MEADOW_FIELD_TRAIT(float, Float)
MEADOW_FIELD_TRAIT(bool, Bool)
MEADOW_FIELD_TRAIT(std::string, String)
MEADOW_FIELD_TRAIT(Vec2, Vec2)
MEADOW_FIELD_TRAIT(Vec3, Vec3)
MEADOW_FIELD_TRAIT(Color, Color)
MEADOW_FIELD_TRAIT(Sprite, Sprite)
MEADOW_FIELD_TRAIT(AudioClip, Clip)
MEADOW_FIELD_TRAIT(Obj, Object)
#undef MEADOW_FIELD_TRAIT
template <typename U>
struct FieldTraits<Ref<U>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static const ClassInfo* refClass() { return &U::staticClass(); }
};

template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {
    using Elem = E;
};

template <typename P>
constexpr ParamKind paramKindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int>) return ParamKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ParamKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ParamKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>) return ParamKind::String;
    else if constexpr (std::is_same_v<D, Obj>) return ParamKind::Object;
    else static_assert(sizeof(P) == 0, "unsupported handler parameter type");
}

template <typename P>
decltype(auto) argAs(const Arg& a) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int>) return a.asInt();
    else if constexpr (std::is_same_v<D, float>) return a.asFloat();
    else if constexpr (std::is_same_v<D, bool>) return a.asInt() != 0;
    else if constexpr (std::is_same_v<D, std::string>) return a.asString();
    else return a.asObj();
}

/// The builder that a class's static `describe` fills.
template <typename C>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    /// A designer-set field: loaded from scene files, copied by clones, dumped.
    template <typename T>
    Describe& field(const char* name, T C::*member) {
        add<T>(name, member, false);
        return *this;
    }
    /// Run-time state: dumped and readable by `expect field`, copied by clones, never loaded.
    template <typename T>
    Describe& state(const char* name, T C::*member) {
        add<T>(name, member, true);
        return *this;
    }
    /// A handler that events, messages, delayed calls and tweens can call by name.
    template <typename R, typename... P>
    Describe& handler(const char* name, R (C::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "handlers take at most one parameter");
        HandlerInfo h;
        h.name = Name(name);
        if constexpr (sizeof...(P) == 0) {
            h.param = ParamKind::None;
            h.call = [fn](Component* c, const Arg&) { (static_cast<C*>(c)->*fn)(); };
        } else {
            h.param = (paramKindOf<P>(), ...);
            h.call = [fn](Component* c, const Arg& a) { (static_cast<C*>(c)->*fn)(argAs<P>(a)...); };
        }
        info_.handlers.push_back(std::move(h));
        return *this;
    }
    /// Includes the table of a base class.
    template <typename B>
    Describe& base() {
        static_assert(std::is_base_of_v<B, C>);
        Describe<B> db(info_);
        B::describe(db);
        info_.bases.push_back(&B::staticClass());
        return *this;
    }

private:
    template <typename T>
    void add(const char* name, T C::*member, bool readOnly) {
        FieldInfo f;
        f.name = name;
        f.readOnly = readOnly;
        if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            f.isArray = true;
            f.kind = FieldTraits<E>::kind;
            f.refClassOf = refClassFn<E>();
            f.size = [member](Component* c) { return (static_cast<C*>(c)->*member).size(); };
            f.resize = [member](Component* c, size_t n) { (static_cast<C*>(c)->*member).resize(n); };
            f.elem = [member](Component* c, size_t i) -> void* { return &(static_cast<C*>(c)->*member)[i]; };
            setRefAccess<E>(f);
        } else {
            f.kind = FieldTraits<T>::kind;
            f.refClassOf = refClassFn<T>();
            f.addr = [member](Component* c) -> void* { return &(static_cast<C*>(c)->*member); };
            setRefAccess<T>(f);
        }
        info_.fields.push_back(std::move(f));
    }
    template <typename T>
    static auto refClassFn() -> const ClassInfo* (*)() {
        if constexpr (FieldTraits<T>::kind == FieldKind::ComponentRef) return &FieldTraits<T>::refClass;
        else return nullptr;
    }
    template <typename T>
    static void setRefAccess(FieldInfo& f) {
        if constexpr (FieldTraits<T>::kind == FieldKind::ComponentRef) {
            f.getRef = [](const void* p) -> Component* { return static_cast<const T*>(p)->rawComponent(); };
            f.getRefObj = [](const void* p) { return static_cast<const T*>(p)->gameObject(); };
            f.setRef = [](void* p, Obj o, Component* c) { static_cast<T*>(p)->setRaw(o, c); };
        }
    }
    ClassInfo& info_;
};

/// Builds the class table of C once, from C::describe.
template <typename C>
const ClassInfo& classInfoOf(const char* name) {
    static const ClassInfo info = [name] {
        ClassInfo ci;
        ci.name = name;
        if constexpr (!std::is_abstract_v<C>) ci.create = [] { return static_cast<Component*>(new C()); };
        Describe<C> d(ci);
        C::describe(d);
        ci.finish();
        return ci;
    }();
    return info;
}

/// All component classes that scene files may name. Filled by explicit registration calls.
class ClassRegistry {
public:
    static void add(const ClassInfo& info);
    static const ClassInfo* find(std::string_view name);
    static std::vector<const ClassInfo*> all();
};

/// Declares the class table of a component class. Put it in the class body.
#define MEADOW_COMPONENT(Cls)                                                        \
public:                                                                              \
    static const ::engine::ClassInfo& staticClass() { return ::engine::classInfoOf<Cls>(#Cls); } \
    const ::engine::ClassInfo& classInfo() const override { return staticClass(); }  \
                                                                                     \
private:

}  // namespace engine
