#pragma once
// Interned strings: handler names, tags and other names compared often are kept as small ids, so
// that tweens, delayed calls and messages compare and store them without touching the heap.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// An interned string. Interning the same text twice gives the same id; id 0 is the empty name.
class Name {
public:
    Name() = default;
    Name(std::string_view text);  // NOLINT: implicit on purpose, names are written as literals
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}
    const std::string& str() const;
    uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    bool operator==(const Name&) const = default;

private:
    uint32_t id_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::Name> {
    size_t operator()(const engine::Name& n) const noexcept { return n.id(); }
};
