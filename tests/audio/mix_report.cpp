// mix_report MIX.wav [LOG] [--check RULE...]: a recording of the game's mix (--record-audio)
// by numbers, one line per second, with the clips that started in it when the game's debug log
// (--verbose) is given. With --check it exits 1 when a rule fails, naming each failure:
//   music=NAME floor=DB start=PREFIX:N audible=PREFIX:DB full-scale=N
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/audio/MixReport.h"

namespace {

// Turns a recorded mix into a printed report and, if asked, into a pass or fail. main reads and
// decodes the WAV, takes clip starts from the optional log, and prints the report before it looks
// at the rules, so the numbers appear even when a rule is malformed. The rules are gathered into
// one Expectations value and checked together, so one run can list several failures. The exit code
// is 2 for unusable input or rules, 1 for a failed check and 0 otherwise.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Splits at the last colon, so the name may hold colons itself: "a:b:3" gives "a:b" and "3". An
// empty half counts as a failure.
bool SplitRule(const std::string& value, std::string& name, std::string& number) {
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos) return false;
    name = value.substr(0, colon);
    number = value.substr(colon + 1);
    return !name.empty() && !number.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mix_report MIX.wav [LOG] [--check RULE...]\n");
        return 2;
    }
    std::string wav;
    if (!ReadFile(argv[1], wav)) {
        std::fprintf(stderr, "mix_report: cannot read %s\n", argv[1]);
        return 2;
    }
    std::string error;
    auto mix = engine::DecodeWav(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), argv[1],
                                 &error);
    if (!mix) {
        std::fprintf(stderr, "mix_report: %s\n", error.c_str());
        return 2;
    }
    int arg = 2;
    std::string log;
    // The second argument is taken as the log unless it is --check; without a log the text stays
    // empty.
    if (arg < argc && std::string(argv[arg]) != "--check") {
        if (!ReadFile(argv[arg], log)) {
            std::fprintf(stderr, "mix_report: cannot read %s\n", argv[arg]);
            return 2;
        }
        ++arg;
    }
    const auto starts = audiocheck::ParseStarts(log);
    std::printf("%s", audiocheck::Format(audiocheck::Analyse(*mix, starts)).c_str());
    if (arg >= argc) return 0;
    audiocheck::Expectations expect;
    for (++arg; arg < argc; ++arg) {
        const std::string rule = argv[arg];
        const size_t eq = rule.find('=');
        const std::string key = rule.substr(0, eq);
        // A rule without an equals sign becomes a key with an empty value, which no branch
        // accepts, so it is reported as unknown.
        const std::string value = eq == std::string::npos ? "" : rule.substr(eq + 1);
        std::string name, number;
        char* end = nullptr;
        if (key == "music" && !value.empty()) {
            expect.music = value;
        } else if (key == "floor" && !value.empty()) {
            expect.floorDb = std::strtod(value.c_str(), &end);
        } else if (key == "full-scale" && !value.empty()) {
            expect.maxFullScale = std::strtol(value.c_str(), &end, 10);
        } else if (key == "start" && SplitRule(value, name, number)) {
            // A name given twice keeps the last number.
            expect.minStarts[name] = static_cast<int>(std::strtol(number.c_str(), &end, 10));
        } else if (key == "audible" && SplitRule(value, name, number)) {
            expect.audibleDb[name] = std::strtod(number.c_str(), &end);
        } else {
            std::fprintf(stderr, "mix_report: unknown rule \"%s\"\n", rule.c_str());
            return 2;
        }
        // end stays null for music, which has no number. Otherwise it points at the first
        // character not converted: "floor=-40dB" leaves "dB" and is refused.
        if (end && *end) {
            std::fprintf(stderr, "mix_report: \"%s\" is not a number in rule \"%s\"\n", end,
                         rule.c_str());
            return 2;
        }
    }
    const auto faults = audiocheck::Check(*mix, starts, expect);
    for (const std::string& f : faults)
        std::printf("FAIL: %s\n", f.c_str());
    if (!faults.empty()) return 1;
    std::printf("the mix passes every rule\n");
    return 0;
}
