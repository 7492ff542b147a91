// The content check: every cross-reference of the shipped data resolves. Enumeration names in the
// tables parse, every key the game reads has a default, every text key used by code, templates
// or data exists in English, Korean and Russian, the spawn ratio rows fit the creature kinds, the
// loot tables keep the order the production relies on, and the generated waves of levels 1 to 200
// are never empty and grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../data/DataFixture.h"
#include "game/battle/CreatureNameKeys.h"
#include "game/core/Enums.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"

namespace {

namespace fs = std::filesystem;
using game::DataManager;

// Both roots come from macros the build defines. The tests below read files under them directly,
// beside what DataManager loads, so the tables can be compared with the templates and with the
// game's source text.
const fs::path contentRoot = BULWARK_SHIPPED_CONTENT;
const fs::path sourceRoot = BULWARK_SOURCE_DIR;

// The creature kinds among the pool tags.
const std::vector<std::string> creatureKinds = {
    "F_Zombie_01",        "M_Zombie_01", "M_Zombie_Test",
    "M_Zombie_Boomer_01", "M_Zombie_21", "M_Zombie_Giant_01",
    "Larva_01",           "Larva_02",    "Larva_03"};

// Text keys the game's code asks for by name.
const std::vector<std::string> namedTextKeys = {"Miss",
                                                "Damage",
                                                "Exp",
                                                "LevelUp",
                                                "Repair",
                                                "Level",
                                                "DefensiveWall",
                                                "Wave",
                                                "Depth",
                                                "Capacity",
                                                "Waiting",
                                                "Reward",
                                                "Accept",
                                                "Hire",
                                                "CurrentPopulation",
                                                "CurrentNumber",
                                                "MaxReached",
                                                "Number",
                                                "NextLevel",
                                                "Mortar",
                                                "Airstrike",
                                                "ElectricFence",
                                                "Grenade",
                                                "WallNextLevel",
                                                "RepairNextLevel",
                                                "GrenadeNextLevel",
                                                "CurrentLevel",
                                                "SurvivedPopulation",
                                                "AreaCaptured",
                                                "EmptyError",
                                                "TooLong",
                                                "CantContainEmpty",
                                                "TryDifferentName",
                                                "Defeat",
                                                "DefeatGivenUp",
                                                "DefeatStalled"};

// Dialogue screens the game makes by name; each needs at least its first text line.
std::vector<std::string> DialogueNames() {
    // Joins the enumerators of DialogueType with nine names spelled out here. The horde
    // announcement is not among the nine; the test on dialogue line numbers adds it for itself. A
    // name added here also makes its "_Text_1" key compulsory in the three languages.
    std::vector<std::string> out;
    for (std::string_view n : engine::NamesOf<game::DialogueType>())
        out.emplace_back(n);
    for (const char* n :
         {"Tutorial_Welcome", "Tutorial_DefensiveWall_Enter", "Tutorial_DefensiveWall_Enter_2",
          "Tutorial_DefensiveWall_Enter_2_2", "Tutorial_DefensiveWall_InBattle_2",
          "Tutorial_DefensiveWall_BattleEnded", "Tutorial_ResourceManagementExplain",
          "Dialogue_Wave_ZombieGiant", "Dialogue_Wave_ZombieBoomer"}) {
        out.emplace_back(n);
    }
    return out;
}

// A text that does not parse fails the test but does not stop it: 0 comes back and the caller goes
// on, so one run can report several bad cells. EXPECT is needed here, since the ASSERT macros only
// work in functions that return void. The 0 then often fails the caller's range check as well, so
// one bad cell can give two messages.
int Int(std::string_view text) {
    auto v = game::ParseTableInt(text);
    EXPECT_TRUE(v) << "\"" << text << "\" is not a whole number";
    return v.value_or(0);
}

// Works like Int for cells that may hold a fraction: a text that does not parse is reported and
// counts as 0.
float Number(std::string_view text) {
    auto v = game::ParseTableNumber(text);
    EXPECT_TRUE(v) << "\"" << text << "\" is not a number";
    return v.value_or(0);
}

// Gives the enumerator names from position first on. The default count is the size of the whole
// enumeration, so a first other than 0 needs its own count, or the loop would read past the names.
// Names<game::UserDataType_Mine>(0, 14) gives the first 14 names, which the tests below treat as
// the kinds of mine loot.
template <class E>
std::vector<std::string> Names(size_t first = 0, size_t count = engine::EnumCount<E>()) {
    std::vector<std::string> out;
    auto names = engine::NamesOf<E>();
    for (size_t i = first; i < first + count; ++i)
        out.emplace_back(names[i]);
    return out;
}

// Keys of a table keyed by level: "1" ... "N" in order.
template <class Table>
void ExpectLevelsOneToN(const Table& table, const char* name) {
    // Fails on an empty table, which the loop below would pass without a single check. A failed
    // ASSERT leaves only this helper, not the calling test, so the tables after it are still
    // checked.
    ASSERT_GT(table.Count(), 0u) << name;
    for (size_t i = 0; i < table.Count(); ++i) {
        // Row 0 must have the key "1", row 1 the key "2" and so on. Keys are compared as text, so
        // "01" is not accepted for "1". Gaps, repeats and rows out of order all fail here.
        EXPECT_EQ(table.KeyAt(i), std::to_string(i + 1)) << name << " row " << i;
    }
}

// The creature list the battle generates for level L (the rule of the wave set-up).
std::vector<std::pair<std::string, int>> GeneratedWave(const DataManager& d, int level) {
    // Rebuilds a wave in three steps: collect the kinds unlocked at this level in table order,
    // take the ratio row for that number of kinds, then split the level's target among them by
    // ratio. Ratio i belongs to the i-th eligible kind, so reordering the rows of the creature
    // table changes which kind gets which share.
    std::vector<std::string> eligible;
    for (const auto& [kind, row] : d.creaturenDataMapping) {
        if (Int(row.unlockedLevel) <= level) eligible.push_back(kind);
    }
    std::vector<std::pair<std::string, int>> out;
    // The row is looked up by the number of eligible kinds, not by the level. With no such row the
    // wave comes back empty, which the test of generated waves reports as a count of 0.
    auto it = d.creatureSpawnRatioDataMapping.find(static_cast<int>(eligible.size()));
    if (it == d.creatureSpawnRatioDataMapping.end()) return out;
    const auto& ratios = it->second.spawnRatio;
    int sum = 0;
    for (int r : ratios)
        sum += r;
    // Level 1 would give a target of 1, and each further level adds perStageIncrease until
    // maxNumber caps it. With an increase of 3 and a cap of 50, level 5 gives 3 * 4 + 1 = 13, and
    // level 20 gives 58, cut to 50.
    int target = std::min(Int(d.proceduralLevelDataMapping.maxNumber),
                          Int(d.proceduralLevelDataMapping.perStageIncrease) * (level - 1) + 1);
    for (size_t i = 0; i < ratios.size() && i < eligible.size(); ++i) {
        // The division is done in float, because whole numbers would turn nearly every share into
        // 0. The result is then cut down, not rounded: ratios 3 and 1 with a target of 10 give 7.5
        // and 2.5, so 7 and 2 creatures, one fewer than the target. With a small target all shares
        // can fall to 0.
        float share =
            static_cast<float>(ratios[i]) / static_cast<float>(sum) * static_cast<float>(target);
        out.emplace_back(eligible[i], static_cast<int>(share));
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so each one loads the tables afresh and no
// test sees another's changes.
class ContentCheck : public datatest::DataWorld {
protected:
    void SetUp() override {
        // The base class sets up its part before the manager loads the tables. If loading fails,
        // the ASSERT below ends SetUp with a fatal failure and GoogleTest skips the test body, so
        // no test runs on half-loaded tables.
        DataWorld::SetUp();
        ASSERT_TRUE(data.Initialize()) << data.TablesError();
    }

    // Turns the default list into a map by key. emplace keeps the first of two equal keys, so the
    // map is then shorter than the list, and the test on the player data's keys compares the two
    // sizes for that reason. The map is returned by value, so tests may use operator[] on it; a
    // key that is not there then reads as an empty text.
    std::map<std::string, std::string> Defaults() const {
        std::map<std::string, std::string> out;
        for (const auto& d : data.userDataList_default)
            out.emplace(d.dataName, d.dataValue);
        return out;
    }

    DataManager data;
};

// The paths stand in two places, the DataManager settings in the scene file and the lists in the
// code. The test pairs each settings field with the path the code gives and requires the same text
// and a file at that path.
TEST_F(ContentCheck, TheManagerSceneNamesEveryShippedTableAndDefault) {
    auto text = datatest::ReadFile(contentRoot / "templates" / "Managers.json");
    // The last two arguments turn parse exceptions off and allow comments in the JSON. Bad input
    // therefore comes back as a discarded value, which has to be checked before the document is
    // used.
    auto doc = nlohmann::json::parse(text, nullptr, false, true);
    ASSERT_FALSE(doc.is_discarded());
    const nlohmann::json* settings = nullptr;
    // Only the direct children of the root are searched, not deeper levels. settings points into
    // doc, so doc must stay alive and unchanged until the comparisons at the end are done.
    for (const auto& child : doc["children"]) {
        if (!child.contains("components")) continue;
        for (const auto& c : child["components"]) {
            if (c.value("type", "") == "DataManager") settings = &c;
        }
    }
    ASSERT_TRUE(settings) << "Managers.json has a DataManager";
    std::vector<std::pair<std::string, std::string>> expected;
    const char* defaultFields[] = {"userData_game_text",     "userData_character_text",
                                   "userData_resource_text", "userData_mine_text",
                                   "userData_farm_text",     "userData_residential_text"};
    for (size_t i = 0; i < 6; ++i) {
        // Fields and paths are matched by position alone, so defaultFields must keep the order of
        // shippedDefaultPaths.
        expected.emplace_back(defaultFields[i], DataManager::shippedDefaultPaths[i]);
    }
    for (const auto& info : game::ConfigTableList()) {
        expected.emplace_back(info.field, info.shippedPath);
    }
    for (const auto& [field, path] : expected) {
        // A field that is not in the settings reads as an empty text, so it shows up as a
        // difference from the path.
        EXPECT_EQ(settings->value(field, ""), path) << field;
        EXPECT_TRUE(fs::exists(contentRoot / path)) << path;
    }
}

TEST_F(ContentCheck, DataFilesUseLineFeedsOnlyAndTablesReadToTheEndHaveNoEmptyLine) {
    for (const auto& entry : fs::recursive_directory_iterator(contentRoot / "data")) {
        if (entry.path().extension() != ".csv") continue;
        std::string text = datatest::ReadFile(entry.path());
        EXPECT_EQ(text.find('\r'), std::string::npos) << entry.path();
    }
    for (const auto& info : game::ConfigTableList()) {
        // Only tables whose line rule is All are held to the check for empty lines; the others are
        // passed over.
        if (info.rule != game::LineRule::All) continue;
        std::string text = datatest::ReadFile(contentRoot / info.shippedPath);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        EXPECT_EQ(text.find("\n\n"), std::string::npos) << info.shippedPath;
    }
}

// Builds the full set of player data keys from four enumerations and the storage levels, then
// compares it with the defaults both ways: a key without a default fails, and so does a default
// without a key.
TEST_F(ContentCheck, DefaultsHoldExactlyTheKeysOfThePlayerData) {
    auto defaults = Defaults();
    std::set<std::string> keys;
    for (const auto& n : Names<game::UserDataType>())
        keys.insert(n);
    for (const auto& n : Names<game::UserDataType_Mine>())
        keys.insert(n);
    for (const auto& n : Names<game::UserDataType_Farm>())
        keys.insert(n);
    for (const auto& n : Names<game::UserDataType_Residential>())
        keys.insert(n);
    // The 14 mine loots and the 14 crops each have a storage level besides their own key, which
    // makes the 28 in the sum below.
    for (const auto& n : Names<game::UserDataType_Mine>(0, 14))
        keys.insert(n + "_StorageLevel");
    for (const auto& n : Names<game::UserDataType_Farm>(0, 14))
        keys.insert(n + "_StorageLevel");
    // The sum is 222. A set drops repeats, so a name used in two of the enumerations would make it
    // smaller and fail here. A new enumerator also fails until its part of the sum is raised.
    EXPECT_EQ(keys.size(), 156u + 18 + 18 + 2 + 28);
    for (const auto& k : keys)
        EXPECT_TRUE(defaults.count(k)) << "no default for " << k;
    for (const auto& [k, v] : defaults)
        EXPECT_TRUE(keys.count(k)) << "unknown default key " << k;
    EXPECT_EQ(data.userDataList_default.size(), defaults.size()) << "a key is given twice";
    EXPECT_EQ(defaults["Registered"], "0");
}

TEST_F(ContentCheck, DefaultValuesAreOfTheirFormAndNameThingsThatExist) {
    auto d = Defaults();
    const std::set<std::string> texts = {"UserName", "DisplayName", "IDCode", "LastExitTime",
                                         "LastExitTime_Farm"};
    for (const auto& [key, value] : d) {
        // rfind with position 0 tests for a prefix. A unit's weapon lists, weapon slots and name
        // hold text and are left out, while its other keys, such as the one ending in "_Level",
        // must still read as whole numbers.
        bool perUnitText = key.rfind("Unit_", 0) == 0 && (key.find("Weapon") != std::string::npos ||
                                                          key.find("_Name") != std::string::npos);
        if (texts.count(key) || perUnitText) continue;
        EXPECT_TRUE(game::ParseTableInt64(value)) << key << " = \"" << value << "\"";
    }
    EXPECT_EQ(d["LastExitTime"], "0");
    EXPECT_EQ(d["LastExitTime_Farm"], "0");
    EXPECT_TRUE(d["IDCode"].empty() || game::ParseTableInt(d["IDCode"]));
    // The level is looked up as a row key, and the wall's keys start at "1", so a default of "0"
    // fails. A default that is not there reads as an empty text and fails too.
    EXPECT_TRUE(data.barrierDataMapping.Contains(d["BarrierLevel"]));
    // These levels may be 0, below the first row of their tables. The row count serves as the
    // highest level because the keys run from 1 to N without a gap, which the test of level tables
    // checks. With 20 rows, 0 to 20 pass and 21 fails.
    for (const auto& [key, table] : std::vector<std::pair<std::string, size_t>>{
             {"EngineerLevel", data.engineerLevelDataMapping.Count()},
             {"GrenadeSkillLevel", data.grenadeSkillDataMapping.Count()},
             {"MortarSkillLevel", data.mortarSkillDataMapping.Count()},
             {"AirstrikeSkillLevel", data.airstrikeSkillDataMapping.Count()},
             {"ElectricFenceSkillLevel", data.electricFenceSkillDataMapping.Count()}}) {
        int level = Int(d[key]);
        EXPECT_TRUE(level >= 0 && static_cast<size_t>(level) <= table) << key;
    }
    auto tutorial = Int(d["TutorialIndex"]);
    // The index counts from 0, so it must stay below the number of tutorial states and not equal
    // it.
    EXPECT_TRUE(tutorial >= 0 &&
                static_cast<size_t>(tutorial) < engine::EnumCount<game::TutorialState>());
    int units = Int(d["UnitUnlocked"]);
    EXPECT_TRUE(units >= 1 && units <= 15);
    EXPECT_LE(Int(d["Population"]), Int(d["MaxPopulation"]));
    EXPECT_GE(Int(d["NextLevel"]), 1);
    for (const auto& loot : Names<game::UserDataType_Mine>(0, 14)) {
        EXPECT_TRUE(data.mineStorageDataMapping.Contains(d[loot + "_StorageLevel"])) << loot;
    }
    for (const auto& crop : Names<game::UserDataType_Farm>(0, 14)) {
        EXPECT_TRUE(data.farmStorageDataMapping.Contains(d[crop + "_StorageLevel"])) << crop;
    }
    for (const auto& unit : Names<game::UnitType>()) {
        SCOPED_TRACE(unit);
        // The default name of a unit is a text key, not the name shown, so it must be found in the
        // language table.
        EXPECT_TRUE(data.languageDataMapping.Contains(d[unit + "_Name"]));
        EXPECT_TRUE(data.unitLevelDataMapping.Contains(d[unit + "_Level"]));
        std::string owned = d[unit + "_WeaponsUnlocked"];
        std::vector<std::string> entries;
        // Splits at the underscores. "1_0_1" gives "1", "0" and "1": the cuts are at 1 and 3, then
        // find returns npos and the rest is taken. For that last piece the length is a huge
        // number, which substr limits to the end of the text. An empty text gives one empty entry,
        // so the count below does not fit.
        for (size_t start = 0;;) {
            size_t cut = owned.find('_', start);
            entries.push_back(owned.substr(start, cut - start));
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
        // One flag per weapon is required before the loop below uses a weapon's enumerator value
        // as an index into the entries. With fewer flags that index could run past the end, so the
        // test stops here.
        ASSERT_EQ(entries.size(), engine::EnumCount<game::WeaponName>());
        for (const auto& e : entries)
            EXPECT_TRUE(e == "0" || e == "1") << e;
        for (const char* slot : {"_Weapon", "_1_Weapon", "_2_Weapon", "_3_Weapon", "_4_Weapon"}) {
            auto weapon = game::ParseEnum<game::WeaponName>(d[unit + slot]);
            ASSERT_TRUE(weapon) << slot << " = " << d[unit + slot];
            // The weapon's number is its place in the flag list, so a weapon with the value 2
            // needs "1" as the third flag. The order of WeaponName is therefore part of the format
            // of this default, and moving an enumerator changes what the flags mean.
            EXPECT_EQ(entries[static_cast<size_t>(*weapon)], "1")
                << slot << " holds a weapon the unit has not bought";
        }
    }
}

TEST_F(ContentCheck, WeaponTableHoldsEveryWeaponWithItsCategoryAndModel) {
    std::vector<std::string> keys;
    for (const auto& [key, row] : data.weaponDataMapping)
        keys.push_back(key);
    // The lists are compared as a whole, so a weapon left out, a row too many or two rows swapped
    // all fail in this one line.
    EXPECT_EQ(keys, Names<game::WeaponName>()) << "one row per weapon, in weapon order";
    std::set<std::string> categories;
    for (const auto& [key, w] : data.weaponDataMapping) {
        SCOPED_TRACE(key);
        auto category = game::ParseEnum<game::WeaponCategory>(w.category);
        ASSERT_TRUE(category);
        // None parses as a category name like the others, so it has to be ruled out separately.
        EXPECT_NE(*category, game::WeaponCategory::None);
        categories.insert(w.category);
        EXPECT_EQ(w.character, "Prefab_Soldier_" + w.category);
        EXPECT_TRUE(std::all_of(w.character.begin(), w.character.end(), [](char c) {
            // The cast is needed because isalnum has undefined behaviour for negative values,
            // which a plain char can hold for bytes outside ASCII.
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        })) << "the model name survives the clean-up of its characters";
        EXPECT_GT(Int(w.damage), 0);
        EXPECT_GT(Int(w.maxDistance), 0);
        int accuracy = Int(w.accuracy);
        EXPECT_TRUE(accuracy > 0 && accuracy <= 100);
        EXPECT_GT(Number(w.rof), 0.0f);
        EXPECT_GE(Number(w.spreadRadius), 0.0f);
        EXPECT_GE(Int(w.price_gold), 0);
        EXPECT_GE(Int(w.price_gem), 0);
        EXPECT_GE(Number(w.damageDelay), 0.0f);
    }
    // The set counts each category once however many weapons share it, and None was refused above,
    // so seven means seven real categories.
    EXPECT_EQ(categories.size(), 7u) << "every category has weapons";
}

TEST_F(ContentCheck, CreatureTableHoldsEveryCreatureKind) {
    std::set<std::string> keys;
    for (const auto& [kind, c] : data.creaturenDataMapping) {
        SCOPED_TRACE(kind);
        keys.insert(kind);
        // A creature's key must also be a pool tag, that is, a name in ObjectTag.
        EXPECT_TRUE(game::ParseEnum<game::ObjectTag>(kind));
        auto ai = game::ParseEnum<game::AIType>(c.aiType);
        ASSERT_TRUE(ai);
        // Ranged and exploding attacks do nothing at the wall: a creature of those kinds would
        // stand there harmless.
        EXPECT_TRUE(*ai == game::AIType::Melee || *ai == game::AIType::Corrosive);
        EXPECT_GT(Int(c.hp), 0);
        int speed = Int(c.speed);
        EXPECT_TRUE(speed >= 0 && speed <= 3) << "a movement group";
        EXPECT_GT(Int(c.damage), 0);
        EXPECT_GE(Int(c.unlockedLevel), 1);
        EXPECT_GT(Number(c.attackRange), 0.0f);
        EXPECT_FALSE(c.displayName.empty());
    }
    // The kinds are compared as sets, so the table may list them in another order than
    // creatureKinds. A new creature has to be added to both.
    EXPECT_EQ(keys, std::set<std::string>(creatureKinds.begin(), creatureKinds.end()));
}

TEST_F(ContentCheck, SpawnRatioRowNHoldsNRatiosForEveryNumberOfKinds) {
    size_t kinds = data.creaturenDataMapping.Count();
    ASSERT_EQ(data.creatureSpawnRatioDataMapping.size(), kinds);
    for (const auto& [n, row] : data.creatureSpawnRatioDataMapping) {
        // GeneratedWave stops at the shorter of the ratios and the kinds. A row too short would
        // silently leave kinds out, and one too long would lose the share of its last ratios,
        // since the sum still counts them.
        ASSERT_EQ(row.spawnRatio.size(), static_cast<size_t>(n)) << "row " << n;
        // A ratio of 0 would keep a kind from ever spawning in that row, and a row of nothing but
        // zeros would make the sum 0, by which GeneratedWave divides.
        for (int r : row.spawnRatio)
            EXPECT_GT(r, 0) << "row " << n;
    }
    // Every count of eligible kinds that a level can have has its row.
    for (int level = 1; level <= 500; ++level) {
        size_t eligible = 0;
        for (const auto& [kind, c] : data.creaturenDataMapping) {
            if (Int(c.unlockedLevel) <= level) ++eligible;
        }
        EXPECT_TRUE(data.creatureSpawnRatioDataMapping.count(static_cast<int>(eligible)))
            << "level " << level;
    }
}

TEST_F(ContentCheck, LevelOneAndTheWaveAnnouncementsNameRealCreaturesAndDialogues) {
    auto first = data.GetLevelCreatureAsList(1);
    ASSERT_FALSE(first.empty());
    // The list for level 1 names a kind once per creature, so counting equal names gives the
    // number the pool must hold.
    std::map<std::string, int> perKind;
    for (const auto& kind : first)
        ++perKind[kind];
    for (const auto& [kind, count] : perKind) {
        EXPECT_TRUE(data.creaturenDataMapping.Contains(kind)) << kind;
        EXPECT_LE(count, 50) << kind << ": level 1 pools hold 50 of a kind";
    }
    const std::set<std::string> waveDialogues = {
        "Dialogue_Wave_ZombieGiant", "Dialogue_Wave_ZombieHorde", "Dialogue_Wave_ZombieBoomer"};
    for (const auto& [level, row] : data.levelDataMapping) {
        SCOPED_TRACE("level " + level);
        EXPECT_GE(Int(level), 1);
        for (const auto& entry : row.spawnedCreatures) {
            EXPECT_TRUE(data.creaturenDataMapping.Contains(entry.creatureName));
            // Only level 1 takes its creature numbers from this table. A number other than 0 on a
            // later level would contradict the rule that makes up the generated waves.
            if (level != "1") {
                EXPECT_EQ(entry.creatureNumber, 0) << "generated levels spawn by rule";
            }
        }
        // An empty dialogue is allowed and is not checked further; a name has to be one of the
        // three announcements.
        if (!row.dialogue.empty()) {
            EXPECT_TRUE(waveDialogues.count(row.dialogue)) << row.dialogue;
        }
    }
}

// Starts at level 2, since level 1 comes from the level table and is checked above. Growth needs a
// test because shares are cut down: with ratios 1 and 1 a target of 10 gives 5 + 5 = 10, but if a
// third kind unlocks at a target of 11, ratios 1, 1 and 1 give 3 + 3 + 3 = 9, a smaller wave.
TEST_F(ContentCheck, GeneratedWavesAreNeverEmptyFitTheirPoolsAndGrow) {
    int previousCount = 0;
    long previousHp = 0;
    for (int level = 2; level <= 200; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto wave = GeneratedWave(data, level);
        int count = 0;
        long hp = 0;
        for (const auto& [kind, n] : wave) {
            EXPECT_LE(n, 400) << kind << ": generated levels pool 400 of a kind";
            count += n;
            // The result of Find can be used unchecked because the kinds in the wave were read
            // from this same table.
            hp += static_cast<long>(n) * Int(data.creaturenDataMapping.Find(kind)->hp);
        }
        EXPECT_GT(count, 0) << "an empty wave could only end by giving up";
        // Equal counts are accepted: once the target reaches maxNumber it no longer grows, and
        // cutting the shares down can hide a small increase before that.
        EXPECT_GE(count, previousCount);
        EXPECT_GE(hp, previousHp) << "a later wave is never weaker";
        previousCount = count;
        previousHp = hp;
    }
    // The largest wave fits its pools kind by kind (checked above for every level to 200).
    EXPECT_GT(Int(data.proceduralLevelDataMapping.maxNumber), 0);
    EXPECT_GT(Int(data.proceduralLevelDataMapping.goldGainMultiplier), 0);
    EXPECT_GT(Int(data.proceduralLevelDataMapping.adDisplayInterval), 0);
}

// Serves the mine and the farm with one check. The pointer to member tells which field holds the
// unlock value, minDepth for the one and minExp for the other. Its ASSERTs leave only this helper,
// so a broken mine table does not keep the farm table from being checked.
template <class Loot>
void ExpectLootOrder(const game::OrderedTable<Loot>& table, std::vector<std::string> names,
                     std::string Loot::*unlock, const char* what) {
    std::vector<std::string> keys;
    uint64_t previous = 0;
    for (const auto& [key, row] : table) {
        SCOPED_TRACE(std::string(what) + " " + key);
        keys.push_back(key);
        EXPECT_EQ(row.spriteImage, key) << "the production keys its amounts by the sprite name";
        auto at = game::ParseTableUnsigned(row.*unlock);
        ASSERT_TRUE(at);
        // Equal values pass, so two loots may unlock together. Values 0, 5, 5, 12 are accepted; 0,
        // 5, 3 fails at the third row.
        EXPECT_GE(*at, previous) << "unlocks never decrease down the table";
        previous = *at;
        EXPECT_GT(Number(row.chance), 0.0f);
        EXPECT_GT(Int(row.price), 0);
    }
    EXPECT_EQ(keys, names) << what << ": rows in resource order";
    // Must stand before the next line, which reads the first row and would have nothing to read in
    // an empty table. That first unlock is compared as text, so only "0" will do and not another
    // spelling of zero.
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(table.begin()->second.*unlock, "0") << what << ": the first is always eligible";
}

TEST_F(ContentCheck, LootTablesKeepTheOrderTheProductionReliesOn) {
    ExpectLootOrder(data.mineLootDataMapping, Names<game::UserDataType_Mine>(0, 14),
                    &game::MineLootData::minDepth, "mine");
    ExpectLootOrder(data.farmLootDataMapping, Names<game::UserDataType_Farm>(0, 14),
                    &game::FarmLootData::minExp, "farm");
}

TEST_F(ContentCheck, LevelTablesRunFromOneAndGrow) {
    // The key order is checked first, since the growth checks below compare each row with the one
    // before it and mean growth by level only if the rows run from 1 upwards.
    ExpectLevelsOneToN(data.unitLevelDataMapping, "unit levels");
    ExpectLevelsOneToN(data.barrierDataMapping, "wall");
    ExpectLevelsOneToN(data.engineerLevelDataMapping, "repair");
    ExpectLevelsOneToN(data.mineStorageDataMapping, "mine storage");
    ExpectLevelsOneToN(data.farmStorageDataMapping, "farm storage");
    ExpectLevelsOneToN(data.grenadeSkillDataMapping, "grenade");
    ExpectLevelsOneToN(data.mortarSkillDataMapping, "mortar");
    ExpectLevelsOneToN(data.airstrikeSkillDataMapping, "airstrike");
    ExpectLevelsOneToN(data.electricFenceSkillDataMapping, "electric fence");

    // One variable serves the four growth checks and has to be set back to 0 before each table, or
    // the first row would be compared with the last value of the table before. Starting from 0
    // also forces the first value to be positive, and each later one must be strictly greater.
    int previous = 0;
    for (const auto& [level, u] : data.unitLevelDataMapping) {
        EXPECT_GT(Int(u.nextLevelExp), previous) << "unit level " << level;
        previous = Int(u.nextLevelExp);
        // Accepts Rank_01 to Rank_10 with two digits, so Rank_1, Rank_00 and Rank_11 all fail.
        EXPECT_TRUE(std::regex_match(u.rankIcon, std::regex("Rank_(0[1-9]|10)"))) << u.rankIcon;
        EXPECT_GT(Number(u.speed), 0.0f);
        EXPECT_GT(Number(u.strength), 0.0f);
    }
    previous = 0;
    for (const auto& [level, b] : data.barrierDataMapping) {
        // Asset names carry two digits and keys do not: level "7" becomes "07" and needs
        // Barrier_07 and BarrierIcon_07, while level "12" stays as it is.
        std::string nn = (level.size() == 1 ? "0" : "") + level;
        EXPECT_EQ(b.prefabName, "Barrier_" + nn);
        EXPECT_EQ(b.iconName, "BarrierIcon_" + nn);
        EXPECT_GT(Int(b.hp), previous) << "wall level " << level;
        previous = Int(b.hp);
        EXPECT_FALSE(b.name.empty());
    }
    previous = 0;
    for (const auto& [level, s] : data.mineStorageDataMapping) {
        EXPECT_GT(Int(s.capacity), previous) << "mine storage level " << level;
        previous = Int(s.capacity);
    }
    previous = 0;
    for (const auto& [level, s] : data.farmStorageDataMapping) {
        EXPECT_GT(Int(s.capacity), previous) << "farm storage level " << level;
        previous = Int(s.capacity);
    }
}

TEST_F(ContentCheck, SkillTablesHoldWhatTheBattleReads) {
    // The tutorial battle uses the mortar and the airstrike at level 20.
    EXPECT_TRUE(data.mortarSkillDataMapping.Contains("20"));
    EXPECT_TRUE(data.airstrikeSkillDataMapping.Contains("20"));
    for (const auto& [level, a] : data.airstrikeSkillDataMapping) {
        // With two bombs there is one gap between them; a single bomb would make the number of
        // gaps 0.
        EXPECT_GE(Int(a.strikeNumber), 2)
            << "bombs are spaced by strikeNumber - 1; level " << level;
        EXPECT_GT(Int(a.damagePerShot), 0);
        EXPECT_GT(Number(a.cooldown), 0.0f);
        EXPECT_GE(Int(a.skillCost), 0);
    }
    for (const auto& [level, m] : data.mortarSkillDataMapping) {
        EXPECT_GE(Int(m.mortarNumber), 1) << level;
        EXPECT_GT(Number(m.cooldownPerShot), 0.0f) << level;
        EXPECT_GT(Number(m.duration), 0.0f) << level;
    }
    for (const auto& [level, g] : data.grenadeSkillDataMapping) {
        EXPECT_GT(Int(g.damage), 0) << level;
        EXPECT_GT(Number(g.distance), 0.0f) << level;
        EXPECT_GT(Number(g.Cooldown), 0.0f) << level;
    }
    for (const auto& [level, e] : data.electricFenceSkillDataMapping) {
        EXPECT_GT(Int(e.duration), 0) << level;
        EXPECT_GT(Int(e.damagePerSecond), 0) << level;
    }
    for (const auto& [level, e] : data.engineerLevelDataMapping) {
        EXPECT_GT(Int(e.repairAmount), 0) << level;
        EXPECT_GT(Number(e.regenTime), 0.0f) << level;
    }
}

TEST_F(ContentCheck, SettlementPricesAndChancesAreReadable) {
    const auto* mine = data.mineRewardDataMapping.Find("GemGainChance");
    const auto* farm = data.farmRewardDataMapping.Find("GemGainChance");
    // Both rows are read through pointers in the next step, so the test must stop here if either
    // is not found.
    ASSERT_TRUE(mine && farm);
    for (const std::string* chance : {&mine->gemGainChance, &farm->gemGainChance}) {
        float p = Number(*chance);
        // The chance is a fraction and not a percentage: 0.05 passes, 5 fails. Both ends, 0 and 1,
        // are allowed.
        EXPECT_TRUE(p >= 0 && p <= 1) << *chance;
    }
    EXPECT_GE(Int(data.mineWorkerDataMapping.workerPrice_gold), 0);
    EXPECT_GE(Int(data.mineWorkerDataMapping.workerPrice_gem), 0);
    EXPECT_GE(Int(data.farmWorkerDataMapping.workerPrice_gold), 0);
    EXPECT_GE(Int(data.farmWorkerDataMapping.workerPrice_gem), 0);
    EXPECT_GT(Int(data.residentialDataMapping.populationPrice_grain), 0);
    EXPECT_GE(Int(data.residentialDataMapping.populationPrice_gem), 0);
}

// ----- texts --------------------------------------------------------------------------------

std::set<std::string> TextKeysOfTemplates() {
    // Walks each JSON document to the bottom and picks up two things: the dataName of a Language
    // component and the page texts of a DialogueManager. walk is a std::function held in a
    // variable because a plain lambda has no name by which to call itself.
    std::set<std::string> out;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            std::string type = j.value("type", "");
            if (type == "Language" && j.contains("dataName") && j["dataName"].is_string()) {
                out.insert(j["dataName"].get<std::string>());
            }
            if (type == "DialogueManager" && j.contains("pages") && j["pages"].is_array()) {
                for (const auto& page : j["pages"]) {
                    if (page.is_object() && page.contains("text") && page["text"].is_string()) {
                        out.insert(page["text"].get<std::string>());
                    }
                }
            }
            // The walk goes on into an object's members even after a match, so components nested
            // inside others are found as well.
            for (const auto& [k, v] : j.items())
                walk(v);
        } else if (j.is_array()) {
            for (const auto& v : j)
                walk(v);
        }
    };
    // Starts at the content root and not at the templates folder, so JSON files elsewhere in the
    // content count too.
    for (const auto& entry : fs::recursive_directory_iterator(contentRoot)) {
        if (entry.path().extension() != ".json") continue;
        auto doc = nlohmann::json::parse(datatest::ReadFile(entry.path()), nullptr, false, true);
        if (!doc.is_discarded()) walk(doc);
    }
    return out;
}

std::set<std::string> TextKeysOfCode() {
    std::set<std::string> out;
    // Finds only calls with a single literal between the brackets: GetName("Miss") gives Miss,
    // while a key held in a variable or put together from parts does not match. Such keys reach
    // the check through namedTextKeys, the enumerations and the dialogue names instead.
    const std::regex call("GetName\\(\\s*\"([^\"]+)\"\\s*\\)");
    fs::path game = sourceRoot / "game";
    if (!fs::exists(game)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = datatest::ReadFile(entry.path());
        // The iterator refers to the text without copying it, so the text has to be a named
        // variable that outlives the loop. The default-made iterator marks the end.
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            out.insert((*it)[1].str());
        }
    }
    return out;
}

TEST_F(ContentCheck, EveryTextKeyUsedExistsInAllThreeLanguages) {
    // Keys from all sources go into one set, so a key used in several places is looked up once.
    std::set<std::string> used(namedTextKeys.begin(), namedTextKeys.end());
    for (const auto& n : Names<game::UserDataType_Mine>(0, 14))
        used.insert(n);
    for (const auto& n : Names<game::UserDataType_Farm>(0, 14))
        used.insert(n);
    auto d = Defaults();
    // The default's value is the key to look up here, not the name of the default.
    for (const auto& unit : Names<game::UnitType>())
        used.insert(d[unit + "_Name"]);
    for (const auto& dialogue : DialogueNames())
        used.insert(dialogue + "_Text_1");
    for (const auto& k : TextKeysOfTemplates())
        used.insert(k);
    for (const auto& k : TextKeysOfCode())
        used.insert(k);
    for (const auto& key : used) {
        const game::LanguageData* row = data.languageDataMapping.Find(key);
        // The row is read right after this, so a key without a row ends the test. One run
        // therefore reports just the first such key, in the order of the set.
        ASSERT_TRUE(row) << "no text for the key " << key;
        EXPECT_FALSE(row->english.empty()) << key;
        EXPECT_FALSE(row->korean.empty()) << key;
        EXPECT_FALSE(row->russian.empty()) << key;
    }
}

// Every creature's health bar shows its name and difficulty in the player's language: each kind
// of the creature table has both keys, the English being the table's own words and the Korean
// and Russian translated (not the English left in).
TEST_F(ContentCheck, EveryCreatureKindIsNamedInAllThreeLanguages) {
    // Without this an empty creature table would pass, as the loop would have nothing to check.
    ASSERT_GT(data.creaturenDataMapping.Count(), 0u);
    for (const auto& [kind, c] : data.creaturenDataMapping) {
        SCOPED_TRACE(kind);
        // Pairs each key built by the game's own functions with the words it was built from, so
        // the name and the difficulty go through the same checks.
        const struct {
            std::string key, english;
        } words[] = {{game::CreatureNameKey(c.displayName), c.displayName},
                     {game::DifficultyKey(c.difficulty), c.difficulty}};
        for (const auto& w : words) {
            const game::LanguageData* row = data.languageDataMapping.Find(w.key);
            ASSERT_TRUE(row) << "no text for the key " << w.key;
            EXPECT_EQ(row->english, w.english) << w.key;
            EXPECT_FALSE(row->korean.empty()) << w.key;
            EXPECT_FALSE(row->russian.empty()) << w.key;
            EXPECT_NE(row->korean, row->english) << w.key << " is not translated";
            EXPECT_NE(row->russian, row->english) << w.key << " is not translated";
        }
    }
}

TEST_F(ContentCheck, TextsUseFontsThatExistAndDialogueLinesAreNumberedFromOne) {
    for (const char* language : {"English", "Korean", "Russian"}) {
        const auto* fonts = data.languageFontAssetDataMapping.Find(language);
        ASSERT_TRUE(fonts) << language;
        EXPECT_FALSE(fonts->defaultFont.empty());
        EXPECT_FALSE(fonts->titleFont.empty());
    }
    // The first group takes as much as it can, so a name may hold digits and underscores itself:
    // "Tutorial_DefensiveWall_Enter_2_Text_3" splits into "Tutorial_DefensiveWall_Enter_2" and 3.
    const std::regex dialogueLine("(.+)_Text_([0-9]+)");
    // The line numbers are kept as integers so that they sort by value. As text, "10" would come
    // before "2" and a dialogue of ten lines would seem out of order.
    std::map<std::string, std::set<int>> pages;
    for (const auto& [key, row] : data.languageDataMapping) {
        SCOPED_TRACE(key);
        for (const std::string* font :
             {&row.englishFontAsset, &row.koreanFontAsset, &row.russianFontAsset}) {
            EXPECT_TRUE(*font == "Default" || *font == "Title") << *font;
        }
        std::smatch m;
        bool isDialogue = std::regex_match(key, m, dialogueLine);
        if (isDialogue) pages[m[1].str()].insert(std::stoi(m[2].str()));
        for (const std::string* text : {&row.english, &row.korean, &row.russian}) {
            // Only dialogue lines turn "*" back into a comma.
            if (!isDialogue) {
                EXPECT_EQ(text->find('*'), std::string::npos) << *text;
            }
        }
    }
    auto names = DialogueNames();
    // The horde announcement is accepted here because the level table may name it, as the test of
    // wave announcements shows, though DialogueNames does not spell it out.
    names.push_back("Dialogue_Wave_ZombieHorde");
    for (const auto& [dialogue, numbers] : pages) {
        EXPECT_TRUE(std::find(names.begin(), names.end(), dialogue) != names.end())
            << dialogue << " is not a dialogue the game shows";
        int expected = 1;
        // Compares the sorted numbers with 1, 2, 3 and so on. The numbers 1, 2, 4 fail at the
        // third, where 3 was expected; a dialogue that starts at 2 fails at once.
        for (int n : numbers)
            EXPECT_EQ(n, expected++) << dialogue;
    }
}

// The sorting order of every canvas of every shipped template, by template file.
std::vector<std::pair<std::string, int>> CanvasOrdersOfTemplates() {
    // Gives one entry per canvas, so a file with several canvases, nested ones included, appears
    // several times. A canvas without a sortingOrder counts as 0.
    std::vector<std::pair<std::string, int>> out;
    std::function<void(const std::string&, const nlohmann::json&)> walk =
        [&](const std::string& file, const nlohmann::json& j) {
            if (j.is_object()) {
                if (j.value("type", "") == "Canvas")
                    out.emplace_back(file, j.value("sortingOrder", 0));
                for (const auto& [k, v] : j.items())
                    walk(file, v);
            } else if (j.is_array()) {
                for (const auto& v : j)
                    walk(file, v);
            }
        };
    for (const auto& entry : fs::recursive_directory_iterator(contentRoot / "templates")) {
        if (entry.path().extension() != ".json") continue;
        auto doc = nlohmann::json::parse(datatest::ReadFile(entry.path()), nullptr, false, true);
        if (!doc.is_discarded()) walk(entry.path().stem().string(), doc);
    }
    return out;
}

// The templates a template names in its settings ("templates/screens/Popup_Settings.json"), by
// file name without folder and ending.
std::set<std::string> TemplatesNamedBy(const std::string& file) {
    // Collects each string, at any depth, that begins with "templates/", whatever setting holds
    // it. Only the files named directly are returned; what those name in turn is not followed.
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(contentRoot / "templates")) {
        if (entry.path().stem() != file || entry.path().extension() != ".json") continue;
        auto doc = nlohmann::json::parse(datatest::ReadFile(entry.path()), nullptr, false, true);
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_string()) {
                const std::string v = j.get<std::string>();
                if (v.rfind("templates/", 0) == 0) out.insert(fs::path(v).stem().string());
            } else if (j.is_object() || j.is_array()) {
                // Going over a JSON object in a range loop yields its values, so objects and
                // arrays can share this branch; member names are not looked at.
                for (const auto& item : j)
                    walk(item);
            }
        };
        if (!doc.is_discarded()) walk(doc);
    }
    return out;
}

// The pause and give-up popups stop the game: a dialogue still being written or a banner still
// waiting to fade would never go away over them, so they must stand above every other screen,
// except the popups they open themselves (the pause popup's settings), which stand above them.
TEST_F(ContentCheck, PopupsThatStopTheGameStandAboveEveryOtherScreen) {
    const std::set<std::string> stopping = {"Popup_Pause", "Popup_ForceEndBattle"};
    std::set<std::string> openedOverThem;
    for (const std::string& file : stopping) {
        openedOverThem.merge(TemplatesNamedBy(file));
    }
    EXPECT_TRUE(openedOverThem.count("Popup_Settings")) << "the pause popup opens the settings";
    const auto orders = CanvasOrdersOfTemplates();
    // Both start at the opposite end of the range of int, so the first canvas found replaces them.
    // If the lowest is unchanged after the loop no stopping popup was found, and the ASSERT below
    // ends the test before the limits are used.
    int lowestStopping = std::numeric_limits<int>::max();
    int highestStopping = std::numeric_limits<int>::min();
    for (const auto& [file, order] : orders) {
        if (!stopping.count(file)) continue;
        lowestStopping = std::min(lowestStopping, order);
        highestStopping = std::max(highestStopping, order);
    }
    ASSERT_NE(lowestStopping, std::numeric_limits<int>::max()) << "no popup that stops the game";
    for (const auto& [file, order] : orders) {
        if (stopping.count(file)) continue;
        // If the two stopping popups had the orders 100 and 110, a popup they open would need more
        // than 110 and any other screen less than 100. Equal orders fail on both sides, since they
        // would not settle which one is in front.
        if (openedOverThem.count(file)) {
            EXPECT_GT(order, highestStopping) << file << " opens under the popup that opened it";
        } else {
            EXPECT_LT(order, lowestStopping) << file << " stands over a popup that stops the game";
        }
    }
}

// The end of a wave is what the player must answer next: its popup stands over any dialogue
// still on screen (the greeting of the battle may outlast a short wave).
TEST_F(ContentCheck, TheEndOfAWaveStandsAboveEveryDialogue) {
    int highestDialogue = std::numeric_limits<int>::min();
    for (const auto& entry :
         fs::recursive_directory_iterator(contentRoot / "templates" / "dialogues")) {
        if (entry.path().extension() != ".json") continue;
        auto doc = nlohmann::json::parse(datatest::ReadFile(entry.path()), nullptr, false, true);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        // Only the components of the dialogue's root object are read here, whereas
        // CanvasOrdersOfTemplates also finds canvases further down.
        for (const auto& c : doc.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "Canvas")
                highestDialogue = std::max(highestDialogue, c.value("sortingOrder", 0));
        }
    }
    ASSERT_NE(highestDialogue, std::numeric_limits<int>::min());
    int ends = 0;
    for (const auto& [file, order] : CanvasOrdersOfTemplates()) {
        if (file.rfind("Popup_BattleEnd", 0) != 0) continue;
        ++ends;
        EXPECT_GT(order, highestDialogue) << file << " opens under a dialogue";
    }
    // Counts canvases, not files. The fixed number also makes sure that the comparison above ran,
    // since a renamed popup would otherwise just be skipped.
    EXPECT_EQ(ends, 2) << "the victory and the defeat popups";
}

// A rectangle's bottom and top in canvas units from the bottom of the 1080 x 1920 reference
// screen, for a root rect transform of a screen canvas.
std::pair<float, float> VerticalSpanOnReferenceScreen(const nlohmann::json& rectTransform) {
    // Anchors are fractions of the parent, here the whole screen, and the size is added to the
    // distance between them. With both anchors at 0.5, a height of 200, a pivot of 0.5 and an
    // offset of -300, the pivot lies at 960 - 300 = 660 and the span is 560 to 760. With anchors
    // at 0 and 1, a size of 0 means the full 1920.
    const float screen = 1920.0f;
    // Reads one number of a vector setting; the index 1 passed below is the vertical part. A
    // setting left out or too short takes the fallback: anchors and pivot in the middle, a size of
    // 100 and no offset.
    auto at = [&](const char* key, int i, float fallback) {
        const auto& v = rectTransform.value(key, nlohmann::json::array());
        return v.size() > static_cast<size_t>(i) ? v[static_cast<size_t>(i)].get<float>()
                                                 : fallback;
    };
    const float anchorLow = at("anchorMin", 1, 0.5f) * screen;
    const float anchorHigh = at("anchorMax", 1, 0.5f) * screen;
    const float height = anchorHigh - anchorLow + at("sizeDelta", 1, 100.0f);
    const float pivotAt = anchorLow + (anchorHigh - anchorLow) * at("pivot", 1, 0.5f) +
                          at("anchoredPosition", 1, 0.0f);
    const float bottom = pivotAt - height * at("pivot", 1, 0.5f);
    return {bottom, bottom + height};
}

nlohmann::json RootRectTransformOf(const fs::path& file) {
    auto doc = nlohmann::json::parse(datatest::ReadFile(file), nullptr, false, true);
    // The first RectTransform of the root object is taken. With none, the empty object makes
    // VerticalSpanOnReferenceScreen use its fallbacks, a span of 910 to 1010, which is too high
    // for the test below and so fails there.
    for (const auto& c : doc.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "RectTransform") return c;
    }
    return nlohmann::json::object();
}

// Dialogues that open while the horde comes on (the wave announcements, the tutorial's call to
// use the lent skills) lie over the soldiers below the wall, where no creature walks, and above
// the skill bar, whose buttons the player needs most then: never over the field itself, nor over
// the soldiers' name tags and the damage figures that rise from them.
TEST_F(ContentCheck, DialoguesOpenedMidWaveLeaveTheFieldAndTheSkillsFree) {
    const auto bar = nlohmann::json::parse(
        datatest::ReadFile(contentRoot / "templates/battle/ui/InBattleMenuCanvas.json"), nullptr,
        false, true);
    ASSERT_FALSE(bar.is_discarded());
    float skillBarTop = 0.0f;
    // The bar's rectangle is that of the canvas's first child, so another child placed before it
    // in the template would be measured instead.
    for (const auto& c : bar["children"][0]["components"]) {
        if (c.value("type", "") == "RectTransform")
            skillBarTop = VerticalSpanOnReferenceScreen(c).second;
    }
    // Guards the measurement itself: if no rectangle was found the top would still be 0, and any
    // bubble on the screen would seem to clear the bar.
    ASSERT_GT(skillBarTop, 300.0f);
    // The field seen over the wall: from the top of the wall (about 780 units up on the
    // reference screen in every camera view) to under the top bar.
    const float fieldBottom = 780.0f;
    // The soldiers' name tags hang over them from about 660 units up on the reference screen
    // (measured on the battle's screenshots at 540 x 960: their lower edge at 615-630 px, the
    // lowest in the tutorial's first wave), and the damage figures rise from there.
    const float nameTagsBottom = 660.0f;
    for (const char* name : {"Dialogue_Wave_ZombieHorde", "Dialogue_Wave_ZombieGiant",
                             "Dialogue_Wave_ZombieBoomer", "Tutorial_DefensiveWall_InBattle_2"}) {
        SCOPED_TRACE(name);
        const fs::path file =
            contentRoot / "templates/dialogues/Frontline" / (std::string(name) + ".json");
        auto doc = nlohmann::json::parse(datatest::ReadFile(file), nullptr, false, true);
        ASSERT_FALSE(doc.is_discarded());
        std::string bubble;
        // The dialogue file names its bubble as a template of one of its children. A child without
        // one keeps the value found so far, so the last child that names a template decides.
        for (const auto& child : doc.value("children", nlohmann::json::array()))
            bubble = child.value("template", bubble);
        ASSERT_FALSE(bubble.empty()) << "the dialogue's bubble";
        // The span comes from the bubble's own template file, where its position is set; the
        // dialogue file is used only to find it.
        const auto [bottom, top] =
            VerticalSpanOnReferenceScreen(RootRectTransformOf(contentRoot / bubble));
        EXPECT_GE(bottom, skillBarTop) << bubble << " covers the skill bar";
        EXPECT_LE(top, fieldBottom) << bubble << " covers the field";
        // Stricter than the check of the field, as 660 lies below 780. Both stay so that the
        // message tells how far a bubble is off: a top at 700 covers only the name tags, one at
        // 800 the field as well.
        EXPECT_LE(top, nameTagsBottom) << bubble << " covers the soldiers' name tags";
    }
}

// ----- assets named by the tables (checked once the art has been made) ----------------------

TEST_F(ContentCheck, AssetsNamedByTheTablesExistWhereTheirFoldersAre) {
    // Pairs a folder with the names the tables expect in it. A suffix limits the match to files
    // with that ending; an empty suffix accepts any entry, so a model may be a folder or a file of
    // any kind.
    struct Folder {
        fs::path path;
        std::vector<std::string> names;
        std::string suffix;
    };
    std::vector<std::string> sprites, models, ranks, walls, icons, creatures;
    for (const auto& [key, w] : data.weaponDataMapping)
        sprites.push_back(w.sprite);
    for (const auto& [key, w] : data.weaponDataMapping)
        models.push_back(w.character);
    for (const auto& [key, u] : data.unitLevelDataMapping)
        ranks.push_back(u.rankIcon);
    for (const auto& [key, b] : data.barrierDataMapping)
        walls.push_back(b.prefabName);
    for (const auto& [key, b] : data.barrierDataMapping)
        icons.push_back(b.iconName);
    for (const auto& [key, c] : data.creaturenDataMapping)
        creatures.push_back(key);
    std::vector<std::string> loot;
    for (const auto& [key, l] : data.mineLootDataMapping)
        loot.push_back(l.spriteImage);
    for (const auto& [key, l] : data.farmLootDataMapping)
        loot.push_back(l.spriteImage);
    const Folder folders[] = {
        {contentRoot / "sprites" / "weapons", sprites, ".png"},
        {contentRoot / "sprites" / "resources", loot, ".png"},
        {contentRoot / "resources" / "Character" / "Soldier", models, ""},
        {contentRoot / "resources" / "RankIcon", ranks, ".png"},
        {contentRoot / "resources" / "Barrier", walls, ""},
        {contentRoot / "resources" / "BarrierIcon", icons, ".png"},
        {contentRoot / "resources" / "Creature", creatures, ""},
    };
    std::vector<std::string> notYet;
    for (const Folder& f : folders) {
        // A folder that does not exist or is empty is noted and skipped. Once it holds a single
        // entry, all the names the tables give for it are required.
        if (!fs::exists(f.path) || fs::is_empty(f.path)) {
            notYet.push_back(f.path.lexically_relative(contentRoot).string());
            continue;
        }
        std::set<std::string> stems;
        for (const auto& entry : fs::directory_iterator(f.path)) {
            if (f.suffix.empty() || entry.path().extension() == f.suffix) {
                // Names are compared without their ending, as the tables give them: Rank_01 in the
                // table matches Rank_01.png in the folder.
                stems.insert(entry.path().stem().string());
            }
        }
        for (const auto& name : f.names)
            EXPECT_TRUE(stems.count(name)) << f.path << ": " << name;
    }
    if (!notYet.empty()) {
        std::string list;
        for (const auto& n : notYet)
            list += " " + n;
        // Skipped folders do not fail the test. They are written to the test report as a property
        // and printed below, so that a pass does not hide them.
        RecordProperty("asset_folders_not_made_yet", list);
        std::cout << "[ note     ] asset folders not made yet:" << list << "\n";
    }
}

}  // namespace
