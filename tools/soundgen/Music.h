#pragma once
// The five looping music tracks, written by a small sequencer with synthesised
// instruments. Every track is a whole number of bars long and loops without a seam.
#include <string>
#include <vector>

#include "Sound.h"

namespace soundgen {

struct TrackInfo {
    std::string name;
    double bpm;
    int bars;
};

std::vector<TrackInfo> MusicTracks();
Sound RenderTrack(const std::string& name);

}  // namespace soundgen
