#pragma once
// Loudness of a clip and bringing it to a target: the RMS of its loudest window and its
// sample peak, in dBFS. A soft limiter keeps the peak under the ceiling.
#include "Sound.h"

namespace soundgen {

struct Level {
    float peakDb;
    float rmsDb;  // RMS over the loudest window
};

Level Measure(const Sound& s, double window);
// Scales to targetRmsDb over the loudest window, then limits peaks to ceilingDb.
// Returns the resulting level.
Level Normalise(Sound& s, float targetRmsDb, float ceilingDb, double window);

}  // namespace soundgen
