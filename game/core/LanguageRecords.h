#pragma once
// The rows of the two language tables, as the localisation reads them. The data folder reads the
// tables into these (ConfigTables); they live here, with the localisation, so that it needs
// nothing above the core.
#include <string>

namespace game {

// Language table, keyed by a localisation key. The fields are declared Korean first; the
// columns run English, Korean, Russian.
struct LanguageData {
    std::string dataName;
    std::string korean;
    std::string koreanFontAsset;
    std::string english;
    std::string englishFontAsset;
    std::string russian;
    std::string russianFontAsset;
};

// Language font table, keyed by a language name ("English", "Korean", "Russian").
struct LanguageFontAssetData {
    std::string defaultFont;
    std::string titleFont;
};

}  // namespace game
