/*
 * Turns the text of the game's configuration tables into records in memory. ReadTable looks up the
 * table's entry, rejects text that is not UTF-8, then sends the lines to a reader that suits the
 * table's shape: keyed rows, level waves, named settings, numbered ratio rows or a price record.
 * The records keep their values mostly as strings, and for some tables FillRows then builds typed
 * rows from them. One TableReader carries the error state through all these steps, and reading
 * ends at the first failure. ClearTables resets everything before a fresh load.
 */
#include "game/data/ConfigTables.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Utf8Check.h"
#include "game/data/TableBounds.h"
#include "game/data/TableValues.h"

namespace game {
namespace {

// The typed view of the rows read so far (a table read in parts appends). The columns' forms
// were checked as the lines were read, so a row that still does not parse is the reader's
// fault; it is reported like a malformed table rather than left out.
template <class Record, class Row>
void FillRows(TableReader& reader, const OrderedTable<Record>& records, OrderedTable<Row>& rows) {
    // Walks all the records on each call, not just the newest ones; the key check below makes that
    // harmless when a table arrives in several parts. With keys 1 to 10 already typed and 11 to 20
    // just read, only the last ten are parsed.
    for (const auto& [key, record] : records) {
        if (rows.Contains(key)) continue;
        auto row = RowOf(record);
        if (!row) {
            reader.Fail(0, "row \"" + key + "\" does not parse into its typed view");
            return;
        }
        rows.Add(key, *row);
    }
}

using V = ValueForm;

// The entries must stand in the order of the ConfigTable values, because InfoOf indexes this array
// with the enum value and does not search it. An entry out of place would give a table another
// table's name and line rule. The last member is the rule ReadTable passes on for splitting the
// text into record lines.
constexpr std::array<ConfigTableInfo, configTableCount> tableList{{
    {ConfigTable::Weapon, "WeaponData", "weaponData_text", "data/tables/WeaponData.csv",
     LineRule::Skip},
    {ConfigTable::Creature, "CreatureData", "creatureData_text", "data/tables/CreatureData.csv",
     LineRule::All},
    {ConfigTable::Level, "LevelData", "levelData_text", "data/tables/LevelData.csv", LineRule::All},
    {ConfigTable::ProceduralLevel, "ProceduralLevelData", "proceduralLevel_text",
     "data/tables/ProceduralLevelData.csv", LineRule::All},
    {ConfigTable::CreatureSpawnRatio, "CreatureSpawnRatio", "creatureSpawnRatio_text",
     "data/tables/CreatureSpawnRatio.csv", LineRule::All},
    {ConfigTable::UnitLevel, "UnitLevelData", "unitLevelData_text", "data/tables/UnitLevelData.csv",
     LineRule::Stop},
    {ConfigTable::Barrier, "BarrierData", "barrierData_text", "data/tables/BarrierData.csv",
     LineRule::Stop},
    {ConfigTable::EngineerLevel, "EngineerLevelData", "engineerLevelData_text",
     "data/tables/EngineerLevelData.csv", LineRule::Stop},
    {ConfigTable::MineLoot, "MineLootData", "mineLootData_text", "data/tables/MineLootData.csv",
     LineRule::Stop},
    {ConfigTable::MineStorage, "MineStorageData", "mineStorageData_text",
     "data/tables/MineStorageData.csv", LineRule::Stop},
    {ConfigTable::MineReward, "MineRewardData", "mineRewardData_text",
     "data/tables/MineRewardData.csv", LineRule::Stop},
    {ConfigTable::MineWorker, "MineWorkerData", "mineWorkerData_text",
     "data/tables/MineWorkerData.csv", LineRule::Stop},
    {ConfigTable::FarmLoot, "FarmLootData", "farmLootData_text", "data/tables/FarmLootData.csv",
     LineRule::Stop},
    {ConfigTable::FarmStorage, "FarmStorageData", "farmStorageData_text",
     "data/tables/FarmStorageData.csv", LineRule::Stop},
    {ConfigTable::FarmReward, "FarmRewardData", "farmRewardData_text",
     "data/tables/FarmRewardData.csv", LineRule::Stop},
    {ConfigTable::FarmWorker, "FarmWorkerData", "farmWorkerData_text",
     "data/tables/FarmWorkerData.csv", LineRule::Stop},
    {ConfigTable::Residential, "ResidentialData", "residentialData_text",
     "data/tables/ResidentialData.csv", LineRule::Stop},
    {ConfigTable::GrenadeSkill, "GrenadeSkillData", "grenadeSkillData_text",
     "data/tables/GrenadeSkillData.csv", LineRule::Stop},
    {ConfigTable::MortarSkill, "MortarSkillData", "mortarSkillData_text",
     "data/tables/MortarSkillData.csv", LineRule::Stop},
    {ConfigTable::AirstrikeSkill, "AirstrikeSkillData", "airstrikeSkillData_text",
     "data/tables/AirstrikeSkillData.csv", LineRule::Skip},
    {ConfigTable::ElectricFenceSkill, "ElectricFenceSkillData", "electricFenceSkillData_text",
     "data/tables/ElectricFenceSkillData.csv", LineRule::Skip},
    {ConfigTable::Language, "LanguageData", "languageData_text", "data/tables/LanguageData.csv",
     LineRule::Skip},
    {ConfigTable::LanguageFont, "LanguageFontAssetData", "languageFontAssetData_text",
     "data/tables/LanguageFontAssetData.csv", LineRule::Skip},
}};

// One column of a keyed table: where it is, what it is called, the form of its text and the
// record field it fills. Columns the game does not read are optional at the end of a line.
template <class R>
struct Column {
    // Zero-based position in the line. Column 0 is the key, which ReadKeyed takes by itself, so
    // the lists start at 1 or later.
    size_t index;
    // Used to name the column when a value is refused.
    std::string_view name;
    ValueForm form;
    // Points to a string member: the record keeps the text of the value, and typed numbers come
    // later, in RowOf.
    std::string R::*field;
    // False leaves the column out of the minimum line width. It is still offered to the reader, so
    // its field can be filled when the text is there.
    bool read = true;
};

// Reads a table keyed by column 0 into `out`. `keyForm` is the form of the key; `onRow` may
// fill further fields from the line (returning false after reporting a failure).
template <class R, class Extra>
void ReadKeyed(TableReader& reader, std::string_view text, LineRule rule, OrderedTable<R>& out,
               ValueForm keyForm, std::initializer_list<Column<R>> columns, Extra onRow) {
    // Works out the least number of columns a line must have. It starts at 1 for the key, and each
    // column that is read raises it to its index plus one. For the creature table the last read
    // column is 11 and columns 12 to 14 are optional, so 12 columns are enough.
    size_t required = 1;
    for (const Column<R>& c : columns) {
        if (c.read && c.index + 1 > required) required = c.index + 1;
    }
    // Maps each accepted key to its line, so that a duplicate can be reported with the place of
    // its first use. It lives for one call and knows only the keys of this text.
    std::unordered_map<std::string, int> firstLine;
    // Returning false from the callback ends the reading, so the lines after a failed one are not
    // looked at. Records accepted before the failure remain in the output.
    ForEachRecordLine(text, rule, [&](const TableLine& line) {
        // Must come before any column is used: the extra handlers may index line.columns directly
        // and rely on this width check.
        if (!reader.RequireColumns(line, required)) return false;
        std::string key;
        if (!reader.Take(line, 0, "key", keyForm, key)) return false;
        R record{};
        // Columns are taken in the order of the list, and the first value refused ends the line.
        // The record is still local at this point, so a half-filled one never reaches the output.
        for (const Column<R>& c : columns) {
            if (!reader.Take(line, c.index, c.name, c.form, record.*(c.field))) return false;
        }
        // Runs after the listed columns are filled and before the key is stored, so a handler can
        // add to the record or refuse the whole line. Its own error is reported ahead of a
        // duplicate key.
        if (!onRow(line, key, record)) return false;
        if (auto it = firstLine.find(key); it != firstLine.end()) {
            return reader.Fail(
                line.line, 0, "key",
                "the key \"" + key + "\" is already used on line " + std::to_string(it->second));
        }
        // The key has to be copied into the map before the next line moves it away; in the other
        // order the map would receive a moved-from string.
        firstLine.emplace(key, line.line);
        out.Add(std::move(key), std::move(record));
        return true;
    });
}

// For tables whose columns fill the record completely: the extra handler accepts every line and
// adds nothing.
template <class R>
void ReadKeyed(TableReader& reader, std::string_view text, LineRule rule, OrderedTable<R>& out,
               ValueForm keyForm, std::initializer_list<Column<R>> columns) {
    ReadKeyed(reader, text, rule, out, keyForm, columns,
              [](const TableLine&, const std::string&, R&) { return true; });
}

// Reads the level table, where column 1 packs a whole wave into one cell and so needs its own
// parser. Entries are separated by "-" and hold a kind and a count around ":". For example
// "Rat:5-Dog:3" becomes two entries, five of Rat followed by three of Dog. The other columns are
// plain text and go through the usual column list.
void ReadLevels(TableReader& reader, std::string_view text, LineRule rule,
                OrderedTable<LevelData>& out) {
    ReadKeyed<LevelData>(
        reader, text, rule, out, V::Integer,
        {{2, "dialogue", V::Text, &LevelData::dialogue},
         {3, "gem", V::Text, &LevelData::gem, false},
         {4, "gold", V::Text, &LevelData::gold, false},
         {5, "ad", V::Text, &LevelData::ad, false}},
        [&](const TableLine& line, const std::string&, LevelData& level) {
            // Indexing without a check is possible because "dialogue" at index 2 is a read column,
            // so ReadKeyed has already required at least three columns.
            std::string_view list = line.columns[1];
            // Sum of the counts in this level, 64 bits wide to leave room for the addition that
            // comes before the limit check.
            int64_t total = 0;
            while (true) {
                size_t dash = list.find('-');
                // For the last entry dash is npos, and substr then takes all that is left. Since
                // "-" always separates, neither a kind nor a count can contain it: "Rat:-5" splits
                // into "Rat:" and "5" and is refused.
                std::string_view entry = list.substr(0, dash);
                size_t colon = entry.find(':');
                // This also catches an empty cell and a trailing separator. "Rat:5-" leaves an
                // empty second entry, which has no ":" and fails the level.
                if (colon == std::string_view::npos) {
                    return reader.Fail(line.line, 1, "spawnedCreatures",
                                       "the entry \"" + std::string(entry) +
                                           "\" has no \":\" between kind and count");
                }
                std::string_view kind = entry.substr(0, colon);
                std::string_view count = entry.substr(colon + 1);
                // Keeps only the text up to a second colon, so "Rat:5:x" has the count 5 and the
                // rest is ignored. Without a second colon, find gives npos and the count stays
                // whole.
                count = count.substr(0, count.find(':'));
                if (kind.empty()) {
                    return reader.Fail(
                        line.line, 1, "spawnedCreatures",
                        "the entry \"" + std::string(entry) + "\" names no creature kind");
                }
                auto number = ParseTableInt(count);
                if (!number) {
                    return reader.Fail(line.line, 1, "spawnedCreatures",
                                       "the count \"" + std::string(count) + "\" of " +
                                           std::string(kind) + " is not a whole number");
                }
                // A count can be a whole number and still lie outside the accepted range, so the
                // bounds are checked separately. A result here is the reason for refusal and
                // completes the sentence of the message.
                if (auto why = reader.CheckNumberBounds(count, V::Integer, "spawnedCreatures")) {
                    return reader.Fail(line.line, 1, "spawnedCreatures",
                                       "the count of " + std::string(kind) + " " + *why);
                }
                // The limit is tested after each entry, so an oversized level stops before its
                // later entries are parsed. The total reported then covers only the entries so
                // far, which is why the message says "or more".
                total += *number;
                if (total > maxWaveCreatures) {
                    return reader.Fail(line.line, 1, "spawnedCreatures",
                                       "the level brings " + std::to_string(total) +
                                           " creatures or more; a wave brings at most " +
                                           std::to_string(maxWaveCreatures));
                }
                // The order of the cell is kept, and a kind named twice stays as two entries.
                // GetLevelCreatureAsList later expands them in this same order.
                level.spawnedCreatures.push_back({std::string(kind), *number});
                if (dash == std::string_view::npos) break;
                list = list.substr(dash + 1);
            }
            return true;
        });
}

// Reads a table with one setting per line, found by name in column 0, into a single record. Lines
// may come in any order. A setting with no line is not reported, and its field keeps the value it
// had.
void ReadProcedural(TableReader& reader, std::string_view text, LineRule rule,
                    ProceduralLevelData& out) {
    // Pairs the name searched for in column 0 with the field its value goes to. Supporting another
    // setting takes one more entry in the list below and a string field in the record.
    struct Setting {
        std::string_view rowName;
        std::string ProceduralLevelData::*field;
    };
    static constexpr Setting settings[] = {
        {"MaxNumber", &ProceduralLevelData::maxNumber},
        {"PerStageNumberIncrease", &ProceduralLevelData::perStageIncrease},
        {"AdDisplayInterval", &ProceduralLevelData::adDisplayInterval},
        {"GoldGainMultiplier", &ProceduralLevelData::goldGainMultiplier},
    };
    ForEachRecordLine(text, rule, [&](const TableLine& line) {
        for (const Setting& s : settings) {
            // A match anywhere in the cell counts, so text around the name does no harm. The first
            // setting in the list that matches wins; a new name that contains an existing one
            // would have to stand before it.
            if (line.columns[0].find(s.rowName) == std::string_view::npos) continue;
            // The width is checked only once a setting has been recognised, so a line with just a
            // heading in it does not fail the table.
            if (!reader.RequireColumns(line, 2)) return false;
            // Leaves the loop either way: a line fills at most one setting, and a refused value
            // ends the reading.
            return reader.Take(line, 1, s.rowName, V::Integer, out.*(s.field));
        }
        return true;  // a line that names no setting is ignored
    });
}

// Reads one list of ratios per line, stored under the line's number and not under a key from the
// text. Inserting or moving a line therefore renumbers the rows behind it.
void ReadSpawnRatios(TableReader& reader, std::string_view text, LineRule rule,
                     std::map<int32_t, CreatureSpawnRatio>& out) {
    int32_t key = 0;
    ForEachRecordLine(text, rule, [&](const TableLine& line) {
        ++key;  // the n-th line after the header is row n, whatever its column 0 says
        if (!reader.RequireColumns(line, 2)) return false;
        CreatureSpawnRatio row;
        // The cell holds whole numbers joined by "_": "70_20_10" gives the list 70, 20, 10 in that
        // order. The list may have any length, and a cell without "_" gives a single ratio.
        std::string_view parts = line.columns[1];
        while (true) {
            size_t cut = parts.find('_');
            std::string_view part = parts.substr(0, cut);
            auto ratio = ParseTableInt(part);
            if (!ratio) {
                return reader.Fail(line.line, 1, "spawnRatio",
                                   "the ratio \"" + std::string(part) + "\" is not a whole number");
            }
            // As with the creature counts, a number that parses must also lie within the accepted
            // bounds before it is kept.
            if (auto why = reader.CheckNumberBounds(part, V::Integer, "spawnRatio")) {
                return reader.Fail(line.line, 1, "spawnRatio", "the ratio " + *why);
            }
            row.spawnRatio.push_back(*ratio);
            if (cut == std::string_view::npos) break;
            parts = parts.substr(cut + 1);
        }
        // The row is stored only after its whole cell has parsed. Assigning through the index
        // replaces a row already held under that number.
        out[key] = std::move(row);
        return true;
    });
}

// Worker and residential settings: taken by line position. The first line's column 1 is a
// limit the game does not read; the second line holds the two prices.
template <class R>
void ReadPriceRecord(TableReader& reader, std::string_view text, LineRule rule, R& out,
                     std::string R::*limit, std::string_view limitName, std::string R::*firstPrice,
                     std::string_view firstName, std::string R::*secondPrice,
                     std::string_view secondName) {
    // Counts record lines as they arrive. It selects what a line means, and after the loop it
    // shows whether the price line was reached.
    int position = 0;
    ForEachRecordLine(text, rule, [&](const TableLine& line) {
        ++position;
        // The limit is taken as plain text, so its content is not held to a number form. Returning
        // the result of Take moves on to the price line or stops on an error.
        if (position == 1) return reader.Take(line, 1, limitName, V::Text, out.*limit);
        // The prices stand in columns 1 and 2, so three columns are needed; column 0 is not looked
        // at.
        if (!reader.RequireColumns(line, 3)) return false;
        if (!reader.Take(line, 1, firstName, V::Integer, out.*firstPrice)) return false;
        if (!reader.Take(line, 2, secondName, V::Integer, out.*secondPrice)) return false;
        // False here means finished, not failed. The outcome has to be read from reader.Error(),
        // which is still empty after a good price line.
        return false;  // further lines are ignored
    });
    // A table with no lines or only the limit line would otherwise pass with empty prices. The
    // error test comes first so that a failure on the first line, where position is also 1, keeps
    // its own message.
    if (!reader.Error() && position < 2) {
        reader.Fail(0, "needs a second line with the prices (" + std::string(firstName) + ", " +
                           std::string(secondName) + ")");
    }
}

}  // namespace

// Exposes the whole list for callers that go through all the tables; it is constant data and can
// be held by reference.
const std::array<ConfigTableInfo, configTableCount>& ConfigTableList() {
    return tableList;
}

// Direct lookup with no range check: the value must be one of the listed tables, and the enum must
// count from 0 in the order of tableList.
const ConfigTableInfo& InfoOf(ConfigTable table) {
    return tableList[static_cast<size_t>(table)];
}

// Assigns a freshly built object, which resets the text records and the typed rows together. Both
// must go before a table is loaded anew: FillRows skips keys that already have a typed row, so
// changed values would not reach a view left in place.
void ConfigTables::ClearTables() {
    *this = ConfigTables{};
}

// Reads one table's text into its records and returns the error, or nothing when the text was
// accepted. It first checks the encoding, then fills the string records, then the typed rows.
// Calling it again for a keyed table adds to what is held. The source is given to the reader along
// with the table's name to identify the input.
std::optional<TableError> ConfigTables::ReadTable(ConfigTable table, std::string_view text,
                                                  std::string_view source) {
    const ConfigTableInfo& info = InfoOf(table);
    TableReader reader{std::string(info.name), std::string(source)};
    const LineRule rule = info.rule;
    // The whole text is checked before any line is parsed, so text with a bad encoding leaves the
    // tables untouched.
    if (size_t bad = engine::InvalidUtf8At(text); bad != std::string_view::npos) {
        // Where the bad byte is, as an editor shows it: the line, and the column by commas.
        std::string_view before = text.substr(0, bad);
        // Finds the start of the line with the bad byte: just after the last newline before it, or
        // 0 when it is on the first line.
        size_t lineStart = before.rfind('\n');
        lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        std::string_view head = before.substr(lineStart);
        const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
        const int column = static_cast<int>(std::count(head.begin(), head.end(), ','));
        char byte[8];
        // The cast matters where char is signed: 0xFF would otherwise widen to a negative int and
        // print as FFFFFFFF. With it the result is four characters and a terminator, which fits
        // the buffer.
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
        reader.Fail(line, column, {},
                    "the byte " + std::string(byte) + " after \"" + std::string(head) +
                        "\" is not UTF-8 text");
        return reader.Error();
    }
    // Each case ties column positions to record fields. Inserting a column in a table means
    // shifting the indexes after it here; a wrong index goes unnoticed whenever the neighbouring
    // value has an acceptable form.
    switch (table) {
        // All 17 listed columns are read, so a weapon line needs 18 columns with its key.
        case ConfigTable::Weapon:
            ReadKeyed<WeaponData>(
                reader, text, rule, weaponDataMapping, V::Name,
                {{1, "category", V::WeaponCategory, &WeaponData::category},
                 {2, "sprite", V::Name, &WeaponData::sprite},
                 {3, "animationController", V::Name, &WeaponData::animationController},
                 {4, "damage", V::Integer, &WeaponData::damage},
                 {5, "audioSet", V::Name, &WeaponData::audioSet},
                 {6, "effectSet", V::Name, &WeaponData::effectSet},
                 {7, "maxDistance", V::Integer, &WeaponData::maxDistance},
                 {8, "accuracy", V::Integer, &WeaponData::accuracy},
                 {9, "rof", V::Number, &WeaponData::rof},
                 {10, "spreadRadius", V::Number, &WeaponData::spreadRadius},
                 {11, "penetration", V::Text, &WeaponData::penetration},
                 {12, "bullets", V::Text, &WeaponData::bullets},
                 {13, "minLevel", V::Text, &WeaponData::minLevel},
                 {14, "price_gold", V::Integer, &WeaponData::price_gold},
                 {15, "price_gem", V::Integer, &WeaponData::price_gem},
                 {16, "character", V::Name, &WeaponData::character},
                 {17, "damageDelay", V::Number, &WeaponData::damageDelay}});
            break;
        // The last three columns are marked as not read, so a creature line may end after
        // unlockedLevel.
        case ConfigTable::Creature:
            ReadKeyed<CreatureData>(
                reader, text, rule, creaturenDataMapping, V::Name,
                {{1, "hp", V::Integer, &CreatureData::hp},
                 {2, "speed", V::Integer, &CreatureData::speed},
                 {3, "damage", V::Integer, &CreatureData::damage},
                 {4, "exp", V::Integer, &CreatureData::exp},
                 {5, "gold", V::Integer, &CreatureData::gold},
                 {6, "gem", V::Integer, &CreatureData::gem},
                 {7, "displayName", V::Text, &CreatureData::displayName},
                 {8, "difficulty", V::Text, &CreatureData::difficulty},
                 {9, "attackRange", V::Number, &CreatureData::attackRange},
                 {10, "aiType", V::AIType, &CreatureData::aiType},
                 {11, "unlockedLevel", V::Integer, &CreatureData::unlockedLevel},
                 {12, "damageIncrease", V::Text, &CreatureData::damageIncrease, false},
                 {13, "healthIncrease", V::Text, &CreatureData::healthIncrease, false},
                 {14, "growthEveryNth", V::Text, &CreatureData::growthEveryNth, false}});
            break;
        case ConfigTable::Level:
            ReadLevels(reader, text, rule, levelDataMapping);
            break;
        // Not a keyed table: its lines are recognised by the setting names they contain.
        case ConfigTable::ProceduralLevel:
            ReadProcedural(reader, text, rule, proceduralLevelDataMapping);
            break;
        // The rows go into a map ordered by line number, not into a table with text keys.
        case ConfigTable::CreatureSpawnRatio:
            ReadSpawnRatios(reader, text, rule, creatureSpawnRatioDataMapping);
            break;
        case ConfigTable::UnitLevel:
            ReadKeyed<UnitLevelData>(reader, text, rule, unitLevelDataMapping, V::Integer,
                                     {{1, "nextLevelExp", V::Integer, &UnitLevelData::nextLevelExp},
                                      {2, "rankIcon", V::Name, &UnitLevelData::rankIcon},
                                      {3, "accuracy", V::Integer, &UnitLevelData::accuracy},
                                      {4, "damage", V::Text, &UnitLevelData::damage},
                                      {5, "strength", V::Number, &UnitLevelData::strength},
                                      {6, "speed", V::Number, &UnitLevelData::speed}});
            break;
        case ConfigTable::Barrier:
            ReadKeyed<BarrierData>(reader, text, rule, barrierDataMapping, V::Integer,
                                   {{1, "name", V::Text, &BarrierData::name},
                                    {2, "prefabName", V::Name, &BarrierData::prefabName},
                                    {3, "iconName", V::Name, &BarrierData::iconName},
                                    {4, "hp", V::Integer, &BarrierData::hp},
                                    {5, "goldCost", V::Integer, &BarrierData::goldCost},
                                    {6, "gemCost", V::Integer, &BarrierData::gemCost}});
            break;
        case ConfigTable::EngineerLevel:
            ReadKeyed<EngineerLevelData>(
                reader, text, rule, engineerLevelDataMapping, V::Integer,
                {{1, "repairAmount", V::Integer, &EngineerLevelData::repairAmount},
                 {2, "duration", V::Number, &EngineerLevelData::duration},
                 {3, "regenTime", V::Number, &EngineerLevelData::regenTime},
                 {4, "gold", V::Integer, &EngineerLevelData::gold},
                 {5, "gem", V::Integer, &EngineerLevelData::gem},
                 {6, "skillCost", V::Integer, &EngineerLevelData::skillCost}});
            break;
        // The key is the loot's name, while "level" is an ordinary column. FarmLoot below has the
        // same layout, with minExp in the place of minDepth.
        case ConfigTable::MineLoot:
            ReadKeyed<MineLootData>(
                reader, text, rule, mineLootDataMapping, V::Name,
                {{1, "level", V::Text, &MineLootData::level},
                 {2, "displayName", V::Text, &MineLootData::displayName},
                 {3, "spriteImage", V::Name, &MineLootData::spriteImage},
                 {4, "price", V::Integer, &MineLootData::price},
                 {5, "minDepth", V::Unsigned, &MineLootData::minDepth},
                 {6, "minSkillLevelRequired", V::Text, &MineLootData::minSkillLevelRequired},
                 {7, "chance", V::Number, &MineLootData::chance}});
            break;
        case ConfigTable::MineStorage:
            ReadKeyed<MineStorageData>(
                reader, text, rule, mineStorageDataMapping, V::Integer,
                {{1, "displayName", V::Text, &MineStorageData::displayName},
                 {2, "upgradeCost_Gold", V::Integer, &MineStorageData::upgradeCost_Gold},
                 {3, "upgradeCost_Gem", V::Integer, &MineStorageData::upgradeCost_Gem},
                 {4, "capacity", V::Integer, &MineStorageData::capacity}},
                [](const TableLine&, const std::string& key, MineStorageData& row) {
                    // The key is not a listed column, so it is copied into the record here to let
                    // a row tell its own level. The copy is made while the key is still intact,
                    // before ReadKeyed moves it into the table.
                    row.level = key;
                    return true;
                });
            break;
        case ConfigTable::MineReward:
            ReadKeyed<MineRewardData>(
                reader, text, rule, mineRewardDataMapping, V::Name,
                {{1, "gemGainChance", V::Number, &MineRewardData::gemGainChance}});
            break;
        // One record for the whole table. The member pointers tell the shared reader which field
        // takes the limit and which take the two prices, gold first and gem second; swapping them
        // would swap the prices without an error.
        case ConfigTable::MineWorker:
            ReadPriceRecord<MineWorkerData>(reader, text, rule, mineWorkerDataMapping,
                                            &MineWorkerData::maxWorker, "maxWorker",
                                            &MineWorkerData::workerPrice_gold, "workerPrice_gold",
                                            &MineWorkerData::workerPrice_gem, "workerPrice_gem");
            break;
        case ConfigTable::FarmLoot:
            ReadKeyed<FarmLootData>(
                reader, text, rule, farmLootDataMapping, V::Name,
                {{1, "level", V::Text, &FarmLootData::level},
                 {2, "displayName", V::Text, &FarmLootData::displayName},
                 {3, "spriteImage", V::Name, &FarmLootData::spriteImage},
                 {4, "price", V::Integer, &FarmLootData::price},
                 {5, "minExp", V::Unsigned, &FarmLootData::minExp},
                 {6, "minSkillLevelRequired", V::Text, &FarmLootData::minSkillLevelRequired},
                 {7, "chance", V::Number, &FarmLootData::chance}});
            break;
        case ConfigTable::FarmStorage:
            ReadKeyed<FarmStorageData>(
                reader, text, rule, farmStorageDataMapping, V::Integer,
                {{1, "displayName", V::Text, &FarmStorageData::displayName},
                 {2, "upgradeCost_Gold", V::Integer, &FarmStorageData::upgradeCost_Gold},
                 {3, "upgradeCost_Gem", V::Integer, &FarmStorageData::upgradeCost_Gem},
                 {4, "capacity", V::Integer, &FarmStorageData::capacity}},
                [](const TableLine&, const std::string& key, FarmStorageData& row) {
                    row.level = key;
                    return true;
                });
            break;
        case ConfigTable::FarmReward:
            ReadKeyed<FarmRewardData>(
                reader, text, rule, farmRewardDataMapping, V::Name,
                {{1, "gemGainChance", V::Number, &FarmRewardData::gemGainChance}});
            break;
        case ConfigTable::FarmWorker:
            ReadPriceRecord<FarmWorkerData>(reader, text, rule, farmWorkerDataMapping,
                                            &FarmWorkerData::maxWorker, "maxWorker",
                                            &FarmWorkerData::workerPrice_gold, "workerPrice_gold",
                                            &FarmWorkerData::workerPrice_gem, "workerPrice_gem");
            break;
        // Same shape as the worker tables, but the first price is in grain.
        case ConfigTable::Residential:
            ReadPriceRecord<ResidentialData>(
                reader, text, rule, residentialDataMapping, &ResidentialData::maxPopulation,
                "maxPopulation", &ResidentialData::populationPrice_grain, "populationPrice_grain",
                &ResidentialData::populationPrice_gem, "populationPrice_gem");
            break;
        case ConfigTable::GrenadeSkill:
            ReadKeyed<GrenadeSkillData>(
                reader, text, rule, grenadeSkillDataMapping, V::Integer,
                {{1, "Cooldown", V::Number, &GrenadeSkillData::Cooldown},
                 {2, "distance", V::Number, &GrenadeSkillData::distance},
                 {3, "perUnitCastingCost", V::Integer, &GrenadeSkillData::perUnitCastingCost},
                 {4, "unlockCostGold", V::Integer, &GrenadeSkillData::unlockCostGold},
                 {5, "unlockCostGem", V::Integer, &GrenadeSkillData::unlockCostGem},
                 {6, "damage", V::Integer, &GrenadeSkillData::damage},
                 {7, "spreadDistance", V::Number, &GrenadeSkillData::spreadDistance},
                 {8, "prefab", V::Text, &GrenadeSkillData::prefab},
                 {9, "prefabScale", V::Number, &GrenadeSkillData::prefabScale}});
            break;
        case ConfigTable::MortarSkill:
            ReadKeyed<MortarSkillData>(
                reader, text, rule, mortarSkillDataMapping, V::Integer,
                {{1, "cooldown", V::Number, &MortarSkillData::cooldown},
                 {2, "mortarNumber", V::Integer, &MortarSkillData::mortarNumber},
                 {3, "duration", V::Number, &MortarSkillData::duration},
                 {4, "cooldownPerShot", V::Number, &MortarSkillData::cooldownPerShot},
                 {5, "unlockCost_gold", V::Integer, &MortarSkillData::unlockCost_gold},
                 {6, "unlockCost_gem", V::Integer, &MortarSkillData::unlockCost_gem},
                 {7, "damagePerShot", V::Integer, &MortarSkillData::damagePerShot},
                 {8, "prefab", V::Text, &MortarSkillData::prefab},
                 {9, "prefabScale", V::Number, &MortarSkillData::prefabScale},
                 {10, "skillCost", V::Integer, &MortarSkillData::skillCost}});
            break;
        // The columns follow the mortar table, but duration and cooldownPerShot are taken as plain
        // text here and not as numbers.
        case ConfigTable::AirstrikeSkill:
            ReadKeyed<AirstrikeSkillData>(
                reader, text, rule, airstrikeSkillDataMapping, V::Integer,
                {{1, "cooldown", V::Number, &AirstrikeSkillData::cooldown},
                 {2, "strikeNumber", V::Integer, &AirstrikeSkillData::strikeNumber},
                 {3, "duration", V::Text, &AirstrikeSkillData::duration},
                 {4, "cooldownPerShot", V::Text, &AirstrikeSkillData::cooldownPerShot},
                 {5, "unlockCost_gold", V::Integer, &AirstrikeSkillData::unlockCost_gold},
                 {6, "unlockCost_gem", V::Integer, &AirstrikeSkillData::unlockCost_gem},
                 {7, "damagePerShot", V::Integer, &AirstrikeSkillData::damagePerShot},
                 {8, "prefab", V::Text, &AirstrikeSkillData::prefab},
                 {9, "prefabScale", V::Number, &AirstrikeSkillData::prefabScale},
                 {10, "skillCost", V::Integer, &AirstrikeSkillData::skillCost}});
            break;
        // The order differs from the mortar and airstrike tables: skillCost comes before the two
        // unlock costs, and there is no count of shots. A column list copied from those cases
        // would fill the wrong fields.
        case ConfigTable::ElectricFenceSkill:
            ReadKeyed<ElectricFenceSkillData>(
                reader, text, rule, electricFenceSkillDataMapping, V::Integer,
                {{1, "cooldown", V::Number, &ElectricFenceSkillData::cooldown},
                 {2, "duration", V::Integer, &ElectricFenceSkillData::duration},
                 {3, "damagePerSecond", V::Integer, &ElectricFenceSkillData::damagePerSecond},
                 {4, "prefab", V::Text, &ElectricFenceSkillData::prefab},
                 {5, "prefabScale", V::Text, &ElectricFenceSkillData::prefabScale},
                 {6, "skillCost", V::Integer, &ElectricFenceSkillData::skillCost},
                 {7, "unlockCost_gold", V::Integer, &ElectricFenceSkillData::unlockCost_gold},
                 {8, "unlockCost_gem", V::Integer, &ElectricFenceSkillData::unlockCost_gem}});
            break;
        // Each language takes two neighbouring columns, its text and then its font asset. Another
        // language needs such a pair here and two fields in LanguageData.
        case ConfigTable::Language:
            ReadKeyed<LanguageData>(
                reader, text, rule, languageDataMapping, V::Name,
                {{1, "english", V::Text, &LanguageData::english},
                 {2, "englishFontAsset", V::Name, &LanguageData::englishFontAsset},
                 {3, "korean", V::Text, &LanguageData::korean},
                 {4, "koreanFontAsset", V::Name, &LanguageData::koreanFontAsset},
                 {5, "russian", V::Text, &LanguageData::russian},
                 {6, "russianFontAsset", V::Name, &LanguageData::russianFontAsset}},
                [](const TableLine&, const std::string& key, LanguageData& row) {
                    // Keeps the text's key in the record as well, so a row passed on alone can
                    // still be identified.
                    row.dataName = key;
                    return true;
                });
            break;
        case ConfigTable::LanguageFont:
            ReadKeyed<LanguageFontAssetData>(
                reader, text, rule, languageFontAssetDataMapping, V::Name,
                {{1, "defaultFont", V::Name, &LanguageFontAssetData::defaultFont},
                 {2, "titleFont", V::Name, &LanguageFontAssetData::titleFont}});
            break;
    }
    // Typed rows are built only from a table that read without error. After a failure the string
    // records may hold the lines before the bad one, but none of them are typed by this call.
    if (!reader.Error()) {
        switch (table) {
            case ConfigTable::Creature:
                // Each call must pair a mapping with its own typed table. FillRows may itself
                // report a failure, which the final return passes on.
                FillRows(reader, creaturenDataMapping, creatureRows);
                break;
            case ConfigTable::Weapon:
                FillRows(reader, weaponDataMapping, weaponRows);
                break;
            case ConfigTable::UnitLevel:
                FillRows(reader, unitLevelDataMapping, unitLevelRows);
                break;
            case ConfigTable::Barrier:
                FillRows(reader, barrierDataMapping, barrierRows);
                break;
            case ConfigTable::EngineerLevel:
                FillRows(reader, engineerLevelDataMapping, engineerLevelRows);
                break;
            case ConfigTable::GrenadeSkill:
                FillRows(reader, grenadeSkillDataMapping, grenadeSkillRows);
                break;
            case ConfigTable::MortarSkill:
                FillRows(reader, mortarSkillDataMapping, mortarSkillRows);
                break;
            case ConfigTable::AirstrikeSkill:
                FillRows(reader, airstrikeSkillDataMapping, airstrikeSkillRows);
                break;
            case ConfigTable::ElectricFenceSkill:
                FillRows(reader, electricFenceSkillDataMapping, electricFenceSkillRows);
                break;
            // The remaining tables get no typed view in this step; their string records are the
            // result.
            default:
                break;
        }
    }
    // Covers both stages: an error from reading the lines or one from building the typed rows.
    return reader.Error();
}

// Expands a level's wave into one name per creature, in table order: Rat with 2 and Dog with 1
// give Rat, Rat, Dog. For levels that came through ReadLevels the length stays within
// maxWaveCreatures, since the total was checked there.
std::vector<std::string> ConfigTables::GetLevelCreatureAsList(int level) const {
    std::vector<std::string> out;
    // Keys are compared as text, so the level is written in plain decimal: level 7 finds the key
    // "7" but would not find "07".
    const LevelData* row = levelDataMapping.Find(std::to_string(level));
    // An unknown level is logged and yields an empty list, so the caller sees a wave without
    // creatures.
    if (!row) {
        engine::Log::Error("the level table has no level " + std::to_string(level));
        return out;
    }
    for (const SpawnedCreature& entry : row->spawnedCreatures) {
        // A count of zero adds no name, so such an entry leaves no trace in the list.
        for (int32_t i = 0; i < entry.creatureNumber; ++i)
            out.push_back(entry.creatureName);
    }
    return out;
}

}  // namespace game
