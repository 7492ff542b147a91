/*
 * Keeps animation clips by name and fills that collection from a JSON description of lengths,
 * looping and timed events. LoadClipEvents reads the text and passes it to ParseClipEvents, which
 * checks it field by field and adds the clips to the library only when the whole document is
 * valid. The JSON helpers report a problem by throwing a Failure, which is turned into an error
 * string and a false result at this boundary.
 */
#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/JsonFields.h"

namespace engine {

using namespace json_fields;

// The name is the key: a clip with a known name overwrites the old one in its place, so loading a
// file again updates clips and makes no duplicates.
void ClipLibrary::Add(AnimationClip clip) {
    for (AnimationClip& existing : clips_) {
        if (existing.name == clip.name) {
            existing = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

const AnimationClip* ClipLibrary::Find(std::string_view name) const {
    for (const AnimationClip& clip : clips_) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

bool ParseClipEvents(std::string_view jsonText, std::string_view sourceName, ClipLibrary& library,
                     std::string& error) {
    const std::string source(sourceName);
    try {
        const nlohmann::json root = Parse(jsonText, sourceName);
        CheckKeys(root, source, {"clips"});
        const nlohmann::json& clips = Required(root, "clips", source);
        if (!clips.is_object()) throw Failure{source + ": clips: expected an object of clips"};

        // Clips wait here until the last one has been checked, so a bad entry leaves the library
        // unchanged.
        std::vector<AnimationClip> parsed;
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            const std::string where = source + ": clips." + it.key();
            CheckKeys(*it, where, {"length", "loop", "events"});
            AnimationClip clip;
            clip.name = it.key();
            clip.length = Number(Required(*it, "length", where), where + ".length");
            // The animator divides by the length to turn seconds into phase, so zero cannot be
            // allowed.
            if (clip.length <= 0.0f) throw Failure{where + ".length: must be above 0"};
            if (const nlohmann::json* loop = Optional(*it, "loop")) {
                clip.loop = Boolean(*loop, where + ".loop");
            }
            if (const nlohmann::json* events = Optional(*it, "events")) {
                if (!events->is_array()) throw Failure{where + ".events: expected a list"};
                for (size_t i = 0; i < events->size(); ++i) {
                    const std::string at = where + ".events[" + std::to_string(i) + "]";
                    const nlohmann::json& event = (*events)[i];
                    CheckKeys(event, at, {"time", "function"});
                    ClipEvent parsedEvent;
                    parsedEvent.time = Number(Required(event, "time", at), at + ".time");
                    parsedEvent.functionName =
                        Text(Required(event, "function", at), at + ".function");
                    // Both ends are allowed: in a 2 second clip an event may sit at 0 or at
                    // exactly 2.
                    if (parsedEvent.time < 0.0f || parsedEvent.time > clip.length) {
                        throw Failure{at + ".time: " + std::to_string(parsedEvent.time) +
                                      " is outside the clip (0.." + std::to_string(clip.length) +
                                      ")"};
                    }
                    clip.events.push_back(std::move(parsedEvent));
                }
                // The animator stops scanning at the first event beyond its step, so order
                // matters. The stable sort keeps events with equal times in file order.
                std::stable_sort(
                    clip.events.begin(), clip.events.end(),
                    [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
            }
            parsed.push_back(std::move(clip));
        }
        for (AnimationClip& clip : parsed)
            library.Add(std::move(clip));
        return true;
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
}

bool LoadClipEvents(const std::filesystem::path& path, ClipLibrary& library, std::string& error) {
    std::string text;
    if (!ReadFile(path, text, error)) return false;
    return ParseClipEvents(text, path.string(), library, error);
}

std::filesystem::path ClipEventsPathFor(const std::filesystem::path& modelPath) {
    std::filesystem::path path = modelPath;
    // Only the last extension is replaced: "hero.glb" gives "hero.events.json", in the same
    // directory.
    path.replace_extension(".events.json");
    return path;
}

}  // namespace engine
