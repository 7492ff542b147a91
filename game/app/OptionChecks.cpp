/*
 * Checks the parsed options one by one and returns a message for the first that cannot work, or an
 * empty string when all can. Numbers are tested against their ranges, and paths against the file
 * system as the current user sees it. Nothing is created or changed here, so a refused run leaves
 * no trace.
 */
#include "game/app/OptionChecks.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/LocalClock.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Six significant digits without trailing zeros: 3600.0 reads "3600" and 0.0001 reads "0.0001".
std::string Number(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// The data folder must be a folder the game can write into, or one it can make.
std::string CheckDataFolder(const std::string& dir) {
    std::error_code ec;
    fs::path path(dir);
    if (fs::exists(path, ec)) {
        if (!fs::is_directory(path, ec)) return "--data-dir \"" + dir + "\" is not a folder";
        // Search permission counts too, because without it the files inside a folder cannot be
        // reached.
        if (::access(path.c_str(), R_OK | W_OK | X_OK) != 0)
            return "--data-dir \"" + dir + "\" is a folder the game cannot write into";
        return {};
    }
    // The nearest existing folder above it decides whether it can be made.
    fs::path above = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // For /home/player/a/b with only /home/player present, this starts at /home/player/a and stops
    // one step higher. The root is its own parent, which the last test uses to end the climb.
    while (!above.empty() && !fs::exists(above, ec) && above.has_parent_path() &&
           above != above.parent_path())
        above = above.parent_path();
    if (above.empty()) above = ".";
    if (!fs::is_directory(above, ec))
        return "--data-dir \"" + dir + "\" cannot be made: \"" + above.string() +
               "\" is not a folder";
    if (::access(above.c_str(), W_OK | X_OK) != 0)
        return "--data-dir \"" + dir + "\" cannot be made: \"" + above.string() +
               "\" cannot be written";
    return {};
}

}  // namespace

std::string CheckOptions(const Options& o) {
    // The calls that take an error code return false instead of throwing, so a path that cannot be
    // looked up is refused like a missing one.
    std::error_code ec;
    if (o.fixedDt) {
        const double dt = *o.fixedDt;
        // The finite test is needed for NaN, which passes both range comparisons.
        if (!std::isfinite(dt) || dt < kMinFixedDt || dt > kMaxFixedDt) {
            return "--fixed-dt " + Number(dt) + " is not a frame step from " + Number(kMinFixedDt) +
                   " to " + Number(kMaxFixedDt) + " seconds";
        }
    }
    if (!std::isfinite(o.actionTimeout) || o.actionTimeout < 0.0 ||
        o.actionTimeout > kMaxActionTimeout) {
        return "--action-timeout " + Number(o.actionTimeout) + " is not a time from 0 to " +
               Number(kMaxActionTimeout) + " seconds";
    }
    if (o.adLoadSeconds &&
        (!std::isfinite(*o.adLoadSeconds) || *o.adLoadSeconds < 0.0 || *o.adLoadSeconds > 3600.0)) {
        return "--ad-load-seconds " + Number(*o.adLoadSeconds) + " is not a time from 0 to 3600 s";
    }
    for (auto [name, rate] : {std::pair{"--ad-fill-rate", o.adFillRate},
                              std::pair{"--ad-failure-rate", o.adFailureRate}}) {
        // An unset rate is skipped; 0 and 1 themselves are allowed.
        if (rate && (!std::isfinite(*rate) || *rate < 0.0 || *rate > 1.0)) {
            return std::string(name) + " " + Number(*rate) + " is not a chance from 0 to 1";
        }
    }
    if (!o.clock.empty()) {
        auto start = engine::LocalClock::Parse(o.clock);
        if (!start) {
            return "--clock \"" + o.clock +
                   "\" is not a date and time of the form yyyy-MM-dd HH:mm:ss that exists";
        }
        // Parse has accepted the text, and atoi stops at the first dash, so "2024-05-01 12:00:00"
        // gives 2024.
        const int year = std::atoi(o.clock.c_str());
        if (year < kMinClockYear || year > kMaxClockYear) {
            return "--clock \"" + o.clock + "\": the year must be from " +
                   std::to_string(kMinClockYear) + " to " + std::to_string(kMaxClockYear);
        }
    }
    if (!o.scriptFile.empty()) {
        if (!fs::exists(o.scriptFile, ec))
            return "--script \"" + o.scriptFile + "\" does not exist";
        if (!fs::is_regular_file(o.scriptFile, ec))
            return "--script \"" + o.scriptFile + "\" is not a file";
        if (::access(o.scriptFile.c_str(), R_OK) != 0)
            return "--script \"" + o.scriptFile + "\" cannot be read";
    }
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec))
        return "--content \"" + o.contentDir + "\" is not a folder";
    // An empty option means the default folder, which is not checked here.
    if (!o.dataDir.empty()) {
        if (std::string why = CheckDataFolder(o.dataDir); !why.empty()) return why;
    }
    return {};
}

}  // namespace game
