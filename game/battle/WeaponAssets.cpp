/*
 * Reads sounds, effects and controller paths straight out of template settings, without creating
 * objects. Each reader finds its component's settings on the template root through SettingsOf,
 * then copies the values into plain data; effect names are further resolved to pool tags. The Bind
 * methods declare the same keys for the component classes.
 */
#include "game/battle/WeaponAssets.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"

namespace game {
namespace {

// The pointer returned points into the asset's own data, so it is valid only while the asset
// lives. An asset of another kind and a root without the component end in the same error.
const engine::Json* SettingsOf(const engine::Asset& asset, std::string_view type) {
    const engine::Template* t = asset.kind == "template" ? asset.As<engine::Template>() : nullptr;
    if (t) {
        for (const engine::TemplateComponent& c : t->root.components) {
            if (c.type == type) return &c.settings;
        }
    }
    engine::Log::Error(asset.name + ": the template's root has no " + std::string(type));
    return nullptr;
}

// A missing key or a value that is not an array gives an empty list, without an error.
template <class T>
std::vector<T> ListOf(const engine::Json& settings, const char* key) {
    std::vector<T> out;
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_array()) return out;
    for (const auto& v : *it)
        out.push_back(v.get<T>());
    return out;
}

// The pool tag of an effect template: its root object's name.
std::optional<ObjectTag> TagOfTemplate(const std::string& owner, const engine::Json& settings,
                                       const char* key, bool& failed) {
    // An absent key or one that is not a string means no effect and leaves failed alone. Later
    // failures set it, which lets the caller tell "none" from "broken".
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_string()) return std::nullopt;
    std::string name = it->get<std::string>();
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    auto asset = catalogue ? catalogue->Resolve(name, "template") : nullptr;
    const engine::Template* t = asset ? asset->As<engine::Template>() : nullptr;
    if (!t) {
        engine::Log::Error(owner + ": " + key + ": no template \"" + name + "\"");
        failed = true;
        return std::nullopt;
    }
    // The tag comes from the root object's name, which may differ from the name the setting used
    // to find the template.
    auto tag = ParseEnum<ObjectTag>(t->root.name);
    if (!tag) {
        engine::Log::Error(owner + ": " + key + ": the template \"" + name + "\" is named \"" +
                           t->root.name + "\", which is not a pool tag");
        failed = true;
    }
    return tag;
}

}  // namespace

// These keys are also spelled out in ReadWeaponSounds; renaming one means changing both.
void WeaponAudioSet::Bind(engine::Binder& b) {
    b.Field("shot", shot);
    b.Field("shotVolume", shotVolume);
    b.Field("shotTimeOffset", shotTimeOffset);
    b.Field("reload", reload);
    b.Field("reloadVolume", reloadVolume);
    b.Field("reloadTimeOffset", reloadTimeOffset);
}

void WeaponEffectSet::Bind(engine::Binder& b) {
    b.Field("muzzle", muzzle, "template");
    b.Field("muzzleScale", muzzleScale);
    b.Field("bulletLine", bulletLine, "template");
}

void AnimatorControllerAsset::Bind(engine::Binder& b) {
    b.Field("controller", controller);
}

std::optional<WeaponSounds> ReadWeaponSounds(const engine::Asset& asset) {
    const engine::Json* s = SettingsOf(asset, "WeaponAudioSet");
    if (!s) return std::nullopt;
    WeaponSounds out;
    out.shot = ListOf<std::string>(*s, "shot");
    out.shotVolume = ListOf<float>(*s, "shotVolume");
    out.shotTimeOffset = ListOf<float>(*s, "shotTimeOffset");
    out.reload = ListOf<std::string>(*s, "reload");
    out.reloadVolume = ListOf<float>(*s, "reloadVolume");
    out.reloadTimeOffset = ListOf<float>(*s, "reloadTimeOffset");
    return out;
}

std::optional<WeaponEffects> ReadWeaponEffects(const engine::Asset& asset) {
    const engine::Json* s = SettingsOf(asset, "WeaponEffectSet");
    if (!s) return std::nullopt;
    WeaponEffects out;
    bool failed = false;
    // Both effects are looked up before failed is checked, so one read reports errors in either.
    out.muzzle = TagOfTemplate(asset.name, *s, "muzzle", failed);
    out.bulletLine = TagOfTemplate(asset.name, *s, "bulletLine", failed);
    // Without a numeric scale the struct's default of 1 stays.
    if (auto it = s->find("muzzleScale"); it != s->end() && it->is_number()) {
        out.muzzleScale = it->get<float>();
    }
    if (failed) return std::nullopt;
    return out;
}

// Here a missing value is an error, unlike the optional effects: an animation set without a
// controller gives nothing.
std::optional<std::string> ReadControllerPath(const engine::Asset& asset) {
    const engine::Json* s = SettingsOf(asset, "AnimatorControllerAsset");
    if (!s) return std::nullopt;
    auto it = s->find("controller");
    if (it == s->end() || !it->is_string()) {
        engine::Log::Error(asset.name + ": AnimatorControllerAsset names no controller");
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace game
