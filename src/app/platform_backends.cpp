#include "app/platform_backends.h"

#include <iostream>

namespace app {

// Filled in when the SDL backend lands.
std::unique_ptr<engine::RenderBackend> makeHeadlessRenderer(int, int) { return nullptr; }

int runWindow(engine::Engine&, const std::string&, const Options&) {
    std::cerr << "meadow: this build has no window backend yet. Run with --headless.\n";
    return 2;
}

}  // namespace app
