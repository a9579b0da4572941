/*
 * Turns text into small ids through one process-wide table. Constructing a Name looks the text up
 * or adds it under the table's mutex, and str() uses the id as an index back into the stored
 * texts.
 */
#include "engine/name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct NameTable {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::mutex mutex;
    // Slot 0 holds the empty text, so the first real name gets id 1 and never looks empty().
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids{{std::string(), 0}};
};

NameTable& table() {
    static NameTable t;
    return t;
}

}  // namespace

Name::Name(std::string_view text) {
    if (text.empty()) return;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(text); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<uint32_t>(t.texts.size());
    t.texts.emplace_back(text);
    t.ids.emplace(std::string(text), id_);
}

const std::string& Name::str() const {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    return t.texts[id_];  // deque keeps references stable
}

}  // namespace engine
