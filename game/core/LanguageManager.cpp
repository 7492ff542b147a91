/*
 * Decides which language is in use and answers text and font lookups for it. Awake takes the
 * language from the settings unless it is forced, and SetLanguage changes it later and tells the
 * listeners. Lookups read languageMode at the moment of the call, so nothing has to be rebuilt
 * after a switch.
 */
#include "game/core/LanguageManager.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/core/DataAccess.h"
#include "game/core/GameSettings.h"

namespace game {
namespace {

// Text of blanks only gives an empty view. For " Title " a is 1 and b is 5, so five characters
// from index 1 remain. The result points into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Lets lookups work before Start has filled dataManager; the result can still be null, so callers
// check it.
const DataAccess* Data(DataAccess* cached) {
    return cached ? cached : DataAccess::Get();
}

}  // namespace

void LanguageManager::Bind(engine::Binder& b) {
    b.Field("forceLanguage", forceLanguage);
    b.Field("languageMode", languageMode);
}

void LanguageManager::Awake() {
    if (forceLanguage) return;
    GameSettings* settings = GameSettings::Instance();
    // Current loads the save if that has not happened yet, so this does not depend on GameSettings
    // waking first.
    const LanguageSetting chosen =
        settings ? settings->Current().language : LanguageSetting::Device;
    languageMode = SettingsRules::LanguageFor(chosen, engine::Services::Get().systemLanguage);
    // Indexed by the enum's value, so the order must match LanguageMode and a new language needs
    // an entry here.
    static constexpr const char* kNames[] = {"ENGLISH", "KOREAN", "RUSSIAN"};
    engine::Log::Warning(kNames[static_cast<int>(languageMode)]);
}

void LanguageManager::SetLanguage(LanguageMode mode) {
    if (mode == languageMode) return;
    // Must be set before the event is raised, since listeners such as Language::Apply read
    // languageMode while they run.
    languageMode = mode;
    engine::Log::Debug("language: " + std::string(engine::NameOf(mode)));
    languageChangedEvent.Raise();
}

void LanguageManager::Start() {
    dataManager = DataAccess::Get();
}

std::optional<std::string> LanguageManager::FindName(std::string_view dataName) const {
    const DataAccess* data = Data(dataManager);
    const LanguageData* row = data ? data->FindLanguage(dataName) : nullptr;
    // A missing data manager ends here too, with the same message as a missing key.
    if (!row) {
        engine::Log::Error("the language table has no key \"" + std::string(dataName) + "\"");
        return std::nullopt;
    }
    switch (languageMode) {
        case LanguageMode::Korean:
            return row->korean;
        case LanguageMode::Russian:
            return row->russian;
        case LanguageMode::English:
            break;
    }
    return row->english;
}

std::string LanguageManager::GetName(std::string_view dataName) const {
    return FindName(dataName).value_or(std::string());
}

// The enum's names double as keys of the font table, so renaming one breaks the lookup in FontOf.
std::string_view LanguageManager::FontRowOf(LanguageMode mode) {
    return engine::NameOf(mode);
}

std::string LanguageManager::FontOf(FontType type) const {
    const DataAccess* data = Data(dataManager);
    const LanguageFontAssetData* row =
        data ? data->FindLanguageFont(FontRowOf(languageMode)) : nullptr;
    if (!row) {
        engine::Log::Error("the language font table has no row \"" +
                           std::string(FontRowOf(languageMode)) + "\"");
        return {};
    }
    // Any type other than Title gets the default font.
    return type == FontType::Title ? row->titleFont : row->defaultFont;
}

std::string LanguageManager::ResolveFont(std::string_view column) const {
    std::string_view name = Trim(column);
    // "Default" and "Title" are keywords, resolved through the current language's font row, so the
    // same word can give a different font in each language.
    if (name == "Default") return FontOf(FontType::Default);
    if (name == "Title") return FontOf(FontType::Title);
    return std::string(column);
}

}  // namespace game
