#pragma once
// Portable folders from SDL: where the executable lives and where a user's data goes. SDL knows
// each platform's rules (XDG on Linux, the app's internal storage on Android).
#include <string>

namespace engine {

/// The running executable's folder, ending in a separator; empty when SDL cannot tell.
std::string sdlBasePath();
/// The per-user writable folder for `app`, ending in a separator, created if missing; empty on
/// failure.
std::string sdlPrefPath(const char* app);

}  // namespace engine
