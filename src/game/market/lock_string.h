#pragma once
// The saved state of one lock manager: a string with one character per lock, "0" locked and
// "1" unlocked, stored under the manager's key.
#include <string>
#include <vector>

namespace game {

/// The stored string as one entry per lock; positions past its end read as "0" (locked).
std::vector<std::string> readLockString(const std::string& stored, size_t locks);
/// The entries joined in order.
std::string joinLockString(const std::vector<std::string>& entries);
/// Field `index` of name split at "-" as an integer, or fallback when missing or not a number.
int dashField(const std::string& name, size_t index, int fallback = 0);

}  // namespace game
