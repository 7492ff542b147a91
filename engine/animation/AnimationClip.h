#pragma once
// What the animator needs to know of a clip: its length, whether it loops, and the events that
// call named handlers on the animated object at given times. The content team ships these next
// to each model as "<model>.events.json":
//   {"clips": {"Shoot_Handgun": {"length": 0.5, "loop": true,
//                                "events": [{"time": 0.1, "function": "Shoot"}]}}}
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ClipEvent {
    float time = 0.0f;  // seconds from the start of the clip, 0..length
    std::string functionName;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds, > 0
    bool loop = false;
    std::vector<ClipEvent> events;  // sorted by time (stable for equal times)
};

class ClipLibrary {
public:
    // Adds the clip, replacing one of the same name.
    void Add(AnimationClip clip);
    const AnimationClip* Find(std::string_view name) const;
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    bool IsEmpty() const { return clips_.empty(); }

private:
    std::vector<AnimationClip> clips_;
};

// Parses an events file. On failure `error` names the source and what is wrong, and `library` is
// left as it was; on success the file's clips are added to it.
bool ParseClipEvents(std::string_view jsonText, std::string_view sourceName, ClipLibrary& library,
                     std::string& error);
bool LoadClipEvents(const std::filesystem::path& path, ClipLibrary& library, std::string& error);

// "<folder>/<model>.events.json" for "<folder>/<model>.glb".
std::filesystem::path ClipEventsPathFor(const std::filesystem::path& modelPath);

}  // namespace engine
