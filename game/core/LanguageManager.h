#pragma once
// The language of every text the player reads: English, Korean or Russian, chosen once when the
// manager is created and fixed for the run. Texts come from the language table by key.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace game {

class DataAccess;

class LanguageManager : public Singleton<LanguageManager> {
public:
    enum class LanguageMode : int32_t { English, Korean, Russian };

    DataAccess* dataManager = nullptr;  // the data manager, as the core sees it
    bool forceLanguage = false;
    LanguageMode languageMode = LanguageMode::English;

    void Bind(engine::Binder& b) override;
    // Chooses the language from the device unless it is forced.
    void Awake() override;
    void Start() override;

    // The key's text in the current language; an unknown key is an error (logged) and gives
    // nothing.
    std::optional<std::string> FindName(std::string_view dataName) const;
    // As FindName, with an empty text for an unknown key.
    std::string GetName(std::string_view dataName) const;

    // The language font table's row name of a mode ("English", "Korean", "Russian").
    static std::string_view FontRowOf(LanguageMode mode);
    // The font asset name a widget uses: `column` is the text row's font column for the current
    // language ("Default", "Title" or a font asset name, blanks around it ignored).
    std::string ResolveFont(std::string_view column) const;
    std::string FontOf(FontType type) const;
};

}  // namespace game

template <>
struct engine::EnumNames<game::LanguageManager::LanguageMode> {
    static constexpr std::array<std::string_view, 3> names = {"English", "Korean", "Russian"};
};
