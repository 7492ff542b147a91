#pragma once
// Frame time. `deltaTime` is scaled by `timeScale` (0 while paused); unscaled values follow the
// wall clock or the fixed frame step.
#include <cstdint>

namespace engine {

struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;           // scaled step of the current frame
    float unscaledDeltaTime = 0.0f;   // unscaled step of the current frame
    double time = 0.0;                // scaled time since the run began
    double unscaledTime = 0.0;        // unscaled time since the run began
    double timeSinceLevelLoad = 0.0;  // scaled time since the scene was loaded
    uint64_t frameCount = 0;

    // Starts a new frame that lasted `unscaledStep` seconds.
    void Advance(float unscaledStep);
    // The scene was (re)loaded: time since level load starts from zero.
    void ResetLevelTime() { timeSinceLevelLoad = 0.0; }
};

}  // namespace engine
