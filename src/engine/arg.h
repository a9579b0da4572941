#pragma once
// The argument of a named message, an event binding or a tween completion: none, int, float,
// string or scene object.
#include <string>
#include <variant>

#include "engine/handle.h"

namespace engine {

/// A message argument. Copying one that holds no string never touches the heap.
struct Arg {
    std::variant<std::monostate, int, float, std::string, Obj> value;

    Arg() = default;
    Arg(int v) : value(v) {}                       // NOLINT
    Arg(float v) : value(v) {}                     // NOLINT
    Arg(std::string v) : value(std::move(v)) {}    // NOLINT
    Arg(const char* v) : value(std::string(v)) {}  // NOLINT
    Arg(Obj v) : value(v) {}                       // NOLINT

    bool isNone() const { return value.index() == 0; }
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    Obj asObj() const;
};

inline int Arg::asInt() const {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
    return 0;
}
inline float Arg::asFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return 0.0f;
}
inline std::string Arg::asString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    return {};
}
inline Obj Arg::asObj() const {
    if (auto* o = std::get_if<Obj>(&value)) return *o;
    return {};
}

}  // namespace engine
