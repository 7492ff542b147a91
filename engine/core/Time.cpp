/*
 * Moves the scaled and unscaled clocks on together, treating a negative step or timeScale as zero
 * so neither runs backwards.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float unscaledStep) {
    if (unscaledStep < 0.0f) unscaledStep = 0.0f;
    unscaledDeltaTime = unscaledStep;
    deltaTime = unscaledStep * (timeScale > 0.0f ? timeScale : 0.0f);
    unscaledTime += unscaledStep;
    time += deltaTime;
    timeSinceLevelLoad += deltaTime;
    ++frameCount;
}

}  // namespace engine
