#pragma once
// The background music player carries the tag "Audio_BG"; screens that bring their own sound
// (the story video) or want quiet (the how-to-play page) switch it off. The next music call of
// the scene flow activates it again.
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

inline constexpr std::string_view kMusicPlayerTag = "Audio_BG";

// Switches the music player off; false when there is none.
bool SwitchOffMusic(engine::Scene& scene);

}  // namespace game
