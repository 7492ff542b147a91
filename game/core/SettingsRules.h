#pragma once
// The player's settings and their rules: what each stored text means, the steps of the volume
// buttons, the order the language button cycles through and which language a choice gives on a
// device. Kept in the save under keys of their own, one per setting.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "game/core/LanguageMode.h"

namespace game {

// The save keys of the settings (a name is its key).
enum class SettingType : int32_t { MusicVolume, EffectsVolume, Language, FrameRateCap };

// "Device" follows the system language as at first start (Korean for a Korean device, English
// for every other); the others choose it.
enum class LanguageSetting : int32_t { Device, English, Korean, Russian };

struct Settings {
    int32_t musicVolume = 100;    // percent
    int32_t effectsVolume = 100;  // percent; voices follow it
    LanguageSetting language = LanguageSetting::Device;
    int32_t frameRateCap = 60;  // frames per second of a window without vsync; 0: no cap
};

namespace SettingsRules {

inline constexpr int32_t kVolumeStep = 10;
inline constexpr int32_t kMinFrameRateCap = 15;
inline constexpr int32_t kMaxFrameRateCap = 240;

// Reads every setting through `stored` (nothing: the key is not in the save, the default
// holds). A stored text that is not a valid value keeps the default and is reported through
// `error` with its key and text; the other settings still load.
Settings Read(const std::function<std::optional<std::string>(std::string_view key)>& stored,
              const std::function<void(const std::string& error)>& error);

// The stored text of each value.
std::string Text(int32_t number);
std::string Text(LanguageSetting language);

// One press of a volume button: a step up (+1) or down (-1), on the steps of ten, within 0..100.
int32_t StepVolume(int32_t percent, int direction);
// The language button: Device, English, Korean, Russian, then Device again.
LanguageSetting NextLanguage(LanguageSetting language);
// The language a setting gives on a device whose system language is `device` ("ko", "ru-RU"…).
LanguageMode LanguageFor(LanguageSetting setting, std::string_view device);
// The language-table key of the name shown on the language button.
std::string_view LanguageNameKey(LanguageSetting language);
// "70%".
std::string VolumeLabel(int32_t percent);

}  // namespace SettingsRules
}  // namespace game

template <>
struct engine::EnumNames<game::SettingType> {
    static constexpr std::array<std::string_view, 4> names = {"MusicVolume", "EffectsVolume",
                                                              "Language", "FrameRateCap"};
};
template <>
struct engine::EnumNames<game::LanguageSetting> {
    static constexpr std::array<std::string_view, 4> names = {"Device", "English", "Korean",
                                                              "Russian"};
};
