/*
 * Converts between a stored lock string and a list with one entry per lock, and reads numbers out
 * of names whose fields are joined by dashes.
 */
#include "game/market/lock_string.h"

#include <charconv>

namespace game {

std::vector<std::string> readLockString(const std::string& stored, size_t locks) {
    std::vector<std::string> out(locks, "0");
    for (size_t i = 0; i < locks && i < stored.size(); ++i) out[i] = std::string(1, stored[i]);
    return out;
}

std::string joinLockString(const std::vector<std::string>& entries) {
    std::string s;
    for (const std::string& e : entries) s += e.empty() ? "0" : e;
    return s;
}

// For "VegFarms-3-50" and index 2 the loop skips two dashes and parses "50". A field such as "50x"
// or an empty one gives fallback, because the number must fill the whole field.
int dashField(const std::string& name, size_t index, int fallback) {
    size_t begin = 0;
    for (size_t k = 0; k < index; ++k) {
        begin = name.find('-', begin);
        if (begin == std::string::npos) return fallback;
        ++begin;
    }
    const size_t end = name.find('-', begin);
    const char* first = name.data() + begin;
    const char* last = name.data() + (end == std::string::npos ? name.size() : end);
    int v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || p != last || first == last) return fallback;
    return v;
}

}  // namespace game
