#pragma once
// Frame time: scaled game time, unscaled real time since start, frame count.

namespace engine {

struct Time {
    float time = 0;           ///< game seconds since start (scaled)
    float deltaTime = 0;      ///< game seconds of this frame (scaled)
    float unscaledTime = 0;   ///< real seconds since start
    float unscaledDeltaTime = 0;
    float timeScale = 1;      ///< 0 pauses game time
    long frameCount = 0;
};

}  // namespace engine
