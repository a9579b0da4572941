/*
 * Copies the folder paths SDL allocates into std::string, turning null into empty.
 */
#include "engine/sdl/sdl_paths.h"

#include <SDL.h>

namespace engine {

namespace {
std::string takeSdlString(char* s) {
    if (s == nullptr) return {};
    std::string out(s);
    // SDL allocated s, so free() or delete would not match.
    SDL_free(s);
    return out;
}
}  // namespace

std::string sdlBasePath() { return takeSdlString(SDL_GetBasePath()); }

std::string sdlPrefPath(const char* app) { return takeSdlString(SDL_GetPrefPath("", app)); }

}  // namespace engine
