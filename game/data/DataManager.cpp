/*
 * Carries the player's progress and the configuration tables from text assets into memory and the
 * save store. Initialize drives start-up once: it resolves the default assets, parses them and
 * sets the keys the store lacks, then clears the lookups and fills them table by table until one
 * fails. Later reads and writes go straight to the store under userDataCategory. The outcome of a
 * commit reaches SaveHealth through an observer placed on the store, and Update asks SaveHealth
 * whether a retry is due. The writers that keep a refused value and Update share nextRetry_, which
 * spaces the attempts.
 */
#include "game/data/DataManager.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Utf8Check.h"
#include "game/core/Fatal.h"
#include "game/data/DataManagerAccess.h"
#include "game/data/SaveHealth.h"
#include "game/data/TableValues.h"

namespace game {
namespace {

// A text of blanks alone gives an empty view. The result points into the argument, so it must not
// outlive the text it was cut from.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// The result can be null, and the error is already logged then, so callers only have to test it
// and leave.
engine::SaveStore* Store() {
    engine::SaveStore* store = engine::Services::Get().saveStore;
    if (!store) engine::Log::Error("player data: no save store is set up");
    return store;
}

// Unscaled time of the run (it goes on while the battle is paused).
double RealTime() {
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->GetTime().unscaledTime : 0.0;
}

// Column 0 and column 1 of a defaults line (column 1 runs to the next comma or the line's end).
std::pair<std::string_view, std::string_view> KeyAndValue(std::string_view line, size_t c0) {
    // c0 must be the position of the line's first comma. For "Stone,100,x" c0 is 5 and c1 is 9, so
    // the value is the 3 characters from position 6, "100". For "Stone,100" there is no c1 and the
    // value runs to the end. Both views point into the line.
    size_t c1 = line.find(',', c0 + 1);
    return {
        line.substr(0, c0),
        line.substr(c0 + 1, c1 == std::string_view::npos ? std::string_view::npos : c1 - c0 - 1)};
}

std::string Describe(const engine::Asset& asset) {
    return asset.path.empty() ? asset.name : asset.path;
}

using AssetField = std::shared_ptr<const engine::Asset> DataManager::*;

// Indexed by the numeric value of ConfigTable, so the order here must be that of the enumerators.
// A swapped pair would still compile, as the fields share one type, but would feed one table's
// text to another table's reader.
constexpr AssetField tableFields[configTableCount] = {
    &DataManager::weaponData_text,
    &DataManager::creatureData_text,
    &DataManager::levelData_text,
    &DataManager::proceduralLevel_text,
    &DataManager::creatureSpawnRatio_text,
    &DataManager::unitLevelData_text,
    &DataManager::barrierData_text,
    &DataManager::engineerLevelData_text,
    &DataManager::mineLootData_text,
    &DataManager::mineStorageData_text,
    &DataManager::mineRewardData_text,
    &DataManager::mineWorkerData_text,
    &DataManager::farmLootData_text,
    &DataManager::farmStorageData_text,
    &DataManager::farmRewardData_text,
    &DataManager::farmWorkerData_text,
    &DataManager::residentialData_text,
    &DataManager::grenadeSkillData_text,
    &DataManager::mortarSkillData_text,
    &DataManager::airstrikeSkillData_text,
    &DataManager::electricFenceSkillData_text,
    &DataManager::languageData_text,
    &DataManager::languageFontAssetData_text,
};

// Runs parallel to defaultFieldNames and DataManager::shippedDefaultPaths: one index picks the
// field, its name and its fallback path, so the three lists must be changed together.
constexpr AssetField defaultFields[6] = {
    &DataManager::userData_game_text,     &DataManager::userData_character_text,
    &DataManager::userData_resource_text, &DataManager::userData_mine_text,
    &DataManager::userData_farm_text,     &DataManager::userData_residential_text,
};

constexpr std::string_view defaultFieldNames[6] = {
    "userData_game_text", "userData_character_text", "userData_resource_text",
    "userData_mine_text", "userData_farm_text",      "userData_residential_text",
};

}  // namespace

void DataManager::Bind(engine::Binder& b) {
    for (size_t i = 0; i < 6; ++i)
        b.Field(defaultFieldNames[i], this->*defaultFields[i], "text");
    for (const ConfigTableInfo& info : ConfigTableList()) {
        b.Field(info.field, this->*tableFields[static_cast<size_t>(info.table)], "text");
    }
}

// Returns the field itself, not a copy, so assigning through it replaces the asset the next
// InitializeTables reads.
std::shared_ptr<const engine::Asset>& DataManager::TableAsset(ConfigTable table) {
    return this->*tableFields[static_cast<size_t>(table)];
}

void DataManager::OnEnable() {
    // The core reaches the data through its DataAccess interface; a data manager made by hand
    // (not through the program's registration) answers it as well.
    InstallDataManagerAccess();
    Initialize();
}
void DataManager::Start() {
    Initialize();
}

bool DataManager::Initialize() {
    if (!initialized_) {
        // Set before the work, so a call arriving while start-up is still running does not begin
        // it again; it gets tablesLoaded_ as it stands, false until the last table is in. A failed
        // start-up is not repeated by later calls either.
        initialized_ = true;
        InitializeUserData();
        InitializeTables();
    }
    return tablesLoaded_;
}

std::shared_ptr<const engine::Asset> DataManager::ResolveAsset(
    const std::shared_ptr<const engine::Asset>& field, std::string_view shippedPath) const {
    // An asset that is set wins over the shipped path whatever its kind; callers check afterwards
    // that it is a text.
    if (field) return field;
    engine::AssetCatalogue* assets = engine::Services::Get().assets;
    if (!assets) return nullptr;
    return assets->LoadFile(shippedPath, "text");
}

// ----- player data -----------------------------------------------------------------------

std::vector<DataManager::UserData> DataManager::ParseDefaults(std::string_view text,
                                                              std::string_view source) {
    std::vector<UserData> out;
    int lineNumber = 0;  // 0 is the header
    while (!text.empty()) {
        size_t end = text.find('\n');
        // Without a further newline, end is npos and substr takes the whole rest, so a last line
        // that lacks a newline is still read.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (lineNumber++ == 0) continue;
        // Four commas in a row anywhere drop the line silently, even when text stands before them.
        if (line.empty() || line.find(",,,,") != std::string_view::npos) continue;
        if (size_t bad = engine::InvalidUtf8At(line); bad != std::string_view::npos) {
            engine::Log::Error(std::string(source) + " line " + std::to_string(lineNumber) +
                               " is not UTF-8 text (a bad byte at column " +
                               std::to_string(std::count(line.begin(), line.begin() + bad, ',')) +
                               "); the line is left out");
            continue;
        }
        size_t c0 = line.find(',');
        if (c0 == std::string_view::npos) {
            engine::Log::Error(std::string(source) + " line " + std::to_string(lineNumber) +
                               " has no comma between key and value: \"" + std::string(line) +
                               "\"");
            continue;
        }
        auto [key, value] = KeyAndValue(line, c0);
        out.push_back({std::string(key), std::string(value)});
    }
    return out;
}

void DataManager::InitializeUserData() {
    // Emptied first, so a repeated call rebuilds the list instead of appending a second copy.
    userDataList_default.clear();
    for (size_t i = 0; i < 6; ++i) {
        auto asset = ResolveAsset(this->*defaultFields[i], shippedDefaultPaths[i]);
        const auto* text = asset ? asset->As<engine::TextAsset>() : nullptr;
        if (!text) {
            engine::Log::Error(
                "player data: the defaults asset " + std::string(defaultFieldNames[i]) + " (" +
                std::string(shippedDefaultPaths[i]) + ") is not set or is not a text");
            // A missing default asset costs only its own entries; the other assets are still read.
            // This differs from the tables, where the first failure ends the reading.
            continue;
        }
        auto entries = ParseDefaults(text->text, Describe(*asset));
        userDataList_default.insert(userDataList_default.end(), entries.begin(), entries.end());
    }
    EvaluateDefaults();
}

void DataManager::EvaluateDefaults() {
    engine::SaveStore* store = Store();
    if (!store) return;
    // The observer must be in place before the commit below, so that SaveHealth also hears how
    // this first one goes.
    WatchCommits(*store);
    // A save recovered from its last good copy (or started anew) is told to the player, and
    // written at once, so the next start reads it as it is now.
    const engine::SaveStore::Recovery& recovery = store->RecoveryOf(userDataCategory);
    using Kind = engine::SaveStore::Recovery::Kind;
    if (recovery.kind != Kind::None) {
        SaveHealth::Current().Recovered(recovery.kind == Kind::LastGoodCopy
                                            ? SaveHealth::Recovery::LastGoodCopy
                                            : SaveHealth::Recovery::Defaults,
                                        recovery.keptAside.string());
    }
    // After a recovery this starts true, so the commit takes place even if the recovered data
    // lacks no default.
    bool added = recovery.kind != Kind::None;
    for (const UserData& d : userDataList_default) {
        // Keys set earlier in this loop count as present too, which is why the first of two equal
        // defaults wins and a stored value is never overwritten here.
        if (store->HasKey(userDataCategory, d.dataName)) continue;
        store->Set(userDataCategory, d.dataName, d.dataValue);
        added = true;
    }
    // One commit for all additions: the store then holds every default, exactly as with one
    // commit per key, without flushing the document a few hundred times on a first start.
    if (added) store->Commit(userDataCategory);
}

void DataManager::WatchCommits(engine::SaveStore& store) {
    // Every commit of the player's data, whoever makes it (the purse, the camp's ledger, this
    // manager), tells SaveHealth how it went.
    engine::SaveStore* watched = &store;
    store.SetCommitObserver(
        [watched](std::string_view root, const engine::SaveStore::Failure* failure) {
            if (root != userDataCategory) return;
            if (!failure) {
                SaveHealth::Current().CommitSucceeded();
                return;
            }
            // Looked up at the moment of failure rather than when the observer is installed, so
            // SaveHealth gets the current blocked state.
            bool broken = watched->RecoveryOf(userDataCategory).blocked;
            SaveHealth::Current().CommitFailed(failure->code, broken, failure->message);
        });
}

bool DataManager::RetrySave() {
    engine::SaveStore* store = Store();
    if (!store) return false;
    return store->Commit(userDataCategory);
}

void DataManager::Update() {
    if (!SaveHealth::Current().Failing()) return;
    const double now = RealTime();
    if (now < nextRetry_) return;
    // Moved on before the attempt, so a refused retry waits the full interval too. With a failure
    // at second 10 the next attempt comes at 13, and if that is refused, at 16 or the first frame
    // after it.
    nextRetry_ = now + saveRetrySeconds;
    if (RetrySave()) engine::Log::Warning("player data: saved again");
}

std::string DataManager::ReadUserData(std::string_view key) const {
    engine::SaveStore* store = Store();
    if (!store) return {};
    auto value = store->Get(userDataCategory, key);
    if (!value) {
        engine::Log::Error("player data has no key \"" + std::string(key) + "\"");
        return {};
    }
    // Copied into a string, because the trimmed view points into the local value. A missing key
    // returns empty text as well, so only the log tells it from a stored blank.
    return std::string(Trim(*value));
}

std::optional<int32_t> DataManager::ReadUserDataInt(std::string_view key) const {
    return ParseStoredInt(key, ReadUserData(key));
}

std::optional<uint64_t> DataManager::ReadUserDataUInt64(std::string_view key) const {
    return ParseStoredUInt64(key, ReadUserData(key));
}

bool DataManager::UpdateUserData(std::string_view key, std::string_view value) {
    engine::SaveStore* store = Store();
    if (!store) return false;
    // A value the store does not accept ends here without a commit, so no retry is scheduled. The
    // false further down is different: the value is already set and waits for a later commit.
    if (!store->Set(userDataCategory, key, value)) return false;
    if (store->Commit(userDataCategory)) return true;
    nextRetry_ = RealTime() + saveRetrySeconds;
    return false;
}

bool DataManager::UpdateUserDataBatch(const engine::SaveStore::Batch& changes, std::string* error) {
    engine::SaveStore* store = Store();
    if (!store) {
        if (error) *error = "no save store is set up";
        return false;
    }
    // nextRetry_ is left alone because a refused batch leaves nothing behind that a retry would
    // have to write.
    return store->CommitBatch(userDataCategory, changes, error);
}

bool DataManager::KeepUserDataBatch(const engine::SaveStore::Batch& changes, std::string* error) {
    engine::SaveStore* store = Store();
    if (!store) {
        if (error) *error = "no save store is set up";
        return false;
    }
    // Every pair is checked before the first is set. With one pass for both, a bad third entry
    // would leave the first two in the store.
    for (const auto& [key, value] : changes) {
        if (!engine::IsValidUtf8(key) || !engine::IsValidUtf8(value)) {
            if (error) *error = "the value of \"" + key + "\" is not UTF-8 text; nothing is kept";
            engine::Log::Error("player data: " + (error ? *error : std::string()));
            return false;
        }
    }
    for (const auto& [key, value] : changes)
        store->Set(userDataCategory, key, value);
    if (store->Commit(userDataCategory, error)) return true;
    nextRetry_ = RealTime() + saveRetrySeconds;
    return false;
}

void DataManager::ResetUserData(const engine::Asset& defaults) {
    const auto* text = defaults.As<engine::TextAsset>();
    if (!text) {
        engine::Log::Error("player data: reset asset " + Describe(defaults) + " is not a text");
        return;
    }
    std::string_view rest = text->text;
    bool header = true;
    while (true) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!header) {
            size_t c0 = line.find(',');
            // The first line without a comma ends the whole reset; the empty rest after a final
            // newline ends it the same way. Lines written before it stay written.
            if (c0 == std::string_view::npos) return;
            auto [key, value] = KeyAndValue(line, c0);
            // Each line is set and committed separately, and existing values are replaced, so of
            // two equal keys the later one remains, the reverse of EvaluateDefaults.
            UpdateUserData(key, value);
        }
        header = false;
        if (end == std::string_view::npos) return;
        rest = rest.substr(end + 1);
    }
}

// ----- configuration tables --------------------------------------------------------------

bool DataManager::InitializeTables() {
    // ReadTable appends to what a lookup holds, so a second reading without this would add to the
    // old rows.
    ClearTables();
    tablesLoaded_ = false;
    tablesError_.clear();
    for (const ConfigTableInfo& info : ConfigTableList()) {
        auto asset = ResolveAsset(TableAsset(info.table), info.shippedPath);
        const auto* text = asset ? asset->As<engine::TextAsset>() : nullptr;
        if (!text) {
            tablesError_ = std::string(info.name) + ": the table asset " + std::string(info.field) +
                           " (" + std::string(info.shippedPath) +
                           ") is not set or is not a text; the tables after it are not read";
            ReportFatal("configuration tables: " + tablesError_);  // logged as an error
            return false;
        }
        // A returned error means failure. The tables read before it, and the rows before the bad
        // line, stay in the lookups, so tablesLoaded_ and not the presence of rows tells whether
        // the data is complete.
        if (auto error = ReadTable(info.table, text->text, Describe(*asset))) {
            tablesError_ = error->Text() + "; the tables after it are not read";
            ReportFatal("configuration tables: " + tablesError_);  // logged as an error
            return false;
        }
    }
    tablesLoaded_ = true;
    engine::Log::Debug("configuration tables: all " + std::to_string(configTableCount) +
                       " tables read");
    return true;
}

// ----- stored numbers --------------------------------------------------------------------

namespace {

// Shared by the three readers below, which differ only in type, parser and the wording of the
// message. The parser's empty result is passed on unchanged, leaving the caller to choose what to
// do without a number.
template <class T>
std::optional<T> ParseStored(std::string_view key, std::string_view value,
                             std::optional<T> (*parse)(std::string_view), const char* what) {
    auto out = parse(value);
    if (!out) {
        engine::Log::Error("stored value of \"" + std::string(key) + "\" is not " + what + ": \"" +
                           std::string(value) + "\"");
        SaveHealth::Current().Unreadable(key, value);
    }
    return out;
}

}  // namespace

std::optional<int32_t> ParseStoredInt(std::string_view key, std::string_view value) {
    return ParseStored<int32_t>(key, value, &ParseTableInt, "a whole number");
}

std::optional<int64_t> ParseStoredInt64(std::string_view key, std::string_view value) {
    return ParseStored<int64_t>(key, value, &ParseTableInt64, "a whole number");
}

std::optional<uint64_t> ParseStoredUInt64(std::string_view key, std::string_view value) {
    return ParseStored<uint64_t>(key, value, &ParseTableUnsigned, "a whole number of 0 or more");
}

}  // namespace game
