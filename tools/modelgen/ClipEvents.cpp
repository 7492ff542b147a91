/*
 * Turns clips into indented JSON keyed by clip name, holding length, loop flag and timed events,
 * and writes that text to a file.
 */
#include "ClipEvents.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace modelgen {

namespace {

// Times are written rounded to the millisecond so the files read cleanly.
double Ms(float t) {
    return std::round(static_cast<double>(t) * 1000.0) / 1000.0;
}

}  // namespace

std::string ClipEventsJson(const std::vector<Clip>& clips) {
    nlohmann::ordered_json root;
    // Starting as an object makes an empty clip list print {} instead of null. Keys keep the order
    // of the vector; a repeated clip name replaces the earlier entry.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const Clip& c : clips) {
        nlohmann::ordered_json clip;
        clip["length"] = Ms(c.length);
        clip["loop"] = c.loop;
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (const ClipEvent& e : c.events)
            events.push_back({{"time", Ms(e.time)}, {"function", e.function}});
        clip["events"] = events;
        all[c.name] = clip;
    }
    root["clips"] = all;
    return root.dump(2) + "\n";
}

bool WriteClipEvents(const std::vector<Clip>& clips, const std::string& path, std::string& error) {
    // Binary mode keeps the newlines as they are on Windows too.
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = "could not write " + path;
        return false;
    }
    out << ClipEventsJson(clips);
    return static_cast<bool>(out);
}

}  // namespace modelgen
