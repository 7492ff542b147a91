/*
 * Turns stored texts into Settings and back, and works out what each settings button does next.
 * Read starts from the defaults and replaces only the fields whose text passes its check. The
 * functions share no state, so the caller does the saving and applying.
 */
#include "game/core/SettingsRules.h"

#include <algorithm>
#include <charconv>

namespace game::SettingsRules {
namespace {

std::optional<int32_t> WholeNumber(std::string_view text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be used up: "80%" stops at the sign, and 3000000000 is out of range for
    // int32_t.
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

Settings Read(const std::function<std::optional<std::string>(std::string_view key)>& stored,
              const std::function<void(const std::string& error)>& error) {
    Settings s;
    const auto bad = [&](SettingType key, const std::string& text, const char* expected) {
        error("setting " + std::string(engine::NameOf(key)) + " is \"" + text + "\", not " +
              expected + "; the default stays");
    };
    const auto number = [&](SettingType key, int32_t& into, int32_t lo, int32_t hi,
                            bool zeroAllowed, const char* expected) {
        auto text = stored(engine::NameOf(key));
        if (!text) return;
        auto v = WholeNumber(*text);
        // `zeroAllowed` matters for the frame rate cap, where 0 lies below the minimum: 0 passes,
        // 10 is refused.
        if (v && ((*v >= lo && *v <= hi) || (zeroAllowed && *v == 0))) {
            into = *v;
        } else {
            bad(key, *text, expected);
        }
    };
    number(SettingType::MusicVolume, s.musicVolume, 0, 100, true, "a percent from 0 to 100");
    number(SettingType::EffectsVolume, s.effectsVolume, 0, 100, true, "a percent from 0 to 100");
    number(SettingType::FrameRateCap, s.frameRateCap, kMinFrameRateCap, kMaxFrameRateCap, true,
           "0 or a frame rate from 15 to 240");
    if (auto text = stored(engine::NameOf(SettingType::Language))) {
        if (auto language = engine::ParseEnum<LanguageSetting>(*text)) {
            s.language = *language;
        } else {
            bad(SettingType::Language, *text, "Device, English, Korean or Russian");
        }
    }
    return s;
}

std::string Text(int32_t number) {
    return std::to_string(number);
}

std::string Text(LanguageSetting language) {
    return std::string(engine::NameOf(language));
}

// From 73, up gives (7 + 1) * 10 = 80 and down gives (82 / 10 - 1) * 10 = 70. From 70, down gives
// (79 / 10 - 1) * 10 = 60. A direction of 0 counts as down.
int32_t StepVolume(int32_t percent, int direction) {
    // Off the steps (a hand-edited save), the first press lands on the next step that way.
    int32_t step = direction > 0 ? (percent / kVolumeStep + 1) * kVolumeStep
                                 : ((percent + kVolumeStep - 1) / kVolumeStep - 1) * kVolumeStep;
    return std::clamp(step, 0, 100);
}

LanguageSetting NextLanguage(LanguageSetting language) {
    // Relies on the enumerators running from 0 without gaps: Russian is 3, and (3 + 1) % 4 is
    // Device again.
    const auto next = (static_cast<int32_t>(language) + 1) %
                      static_cast<int32_t>(engine::EnumCount<LanguageSetting>());
    return static_cast<LanguageSetting>(next);
}

LanguageMode LanguageFor(LanguageSetting setting, std::string_view device) {
    switch (setting) {
        case LanguageSetting::English:
            return LanguageMode::English;
        case LanguageSetting::Korean:
            return LanguageMode::Korean;
        case LanguageSetting::Russian:
            return LanguageMode::Russian;
        case LanguageSetting::Device:
            break;
    }
    // Only the prefix counts, so "ko" and "ko-KR" both give Korean. A "ru-RU" device gets English
    // here; Russian has to be chosen.
    return device.rfind("ko", 0) == 0 ? LanguageMode::Korean : LanguageMode::English;
}

std::string_view LanguageNameKey(LanguageSetting language) {
    switch (language) {
        case LanguageSetting::English:
            return "LanguageName_English";
        case LanguageSetting::Korean:
            return "LanguageName_Korean";
        case LanguageSetting::Russian:
            return "LanguageName_Russian";
        case LanguageSetting::Device:
            break;
    }
    // Device and any value outside the enumeration end here, so the button always has a key.
    return "LanguageName_Device";
}

std::string VolumeLabel(int32_t percent) {
    return std::to_string(percent) + "%";
}

}  // namespace game::SettingsRules
