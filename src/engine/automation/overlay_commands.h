#pragma once
// Script commands for what is drawn over the scene: the immediate-mode GUI and the simulated ads
// SDK (make loads fail, close or finish a shown ad, tap a GUI button, expect what shows). The
// syntax is in the README's script table.
#include <string>
#include <vector>

namespace engine {

class Engine;

struct OverlayOutcome {
    bool handled = false;      ///< the line was one of these commands
    bool expectation = false;  ///< it was an `expect` that counts as passed when no failure
    std::string failure;       ///< what went wrong or what was found instead
};

OverlayOutcome runOverlayCommand(Engine& e, const std::vector<std::string>& args);

}  // namespace engine
