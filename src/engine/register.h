#pragma once
// Makes the engine's component classes known to scene files by name.

namespace engine {

void registerEngineComponents();

}  // namespace engine
