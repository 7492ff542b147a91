#pragma once
// The data assets a weapon's table row names: its soldier's animation set, its sounds and its
// shot effects. Each is a template (in the Frontline scene group) whose root carries one of these
// data components; the loader checks their settings, and the soldier reads them from the
// template without making an object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "game/core/Enums.h"

namespace game {

// Shot and reload sounds: clip names with one volume and one start offset each.
class WeaponAudioSet : public engine::Component {
public:
    std::vector<std::string> shot;
    std::vector<float> shotVolume;
    std::vector<float> shotTimeOffset;
    std::vector<std::string> reload;
    std::vector<float> reloadVolume;
    std::vector<float> reloadTimeOffset;
    void Bind(engine::Binder& b) override;
};

// Muzzle flash and bullet line: templates whose root names are the pools' tags.
class WeaponEffectSet : public engine::Component {
public:
    std::shared_ptr<const engine::Asset> muzzle;
    float muzzleScale = 1.0f;
    std::shared_ptr<const engine::Asset> bulletLine;
    void Bind(engine::Binder& b) override;
};

// A soldier's animation set: the controller file it plays.
class AnimatorControllerAsset : public engine::Component {
public:
    std::string controller;
    void Bind(engine::Binder& b) override;
};

// Plain copies of the data, as the soldier keeps them.
struct WeaponSounds {
    std::vector<std::string> shot;
    std::vector<float> shotVolume;
    std::vector<float> shotTimeOffset;
    std::vector<std::string> reload;
    std::vector<float> reloadVolume;
    std::vector<float> reloadTimeOffset;
};
struct WeaponEffects {
    std::optional<ObjectTag> muzzle;  // none: no flash
    float muzzleScale = 1.0f;
    std::optional<ObjectTag> bulletLine;
};

// Read from a data template; nothing (with an error naming the asset) when the template's root
// has no such component or a named effect template is not a pool tag.
std::optional<WeaponSounds> ReadWeaponSounds(const engine::Asset& asset);
std::optional<WeaponEffects> ReadWeaponEffects(const engine::Asset& asset);
std::optional<std::string> ReadControllerPath(const engine::Asset& asset);

}  // namespace game
