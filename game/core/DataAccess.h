#pragma once
// What the game core reads and writes of the data folder above it: the player's stored numbers
// and the language tables. The data manager answers; the data folder installs it when the
// program registers its parts (RegisterDataComponents) and whenever a data manager becomes
// active, and core code asks DataAccess::Get() where it would otherwise need the data manager.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/Enums.h"
#include "game/core/LanguageRecords.h"

namespace game {

// The save store's root of the player's data: progress and settings keep their keys there.
inline constexpr std::string_view kUserDataRoot = "UserData";

class DataAccess {
public:
    using Finder = DataAccess* (*)();
    // The data manager (found or made), or null when there is none or none was installed.
    static DataAccess* Get();
    static void Install(Finder finder);

    // The stored whole number under `key`; none (with an error logged) when absent or malformed.
    virtual std::optional<int32_t> ReadUserDataInt(UserDataType key) const = 0;
    // Stores `value` under `key` and commits it.
    virtual void UpdateUserData(UserDataType key, std::string_view value) = 0;
    // The language table's row `dataName`, the language font table's row `language`; null when
    // the table has no such row.
    virtual const LanguageData* FindLanguage(std::string_view dataName) const = 0;
    virtual const LanguageFontAssetData* FindLanguageFont(std::string_view language) const = 0;

protected:
    ~DataAccess() = default;
};

}  // namespace game
