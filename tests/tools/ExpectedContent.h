#pragma once
// The names the game looks content up by, written out independently of the generators,
// so that a generator that forgets or misspells an asset fails here.
#include <string>
#include <vector>

namespace contenttest {

struct SpriteSpec {
    std::string path;  // relative to content/sprites, without ".png"
    int width;
    int height;
    bool opaque;  // a full-screen picture rather than an icon with transparent corners
};

const std::vector<std::string>& CharacterNames();
const std::vector<std::string>& CreatureNames();
const std::vector<std::string>& WeaponNames();
const std::vector<std::string>& WallNames();
const std::vector<std::string>& PropNames();
const std::vector<std::string>& CharacterClips();
const std::vector<std::string>& CreatureClips();
const std::vector<std::string>& HumanoidJoints();
const std::vector<SpriteSpec>& Sprites();
const std::vector<std::string>& EffectClips();
const std::vector<std::string>& VoiceClips();
const std::vector<std::string>& MusicClips();

std::string ContentPath(const std::string& relative);

}  // namespace contenttest
