#pragma once
// The player's progress: text values under the save-store root "UserData", keyed by the names of
// the player-data enumerations (and a few composed keys). Reads trim white space; every write is
// committed at once. Nothing is cached: the store is the only copy.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace game {

class DataManager : public Singleton<DataManager> {
public:
    static constexpr std::string_view userDataCategory = "UserData";

    struct UserData {
        std::string dataName;
        std::string dataValue;
    };

    // The six default assets, read in this order at start-up.
    std::shared_ptr<const engine::Asset> userData_game_text;
    std::shared_ptr<const engine::Asset> userData_character_text;
    std::shared_ptr<const engine::Asset> userData_resource_text;
    std::shared_ptr<const engine::Asset> userData_mine_text;
    std::shared_ptr<const engine::Asset> userData_farm_text;
    std::shared_ptr<const engine::Asset> userData_residential_text;
    std::vector<UserData> userDataList_default;

    void Bind(engine::Binder& b) override;
    void Start() override;

    std::string ReadUserData(UserDataType key) const { return ReadUserData(NameOf(key)); }
    std::string ReadUserData(UserDataType_Mine key) const { return ReadUserData(NameOf(key)); }
    std::string ReadUserData(UserDataType_Farm key) const { return ReadUserData(NameOf(key)); }
    std::string ReadUserData(std::string_view key) const;

    void UpdateUserData(UserDataType key, std::string_view value) {
        UpdateUserData(NameOf(key), value);
    }
    void UpdateUserData(UserDataType_Mine key, std::string_view value) {
        UpdateUserData(NameOf(key), value);
    }
    void UpdateUserData(UserDataType_Farm key, std::string_view value) {
        UpdateUserData(NameOf(key), value);
    }
    void UpdateUserData(std::string_view key, std::string_view value);

    // Writes every line of a defaults asset over the store (maintenance only).
    void ResetUserData(const engine::Asset& defaults);

    // Splits a defaults text into entries (header skipped, ",,,," and empty lines skipped).
    static std::vector<UserData> ParseDefaults(std::string_view text);
    // Writes the defaults whose keys the store lacks; the first of two equal keys wins.
    void EvaluateDefaults();
};

// Integer value of a stored number; logs an error naming the key and value when it is not one.
std::optional<int32_t> ParseStoredInt(std::string_view key, std::string_view value);

}  // namespace game
