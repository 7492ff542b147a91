#pragma once
// Listening to a recording of the game's mix by numbers: loudness per second, peaks, samples at
// full scale, and which clips started when (from the game's "audio: start" debug log lines).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace audiocheck {

struct ClipStart {
    std::string clip;
    float volume = 0.0f;
    double time = 0.0;  // seconds into the recording
};

// Reads every "audio: start NAME volume V at T s" line of a log; other lines are skipped.
std::vector<ClipStart> ParseStarts(const std::string& logText);

struct Second {
    double rmsDb = -120.0;
    double peakDb = -120.0;
    int fullScale = 0;  // samples at -1 or +1
    std::vector<std::string> starts;
};

struct Report {
    std::vector<Second> seconds;
    double rmsDb = -120.0;
    double peakDb = -120.0;
    long fullScale = 0;
    std::map<std::string, int> startsPerClip;
};

double ToDb(double linear);
Report Analyse(const engine::SoundClip& mix, const std::vector<ClipStart>& starts);
// The peak of the mix within [from, from + length) seconds, in dBFS.
double PeakDb(const engine::SoundClip& mix, double from, double length);
// The RMS of the mix within [from, from + length) seconds, in dBFS.
double RmsDb(const engine::SoundClip& mix, double from, double length);
std::string Format(const Report& report);

// What a battle must sound like; each failed rule is one line of the result.
struct Expectations {
    std::string music;       // the clip that must play under everything
    double floorDb = -40.0;  // every second from the music's start on stays above this
    std::map<std::string, int> minStarts;  // clip name prefix -> starts at least
    // prefix -> the mix's RMS over the 0.3 s after each start must reach this
    std::map<std::string, double> audibleDb;
    long maxFullScale = 0;
};
std::vector<std::string> Check(const engine::SoundClip& mix, const std::vector<ClipStart>& starts,
                               const Expectations& expect);

}  // namespace audiocheck
