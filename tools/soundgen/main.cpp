// soundgen: synthesises the game's sound effects and music as WAV files, and brings any
// WAV to a loudness target.
//   soundgen effects <dir>                      every effect clip, normalised
//   soundgen music <dir> [track ...]            the music tracks, normalised
//   soundgen loudness <group> <in.wav> <out.wav>  group: interface effect voice music
//   soundgen measure <file.wav> ...               prints peak and RMS in dBFS
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Effects.h"
#include "Loudness.h"
#include "Music.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// Puts a clip through the last steps shared by the modes that write files: look up the group's
// target, level the sound, write it and print a line for it. A failed write returns false and
// prints no levels; the callers turn that into exit code 1.
bool Finish(Sound s, LoudnessGroup group, const fs::path& path) {
    LoudnessTarget t = TargetFor(group);
    Level l = Normalise(s, t.rmsDb, t.ceilingDb, t.window);
    if (!WriteWav(s, path.string())) {
        std::fprintf(stderr, "soundgen: could not write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%-28s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n",
                path.filename().string().c_str(), s.Seconds(), l.peakDb, l.rmsDb);
    return true;
}

// Matches the exact lower-case names only. On false g is left as it was, and main declares it
// without a value, so the result has to be checked before g is read.
bool ParseGroup(const std::string& s, LoudnessGroup& g) {
    if (s == "interface")
        g = LoudnessGroup::Interface;
    else if (s == "effect")
        g = LoudnessGroup::Effect;
    else if (s == "voice")
        g = LoudnessGroup::Voice;
    else if (s == "music")
        g = LoudnessGroup::Music;
    else
        return false;
    return true;
}

}  // namespace

// Exit codes: 0 when all went well, 1 when a file could not be read or written, 2 for a bad
// command line. The argument check up front lets every mode use argv[2].
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: soundgen effects|music <dir> | loudness <group> <in> <out> | measure "
                     "<wav>...\n");
        return 2;
    }
    std::string mode = argv[1];
    if (mode == "effects") {
        fs::create_directories(argv[2]);
        // Stops at the first clip that cannot be written; clips finished before it stay on disk.
        for (const Recipe& r : EffectRecipes())
            if (!Finish(r.make(), r.group, fs::path(argv[2]) / (r.name + ".wav"))) return 1;
        return 0;
    }
    if (mode == "music") {
        fs::create_directories(argv[2]);
        // With argc 3 the range is empty, and an empty list selects every track.
        std::vector<std::string> wanted(argv + 3, argv + argc);
        for (const TrackInfo& t : MusicTracks()) {
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), t.name) == wanted.end())
                continue;
            if (!Finish(RenderTrack(t.name), MusicGroupFor(t.name),
                        fs::path(argv[2]) / (t.name + ".wav")))
                return 1;
        }
        return 0;
    }
    if (mode == "loudness" && argc == 5) {
        LoudnessGroup g;
        if (!ParseGroup(argv[2], g)) {
            std::fprintf(stderr, "soundgen: unknown loudness group %s\n", argv[2]);
            return 2;
        }
        Sound s;
        std::string error;
        if (!ReadWav(argv[3], s, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        return Finish(std::move(s), g, argv[4]) ? 0 : 1;
    }
    if (mode == "measure") {
        for (int i = 2; i < argc; ++i) {
            Sound s;
            std::string error;
            if (!ReadWav(argv[i], s, error)) {
                std::fprintf(stderr, "soundgen: %s\n", error.c_str());
                return 1;
            }
            Level l = Measure(s, 0.4);
            // A window of 1e9 seconds is longer than any real file, so this level covers the whole
            // sound, next to the one for 0.4 s windows.
            Level whole = Measure(s, 1e9);
            std::printf("%-40s peak %6.1f  rms(0.4 s) %6.1f  rms(all) %6.1f dBFS\n", argv[i],
                        l.peakDb, l.rmsDb, whole.rmsDb);
        }
        return 0;
    }
    std::fprintf(stderr, "soundgen: unknown mode %s\n", mode.c_str());
    return 2;
}
