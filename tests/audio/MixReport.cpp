/*
 * Turns a recorded mix and the log of its clip starts into loudness figures and a list of broken
 * rules. ParseStarts reads the log into starts; Analyse cuts the samples into one-second blocks
 * and files the starts under them; Format prints that as a table. Check runs Analyse itself and
 * then measures again around single starts with RmsDb. Levels go through ToDb, so silence is -120
 * dB throughout. No state is kept between calls, but the start times must count from the first
 * frame of the same recording.
 */
#include "tests/audio/MixReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace audiocheck {

namespace {
// How long after a start the mix is measured to hear the clip.
constexpr double kHeard = 0.3;
}  // namespace

// Amplitude 1.0 is 0 dB, 0.1 is -20 and 0.5 about -6.02. The formula itself reaches -120 at 1e-6,
// so the floor joins it without a jump and a zero never becomes minus infinity.
double ToDb(double linear) {
    return linear > 1e-6 ? 20.0 * std::log10(linear) : -120.0;
}

std::vector<ClipStart> ParseStarts(const std::string& logText) {
    std::vector<ClipStart> out;
    std::istringstream in(logText);
    std::string line;
    const std::string key = "audio: start ";
    while (std::getline(in, line)) {
        // The key may stand anywhere in the line, so a prefix such as "[debug] " does no harm.
        const size_t at = line.find(key);
        if (at == std::string::npos) continue;
        // Clip names may hold blanks ("Stone Impact 1"): the name ends at " volume ".
        const size_t nameStart = at + key.size();
        const size_t vol = line.find(" volume ", nameStart);
        if (vol == std::string::npos) continue;
        ClipStart s;
        s.clip = line.substr(nameStart, vol - nameStart);
        // Scanning begins at the blank before "volume", so the name cannot confuse it. The result
        // counts converted numbers only: both must be read, while the closing " s" is not checked.
        if (std::sscanf(line.c_str() + vol, " volume %f at %lf s", &s.volume, &s.time) != 2) {
            continue;
        }
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

float SampleAbs(const engine::SoundClip& mix, size_t i) {
    return std::abs(mix.samples[i]);
}

// compare() cuts the range to the length of s, so a name shorter than the prefix is simply
// unequal. An empty prefix matches every name.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

double PeakDb(const engine::SoundClip& mix, double from, double length) {
    const size_t ch = static_cast<size_t>(std::max(mix.channels, 1));
    const size_t frames = mix.Frames();
    // Bounds are in frames and cut to the recording: at 1000 Hz, from 1.0 with length 0.3 gives
    // frames 1000 to 1300. Samples are interleaved, hence the factor ch in the loop. An empty
    // window leaves the peak at 0, which is -120 dB.
    const size_t a = std::min(frames, static_cast<size_t>(std::max(from, 0.0) * mix.sampleRate));
    const size_t b = std::min(frames, a + static_cast<size_t>(length * mix.sampleRate));
    float peak = 0.0f;
    for (size_t i = a * ch; i < b * ch; ++i)
        peak = std::max(peak, SampleAbs(mix, i));
    return ToDb(peak);
}

double RmsDb(const engine::SoundClip& mix, double from, double length) {
    const size_t ch = static_cast<size_t>(std::max(mix.channels, 1));
    const size_t frames = mix.Frames();
    const size_t a = std::min(frames, static_cast<size_t>(std::max(from, 0.0) * mix.sampleRate));
    const size_t b = std::min(frames, a + static_cast<size_t>(length * mix.sampleRate));
    // An empty window, such as one starting past the end, has no samples to divide by below.
    if (b <= a) return -120.0;
    double sum = 0.0;
    for (size_t i = a * ch; i < b * ch; ++i)
        sum += static_cast<double>(mix.samples[i]) * mix.samples[i];
    return ToDb(std::sqrt(sum / static_cast<double>((b - a) * ch)));
}

Report Analyse(const engine::SoundClip& mix, const std::vector<ClipStart>& starts) {
    Report r;
    const size_t ch = static_cast<size_t>(std::max(mix.channels, 1));
    // At least 1, because the loop below steps by this value and would never end with 0.
    const size_t perSecond = static_cast<size_t>(std::max(mix.sampleRate, 1));
    const size_t frames = mix.Frames();
    double sumAll = 0.0;
    float peakAll = 0.0f;
    for (size_t f0 = 0; f0 < frames; f0 += perSecond) {
        const size_t f1 = std::min(frames, f0 + perSecond);
        double sum = 0.0;
        float peak = 0.0f;
        Second s;
        for (size_t i = f0 * ch; i < f1 * ch; ++i) {
            const float v = mix.samples[i];
            sum += static_cast<double>(v) * v;
            peak = std::max(peak, std::abs(v));
            // 32767/32768 is the largest positive value of a 16-bit sample scaled by 1/32768, so
            // clipped positive peaks count just as -1 does.
            if (std::abs(v) >= 32767.0f / 32768.0f) ++s.fullScale;
        }
        // The last block may be shorter than a second, so the mean is taken over its own samples.
        s.rmsDb = ToDb(std::sqrt(sum / static_cast<double>((f1 - f0) * ch)));
        s.peakDb = ToDb(peak);
        // The whole mix is averaged from raw squares, since the decibel values of the seconds
        // cannot be averaged. A short last second thus weighs only as much as its samples.
        sumAll += sum;
        peakAll = std::max(peakAll, peak);
        r.fullScale += s.fullScale;
        r.seconds.push_back(std::move(s));
    }
    if (frames > 0) r.rmsDb = ToDb(std::sqrt(sumAll / static_cast<double>(frames * ch)));
    r.peakDb = ToDb(peakAll);
    for (const ClipStart& s : starts) {
        ++r.startsPerClip[s.clip];
        // The fraction is cut off: a start at 7.1 s belongs to second 7. One past the end of the
        // recording still counts in startsPerClip but appears under no second.
        const size_t second = static_cast<size_t>(std::max(s.time, 0.0));
        if (second < r.seconds.size()) r.seconds[second].starts.push_back(s.clip);
    }
    return r;
}

std::string Format(const Report& r) {
    std::string out = "second  rms dBFS  peak dBFS  full-scale  starts\n";
    char line[128];
    for (size_t i = 0; i < r.seconds.size(); ++i) {
        const Second& s = r.seconds[i];
        // The fixed buffer takes only the numbers; clip names are appended to the string, so their
        // length does not matter here.
        std::snprintf(line, sizeof line, "%6zu  %8.1f  %9.1f  %10d  ", i, s.rmsDb, s.peakDb,
                      s.fullScale);
        out += line;
        // Starts of one clip within the second as "name x3".
        std::map<std::string, int> counts;
        // The map lists names alphabetically, not in the order they started.
        for (const std::string& c : s.starts)
            ++counts[c];
        bool first = true;
        for (const auto& [clip, n] : counts) {
            out += (first ? "" : ", ") + clip + (n > 1 ? " x" + std::to_string(n) : "");
            first = false;
        }
        out += "\n";
    }
    std::snprintf(line, sizeof line,
                  "whole: rms %.1f dBFS, peak %.1f dBFS, %ld full-scale samples\n", r.rmsDb,
                  r.peakDb, r.fullScale);
    out += line;
    for (const auto& [clip, n] : r.startsPerClip)
        out += "  " + std::to_string(n) + " x " + clip + "\n";
    return out;
}

// Faults come in a fixed order: music, quiet seconds, missing starts, inaudible starts, full
// scale. An empty result means that every rule held.
std::vector<std::string> Check(const engine::SoundClip& mix, const std::vector<ClipStart>& starts,
                               const Expectations& expect) {
    std::vector<std::string> faults;
    const Report r = Analyse(mix, starts);
    char line[256];
    // Without a music name the floor rule is skipped too, as it counts from the music's start.
    if (!expect.music.empty()) {
        auto music = std::find_if(starts.begin(), starts.end(),
                                  [&](const ClipStart& s) { return s.clip == expect.music; });
        if (music == starts.end()) {
            faults.push_back("the music " + expect.music + " never started");
        } else {
            // Whole seconds only: the last, partial one may end mid-beat.
            const size_t whole = mix.Frames() / static_cast<size_t>(mix.sampleRate);
            // Rounding up skips the second in which the music begins: started at 2.4 s, it is
            // checked from second 3. Analyse makes a block for every whole second, so the index
            // stays in range.
            for (size_t i = static_cast<size_t>(std::ceil(music->time)); i < whole; ++i) {
                if (r.seconds[i].rmsDb < expect.floorDb) {
                    std::snprintf(line, sizeof line, "second %zu is at %.1f dBFS, under %.1f", i,
                                  r.seconds[i].rmsDb, expect.floorDb);
                    faults.push_back(line);
                }
            }
        }
    }
    for (const auto& [prefix, least] : expect.minStarts) {
        const long n = std::count_if(starts.begin(), starts.end(), [&](const ClipStart& s) {
            return StartsWith(s.clip, prefix);
        });
        if (n < least) {
            faults.push_back(std::to_string(n) + " starts of " + prefix + "*, fewer than " +
                             std::to_string(least));
        }
    }
    // The level is that of the whole mix, not of the clip alone, so a threshold tells something
    // only if it lies above what the music gives by itself. A prefix without starts passes here;
    // minStarts is the rule that catches it.
    for (const auto& [prefix, db] : expect.audibleDb) {
        for (const ClipStart& s : starts) {
            if (!StartsWith(s.clip, prefix)) continue;
            if (s.time + kHeard > mix.Length()) continue;  // cut off by the end of the recording
            const double level = RmsDb(mix, s.time, kHeard);
            if (level < db) {
                // snprintf stops at the buffer's end, so a very long clip name shortens the
                // message instead of overrunning it.
                std::snprintf(line, sizeof line,
                              "%s at %.3f s is at %.1f dBFS over its first %.1f s, under %.1f",
                              s.clip.c_str(), s.time, level, kHeard, db);
                faults.push_back(line);
            }
        }
    }
    if (r.fullScale > expect.maxFullScale) {
        faults.push_back(std::to_string(r.fullScale) + " samples at full scale, more than " +
                         std::to_string(expect.maxFullScale));
    }
    return faults;
}

}  // namespace audiocheck
