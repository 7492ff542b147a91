#pragma once
// The game's data: the player's progress and the configuration tables.
//
// Progress is a flat set of text values under the save-store root "UserData", keyed by the names
// of the player-data enumerations (and a few composed keys such as "Stone_StorageLevel"). Reads
// trim white space; every write is committed at once. Nothing is cached here: the store is the
// only copy.
//
// When the manager first becomes active it reads the six default assets, writes every default
// whose key the store does not hold yet, and then parses the 23 configuration tables (the
// lookups inherited from ConfigTables). A malformed table line stops the reading there:
// TablesLoaded() is false and TablesError() names the table, line and column, and the game must
// not run on half-read tables.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/SaveStore.h"
#include "game/core/DataAccess.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"
#include "game/data/ConfigTables.h"
#include "game/data/Purse.h"

namespace game {

class DataManager : public Singleton<DataManager>, public ConfigTables {
public:
    static constexpr std::string_view userDataCategory = kUserDataRoot;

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
    // The player's balances: every earning and spending goes through it.
    Purse purse{*this};

    // The 23 table assets, in reading order. An asset left unset is taken from its shipped
    // content path (ConfigTableList()) through the asset catalogue.
    std::shared_ptr<const engine::Asset> weaponData_text;
    std::shared_ptr<const engine::Asset> creatureData_text;
    std::shared_ptr<const engine::Asset> levelData_text;
    std::shared_ptr<const engine::Asset> proceduralLevel_text;
    std::shared_ptr<const engine::Asset> creatureSpawnRatio_text;
    std::shared_ptr<const engine::Asset> unitLevelData_text;
    std::shared_ptr<const engine::Asset> barrierData_text;
    std::shared_ptr<const engine::Asset> engineerLevelData_text;
    std::shared_ptr<const engine::Asset> mineLootData_text;
    std::shared_ptr<const engine::Asset> mineStorageData_text;
    std::shared_ptr<const engine::Asset> mineRewardData_text;
    std::shared_ptr<const engine::Asset> mineWorkerData_text;
    std::shared_ptr<const engine::Asset> farmLootData_text;
    std::shared_ptr<const engine::Asset> farmStorageData_text;
    std::shared_ptr<const engine::Asset> farmRewardData_text;
    std::shared_ptr<const engine::Asset> farmWorkerData_text;
    std::shared_ptr<const engine::Asset> residentialData_text;
    std::shared_ptr<const engine::Asset> grenadeSkillData_text;
    std::shared_ptr<const engine::Asset> mortarSkillData_text;
    std::shared_ptr<const engine::Asset> airstrikeSkillData_text;
    std::shared_ptr<const engine::Asset> electricFenceSkillData_text;
    std::shared_ptr<const engine::Asset> languageData_text;
    std::shared_ptr<const engine::Asset> languageFontAssetData_text;

    // Content paths of the default assets, used for a default asset left unset.
    static constexpr std::string_view shippedDefaultPaths[6] = {
        "data/defaults/UserData_Game.csv",     "data/defaults/UserData_Character.csv",
        "data/defaults/UserData_Resource.csv", "data/defaults/UserData_Mine.csv",
        "data/defaults/UserData_Farm.csv",     "data/defaults/UserData_Residential.csv",
    };

    void Bind(engine::Binder& b) override;
    // Both run the start-up once: whichever the engine calls first (the manager's first
    // activation) does the work, so other managers starting in the same frame find the data.
    void OnEnable() override;
    void Start() override;

    // Writes the missing defaults, then reads the tables. Runs once per manager; later calls
    // only report whether the tables loaded.
    bool Initialize();
    bool Initialized() const { return initialized_; }
    // Player data: reads the six default assets and writes the defaults the store lacks.
    void InitializeUserData();
    // Configuration tables: empties every lookup and reads all 23 tables in order. False (with
    // the error logged and kept in TablesError()) at the first malformed line or missing table.
    bool InitializeTables();
    bool TablesLoaded() const { return tablesLoaded_; }
    const std::string& TablesError() const { return tablesError_; }

    // The text asset field of a table.
    std::shared_ptr<const engine::Asset>& TableAsset(ConfigTable table);

    std::string ReadUserData(UserDataType key) const { return ReadUserData(NameOf(key)); }
    std::string ReadUserData(UserDataType_Mine key) const { return ReadUserData(NameOf(key)); }
    std::string ReadUserData(UserDataType_Farm key) const { return ReadUserData(NameOf(key)); }
    std::string ReadUserData(std::string_view key) const;

    // Integer readers: the stored text parsed as a decimal integer; nothing (with an error
    // naming the key and the value) when it is not one.
    std::optional<int32_t> ReadUserDataInt(UserDataType key) const {
        return ReadUserDataInt(NameOf(key));
    }
    std::optional<int32_t> ReadUserDataInt(UserDataType_Mine key) const {
        return ReadUserDataInt(NameOf(key));
    }
    std::optional<int32_t> ReadUserDataInt(UserDataType_Farm key) const {
        return ReadUserDataInt(NameOf(key));
    }
    std::optional<int32_t> ReadUserDataInt(std::string_view key) const;
    // "Depth" and "Exp" are 64-bit unsigned counters.
    std::optional<uint64_t> ReadUserDataUInt64(std::string_view key) const;

    // Writes and commits. False when the disk refused the commit: the value is kept (readers see
    // it), the player is told that progress cannot be saved and why (SaveHealth), and the next
    // commit, or the retry every few seconds, writes it. False too, with nothing kept, for a
    // value that is not UTF-8 text.
    bool UpdateUserData(UserDataType key, std::string_view value) {
        return UpdateUserData(NameOf(key), value);
    }
    bool UpdateUserData(UserDataType_Mine key, std::string_view value) {
        return UpdateUserData(NameOf(key), value);
    }
    bool UpdateUserData(UserDataType_Farm key, std::string_view value) {
        return UpdateUserData(NameOf(key), value);
    }
    bool UpdateUserData(std::string_view key, std::string_view value);
    // Several keys in one durable commit: after a crash, and for every reader, either all of them
    // hold their new values or none does. False (logged, with `error`) when the disk refused the
    // commit; then no key of the batch has changed.
    bool UpdateUserDataBatch(const engine::SaveStore::Batch& changes, std::string* error = nullptr);
    // Several keys that record what has already happened elsewhere (an account the online service
    // has made): they are set together and written in one commit, and when the disk refuses it
    // they stay set and the retry writes them all at once later, as UpdateUserData does for one
    // key. False (logged, nothing set) when a key or value is not UTF-8 text, or when the disk
    // refused the commit for now.
    bool KeepUserDataBatch(const engine::SaveStore::Batch& changes, std::string* error = nullptr);

    // While commits are refused, the store is written again every this many seconds of real
    // time (also while the battle is paused).
    static constexpr double saveRetrySeconds = 3.0;
    void Update() override;
    // Commits what the store holds now (SaveHealth hears how it went).
    bool RetrySave();

    // Writes every line of a defaults asset over the store (maintenance only).
    void ResetUserData(const engine::Asset& defaults);

    // Splits a defaults text into entries (header skipped, ",,,," and empty lines skipped). A
    // line without a comma, or one that is not UTF-8 text, is logged as an error naming
    // `source` and the line, and left out.
    static std::vector<UserData> ParseDefaults(std::string_view text,
                                               std::string_view source = "defaults");
    // Writes the defaults whose keys the store lacks; the first of two equal keys wins. The
    // additions are committed together.
    void EvaluateDefaults();

private:
    // Has the store tell SaveHealth how every commit of the player's data goes.
    static void WatchCommits(engine::SaveStore& store);
    std::shared_ptr<const engine::Asset> ResolveAsset(
        const std::shared_ptr<const engine::Asset>& field, std::string_view shippedPath) const;

    bool initialized_ = false;
    bool tablesLoaded_ = false;
    std::string tablesError_;
    double nextRetry_ = 0;
};

// Integer value of a stored number; logs an error naming the key and value when it is not one,
// and tells the player (SaveHealth) which value cannot be read.
std::optional<int32_t> ParseStoredInt(std::string_view key, std::string_view value);
std::optional<int64_t> ParseStoredInt64(std::string_view key, std::string_view value);
std::optional<uint64_t> ParseStoredUInt64(std::string_view key, std::string_view value);

}  // namespace game
