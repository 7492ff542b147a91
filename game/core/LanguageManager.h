#pragma once
// The language of every text the player reads: English, Korean or Russian, chosen when the
// manager is created (the player's setting, else the device) and changed when the player picks
// another in the settings; every text on screen follows at once. Texts come from the language
// table by key.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "game/core/Enums.h"
#include "game/core/LanguageMode.h"
#include "game/core/Singleton.h"

namespace game {

class DataAccess;

class LanguageManager : public Singleton<LanguageManager> {
public:
    using LanguageMode = game::LanguageMode;

    DataAccess* dataManager = nullptr;  // the data manager, as the core sees it
    bool forceLanguage = false;
    LanguageMode languageMode = LanguageMode::English;

    // Raised after the language changed; the texts on screen translate themselves again.
    engine::Event<> languageChangedEvent;

    void Bind(engine::Binder& b) override;
    // Chooses the language from the player's setting and the device unless it is forced.
    void Awake() override;
    void Start() override;
    // Switches the language for everything shown from now on and for the texts on screen.
    void SetLanguage(LanguageMode mode);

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
