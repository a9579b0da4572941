#pragma once
// Log lines of the engine and the game: one info line per event, through spdlog. Tests and scripts
// can look at the lines written since a mark (`expect log`).
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace engine::log {

/// Sets up the default logger: stderr, and FILE as well when it is not empty.
void init(const std::string& file = {}, bool quiet = false);
/// Lines logged since the last call of takeRecent(), oldest first; clears the record.
std::vector<std::string> takeRecent();
/// Lines logged since the last takeRecent(), without clearing.
const std::vector<std::string>& recent();

template <typename... A>
void info(fmt::format_string<A...> f, A&&... a) { spdlog::info(f, std::forward<A>(a)...); }
template <typename... A>
void warn(fmt::format_string<A...> f, A&&... a) { spdlog::warn(f, std::forward<A>(a)...); }
template <typename... A>
void error(fmt::format_string<A...> f, A&&... a) { spdlog::error(f, std::forward<A>(a)...); }

}  // namespace engine::log
