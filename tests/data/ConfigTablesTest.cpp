// Reading the configuration tables: line rules per table, keyed lookups in file order, the
// single records, level spawn lists, spawn ratios and the errors of malformed lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DataFixture.h"
#include "game/data/ConfigTables.h"
#include "game/data/DataManager.h"

namespace {

using game::ConfigTable;
using game::ConfigTables;

const std::string weaponHeader =
    "name,category,sprite,animationController,damage,audioSet,effectSet,maxDistance,accuracy,rof,"
    "spreadRadius,penetration,bullets,minLevel,price_gold,price_gem,character,damageDelay\n";

// Builds one 18-cell row without a line break, so callers join rows with "\n". Damage is passed as
// text so that a test can supply something that is not a number.
std::string WeaponLine(const std::string& name, const std::string& category = "Handgun",
                       const std::string& damage = "25") {
    // Two cases further down search a finished row for ",1.2," (the rof) and ",300,2," (the
    // prices) and replace what they find. If those values change here, the searches must change
    // too, because std::string::replace throws std::out_of_range when given npos.
    return name + "," + category + ",WeaponIcon_" + name + ",Animator_" + category + "," + damage +
           ",WeaponAudio_" + category + ",WeaponEffect_" + category +
           ",40,70,1.2,0,1,12,1,300,2,Prefab_Soldier_" + category + ",0.1";
}

// Weapon rows may have gaps between them: a line of nothing but commas and a wholly empty line are
// both passed over, and M3 after them is still read. UnitLevel treats an empty line differently
// and stops there.
TEST(WeaponTable, FourCommasSkipALineAndReadingGoesOn) {
    ConfigTables t;
    auto error = t.ReadTable(ConfigTable::Weapon,
                             weaponHeader + WeaponLine("Usp") + "\n,,,,,,,,,,,,,,,,,\n" +
                                 WeaponLine("Beretta92") + "\n\n" + WeaponLine("M3", "Shotgun"));
    // ReadTable's result tests false on success. The streamed error->Text() is evaluated only when
    // the assertion fails, so it does not dereference an absent error on the passing path.
    ASSERT_FALSE(error) << error->Text();
    ASSERT_EQ(t.weaponDataMapping.Count(), 3u);
    EXPECT_EQ(t.weaponDataMapping.KeyAt(0), "Usp");
    EXPECT_EQ(t.weaponDataMapping.KeyAt(1), "Beretta92");
    EXPECT_EQ(t.weaponDataMapping.KeyAt(2), "M3");
    // The data mapping keeps each cell as the text found in the file, which is why the numbers
    // below are compared with strings such as "25" and "1.2". The parsed values live in
    // weaponRows.
    const game::WeaponData* m3 = t.weaponDataMapping.Find("M3");
    ASSERT_TRUE(m3);
    EXPECT_EQ(m3->category, "Shotgun");
    EXPECT_EQ(m3->sprite, "WeaponIcon_M3");
    EXPECT_EQ(m3->animationController, "Animator_Shotgun");
    EXPECT_EQ(m3->damage, "25");
    EXPECT_EQ(m3->maxDistance, "40");
    EXPECT_EQ(m3->accuracy, "70");
    EXPECT_EQ(m3->rof, "1.2");
    EXPECT_EQ(m3->price_gold, "300");
    EXPECT_EQ(m3->price_gem, "2");
    EXPECT_EQ(m3->character, "Prefab_Soldier_Shotgun");
    EXPECT_EQ(m3->damageDelay, "0.1");
}

// Reading a table fills two containers under the same keys: a DataMapping with the raw cell text
// and a Rows view with parsed numbers and enumerators. Both have to grow and be cleared together.
TEST(TypedRows, AreParsedOnceAsTheTableIsReadUnderTheSameKeys) {
    ConfigTables t;
    ASSERT_FALSE(t.ReadTable(ConfigTable::Weapon, weaponHeader + WeaponLine("Usp")));
    // A second text for the same table brings its own header, which is skipped again. Its key must
    // differ from those already read, so this row is M3 and not another Usp.
    ASSERT_FALSE(
        t.ReadTable(ConfigTable::Weapon, weaponHeader + WeaponLine("M3", "Shotgun", "31")));
    ASSERT_EQ(t.weaponRows.Count(), 2u);  // a table read in parts appends to its view too
    EXPECT_EQ(t.weaponRows.KeyAt(1), "M3");
    const game::WeaponRow* m3 = t.weaponRows.Find("M3");
    ASSERT_TRUE(m3);
    EXPECT_EQ(m3->category, game::WeaponCategory::Shotgun);
    EXPECT_EQ(m3->damage, 31);
    EXPECT_EQ(m3->price_gold, 300);
    EXPECT_EQ(m3->price_gem, 2);
    EXPECT_FLOAT_EQ(m3->rof, 1.2f);
    EXPECT_FLOAT_EQ(m3->damageDelay, 0.1f);

    // All 15 columns are given here, while the malformed cases below use creature rows that end
    // after the twelfth. Those shorter rows are accepted, so the last three columns are optional.
    const std::string creatureHeader =
        "name,hp,speed,damage,exp,gold,gem,displayName,difficulty,attackRange,aiType,"
        "unlockedLevel,damageIncrease,healthIncrease,growthEveryNth\n";
    ASSERT_FALSE(t.ReadTable(ConfigTable::Creature,
                             creatureHeader + "Zombie_Boomer,120,2,15,8,4,1,Boomer,Easy,1.5,"
                                              "Exprosive,3,0,0,0"));
    const game::CreatureRow* boomer = t.creatureRows.Find("Zombie_Boomer");
    ASSERT_TRUE(boomer);
    EXPECT_EQ(boomer->hp, 120);
    EXPECT_EQ(boomer->speed, 2);
    EXPECT_EQ(boomer->gold, 4);
    EXPECT_EQ(boomer->gem, 1);
    EXPECT_FLOAT_EQ(boomer->attackRange, 1.5f);
    // The cell text has to match the enumerator's spelling exactly as it stands in the table; an
    // unknown word in this column is an error at column 10, as the "Bite" case below shows.
    EXPECT_EQ(boomer->aiType, game::AIType::Exprosive);
    EXPECT_EQ(boomer->unlockedLevel, 3);
    // ClearTables has to empty the typed views along with the text mappings, otherwise rows from
    // an earlier read would remain reachable through creatureRows.
    t.ClearTables();
    EXPECT_EQ(t.creatureRows.Count(), 0u);
}

TEST(TypedRows, TheWallAndSkillTablesHaveTheirNumbersParsedOnce) {
    ConfigTables t;
    // A bare "h" is enough for a header because columns are found by position, not by title. The
    // second rows use values such as 4.5 and 18.5, so a decimal column parsed as a whole number
    // would be noticed.
    const std::pair<ConfigTable, std::string> tables[] = {
        {ConfigTable::Barrier,
         "h\n1,Scrap Barricade,Barrier_01,BarrierIcon_01,1000,0,0\n"
         "2,Timber Wall,Barrier_02,BarrierIcon_02,1600,2500,2"},
        {ConfigTable::EngineerLevel, "h\n1,20,5,20,500,0,20\n2,25,4.5,18,900,1,25"},
        {ConfigTable::GrenadeSkill,
         "h\n1,15,18,10,500,0,50,3,Effect_GrenadeProjectile,1\n"
         "2,14,18.5,12,900,1,65,3.2,Effect_GrenadeProjectile,1.1"},
        {ConfigTable::MortarSkill, "h\n1,40,1,8,1.6,6000,2,80,Effect_MotarProjectile,1,100"},
        {ConfigTable::AirstrikeSkill,
         "h\n1,60,3,3.33,0.667,10000,3,150,Effect_BombProjectile,1.2,150"},
        {ConfigTable::ElectricFenceSkill, "h\n1,45,6,20,ElectricFence,1,60,8000,2"},
    };
    // All six tables go into the same ConfigTables, and several of them use the key "1". Each
    // table has its own containers, so equal keys in different tables do not collide.
    for (const auto& [table, text] : tables) {
        auto error = t.ReadTable(table, text);
        ASSERT_FALSE(error) << error->Text();
    }
    ASSERT_EQ(t.barrierRows.Count(), 2u);
    // Levels are looked up by the text of column 0, so the key is "2" and not the number 2. From
    // that row, cells 4, 5 and 6 give 1600 hit points, 2500 gold and 2 gems.
    const game::BarrierRow* wall = t.barrierRows.Find("2");
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->hp, 1600);
    EXPECT_EQ(wall->goldCost, 2500);
    EXPECT_EQ(wall->gemCost, 2);
    const game::EngineerLevelRow* repair = t.engineerLevelRows.Find("2");
    ASSERT_TRUE(repair);
    EXPECT_EQ(repair->repairAmount, 25);
    EXPECT_FLOAT_EQ(repair->duration, 4.5f);
    EXPECT_FLOAT_EQ(repair->regenTime, 18.0f);
    EXPECT_EQ(repair->skillCost, 25);
    // The second grenade row reads 2,14,18.5,12,900,1,65,3.2,...,1.1: cooldown is cell 1, distance
    // cell 2, damage cell 6, spreadDistance cell 7 and prefabScale cell 9.
    const game::GrenadeSkillRow* grenade = t.grenadeSkillRows.Find("2");
    ASSERT_TRUE(grenade);
    EXPECT_FLOAT_EQ(grenade->cooldown, 14.0f);
    EXPECT_FLOAT_EQ(grenade->distance, 18.5f);
    EXPECT_EQ(grenade->damage, 65);
    EXPECT_FLOAT_EQ(grenade->spreadDistance, 3.2f);
    EXPECT_FLOAT_EQ(grenade->prefabScale, 1.1f);
    // Mortar and airstrike rows share a layout: the number of shots is cell 2, duration cell 3,
    // cooldownPerShot cell 4, damagePerShot cell 7, prefabScale cell 9 and skillCost cell 10.
    const game::MortarSkillRow* mortar = t.mortarSkillRows.Find("1");
    ASSERT_TRUE(mortar);
    EXPECT_EQ(mortar->mortarNumber, 1);
    EXPECT_FLOAT_EQ(mortar->duration, 8.0f);
    EXPECT_FLOAT_EQ(mortar->cooldownPerShot, 1.6f);
    EXPECT_EQ(mortar->damagePerShot, 80);
    EXPECT_EQ(mortar->skillCost, 100);
    const game::AirstrikeSkillRow* airstrike = t.airstrikeSkillRows.Find("1");
    ASSERT_TRUE(airstrike);
    EXPECT_EQ(airstrike->strikeNumber, 3);
    EXPECT_EQ(airstrike->damagePerShot, 150);
    EXPECT_FLOAT_EQ(airstrike->prefabScale, 1.2f);
    const game::ElectricFenceSkillRow* fence = t.electricFenceSkillRows.Find("1");
    ASSERT_TRUE(fence);
    EXPECT_EQ(fence->duration, 6);
    EXPECT_EQ(fence->damagePerSecond, 20);
    EXPECT_EQ(fence->unlockCost_gold, 8000);
    t.ClearTables();
    EXPECT_EQ(t.barrierRows.Count(), 0u);
    EXPECT_EQ(t.electricFenceSkillRows.Count(), 0u);
}

// Keys are compared as stored, with no trimming or case folding on lookup. A caller holding "usp"
// or "Usp " gets no match, so names used elsewhere must agree with the table to the letter.
TEST(WeaponTable, KeysAreExactAndCaseSensitive) {
    ConfigTables t;
    ASSERT_FALSE(t.ReadTable(ConfigTable::Weapon, weaponHeader + WeaponLine("Usp")));
    EXPECT_TRUE(t.weaponDataMapping.Contains("Usp"));
    EXPECT_FALSE(t.weaponDataMapping.Contains("usp"));
    EXPECT_FALSE(t.weaponDataMapping.Contains("Usp "));
}

// An empty line closes this table without an error, and whatever follows is ignored: levels 1 and
// 2 are kept and the well-formed level 3 is not. Rows added after a blank line would therefore be
// dropped silently.
TEST(UnitLevelTable, AnEmptyLineEndsTheTable) {
    ConfigTables t;
    auto error = t.ReadTable(ConfigTable::UnitLevel,
                             "level,nextLevelExp,rankIcon,accuracy,damage,strength,speed\n"
                             "1,100,Rank_01,10,0,1,1\n"
                             "2,250,Rank_02,12,0,1.05,1.02\n"
                             "\n"
                             "3,500,Rank_03,14,0,1.1,1.04\n");
    ASSERT_FALSE(error) << error->Text();
    EXPECT_EQ(t.unitLevelDataMapping.Count(), 2u);
    EXPECT_FALSE(t.unitLevelDataMapping.Contains("3"));
    EXPECT_EQ(t.unitLevelDataMapping.Find("2")->strength, "1.05");
    EXPECT_EQ(t.unitLevelDataMapping.Find("2")->rankIcon, "Rank_02");
    // The typed view holds the same two levels, parsed.
    ASSERT_EQ(t.unitLevelRows.Count(), 2u);
    const game::UnitLevelRow* second = t.unitLevelRows.Find("2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->nextLevelExp, 250);
    EXPECT_EQ(second->accuracy, 12);
    EXPECT_FLOAT_EQ(second->strength, 1.05f);
    EXPECT_FLOAT_EQ(second->speed, 1.02f);
}

// This table fills one record instead of a map. A line sets a field when its name contains that
// field's row name, so "NewMaxNumberForTesting" also matches MaxNumber and its 350 replaces the
// earlier 300. Lines that match nothing, and empty ones, are passed over without an error.
TEST(ProceduralSettings, RowNamesMatchByContainmentAndLaterLinesWin) {
    ConfigTables t;
    auto error = t.ReadTable(ConfigTable::ProceduralLevel,
                             "name,value\n"
                             "MaxNumber,300\n"
                             "PerStageNumberIncrease,3\n"
                             "unrelated line\n"
                             "\n"
                             "AdDisplayInterval,5\n"
                             "GoldGainMultiplier,20\n"
                             "NewMaxNumberForTesting,350");
    ASSERT_FALSE(error) << error->Text();
    const game::ProceduralLevelData& p = t.proceduralLevelDataMapping;
    EXPECT_EQ(p.maxNumber, "350");
    EXPECT_EQ(p.perStageIncrease, "3");
    EXPECT_EQ(p.adDisplayInterval, "5");
    EXPECT_EQ(p.goldGainMultiplier, "20");
}

// A line sets at most one field. The last name contains both MaxNumber and GoldGainMultiplier;
// maxNumber takes the 7 and goldGainMultiplier keeps its 20. Trying the names in another order
// would change which field receives the value.
TEST(ProceduralSettings, TheFirstMatchingRowNameTakesTheLine) {
    ConfigTables t;
    ASSERT_FALSE(
        t.ReadTable(ConfigTable::ProceduralLevel,
                    "name,value\nGoldGainMultiplier,20\nMaxNumberAndGoldGainMultiplier,7"));
    EXPECT_EQ(t.proceduralLevelDataMapping.maxNumber, "7");
    EXPECT_EQ(t.proceduralLevelDataMapping.goldGainMultiplier, "20");
}

// The key is the position of the data line, counted from 1 after the header, and the text in
// column 0 has no effect. "seven,60_40" is the second data line and is stored under 2, so
// reordering the file's lines changes the meaning of the rows.
TEST(SpawnRatioTable, RowsAreKeyedByTheirLineWhateverColumnZeroSays) {
    ConfigTables t;
    auto error = t.ReadTable(ConfigTable::CreatureSpawnRatio,
                             "kinds,ratios\n"
                             "one,100\n"
                             "seven,60_40\n"
                             "x,50_30_20");
    ASSERT_FALSE(error) << error->Text();
    ASSERT_EQ(t.creatureSpawnRatioDataMapping.size(), 3u);
    // Ratios are split at "_" and kept in order. The parentheses around the vector are needed
    // because the preprocessor would otherwise split the macro's arguments at the commas inside
    // the braces.
    EXPECT_EQ(t.creatureSpawnRatioDataMapping.at(1).spawnRatio, (std::vector<int32_t>{100}));
    EXPECT_EQ(t.creatureSpawnRatioDataMapping.at(2).spawnRatio, (std::vector<int32_t>{60, 40}));
    EXPECT_EQ(t.creatureSpawnRatioDataMapping.at(3).spawnRatio, (std::vector<int32_t>{50, 30, 20}));
}

// Entries are separated by "-" and each one is name:count. The list repeats each name count times
// in entry order, so 3, 2 and 0 give five names, three M_Zombie_01 followed by two F_Zombie_01.
TEST(LevelTable, CreatureListExpandsEntriesInOrder) {
    ConfigTables t;
    auto error = t.ReadTable(ConfigTable::Level,
                             "level,spawnedCreatures,dialogue,gem,gold,ad\n"
                             "1,M_Zombie_01:3-F_Zombie_01:2-Larva_01:0,,0,0,0\n"
                             "10,M_Zombie_Giant_01:1,Dialogue_Wave_ZombieGiant,0,0,0");
    ASSERT_FALSE(error) << error->Text();
    // The level is passed as a number here, although levelDataMapping is keyed by text, as the
    // Find("1") below shows.
    EXPECT_EQ(t.GetLevelCreatureAsList(1),
              (std::vector<std::string>{"M_Zombie_01", "M_Zombie_01", "M_Zombie_01", "F_Zombie_01",
                                        "F_Zombie_01"}));
    const game::LevelData* one = t.levelDataMapping.Find("1");
    ASSERT_TRUE(one);
    // An entry with a count of 0 is valid and stays in the parsed record; it merely adds no name
    // to the expanded list. The record therefore has three entries while the list mentions two
    // kinds.
    ASSERT_EQ(one->spawnedCreatures.size(), 3u);
    EXPECT_EQ(one->spawnedCreatures[2].creatureName, "Larva_01");
    EXPECT_EQ(one->spawnedCreatures[2].creatureNumber, 0);
    EXPECT_EQ(one->dialogue, "");
    EXPECT_EQ(t.levelDataMapping.Find("10")->dialogue, "Dialogue_Wave_ZombieGiant");
}

TEST(LevelTable, UnknownLevelsGiveNothingAndAnError) {
    ConfigTables t;
    ASSERT_FALSE(t.ReadTable(ConfigTable::Level, "h\n1,F_Zombie_01:1,,,,"));
    EXPECT_EQ(t.GetLevelCreatureAsList(1), (std::vector<std::string>{"F_Zombie_01"}));
    // Taken after the successful lookup and just before the failing one, so the log search covers
    // only what the lookup of level 2 writes.
    uint64_t since = engine::Log::NextIndex();
    EXPECT_TRUE(t.GetLevelCreatureAsList(2).empty());
    EXPECT_TRUE(engine::Log::Contains("level 2", engine::LogLevel::Error, since));
}

// Iteration yields key and row in file order. AncientArtifact stands third in the file but would
// come first if the keys were sorted, so a sorted container behind this mapping would fail the
// test.
TEST(LootTable, EnumerationFollowsTheLinesOfTheFile) {
    ConfigTables t;
    auto error = t.ReadTable(ConfigTable::MineLoot,
                             "name,level,displayName,spriteImage,price,minDepth,skill,chance\n"
                             "Stone,1,Stone,Stone,1,0,0,0.6\n"
                             "CoalOre,1,Coal,CoalOre,2,1,0,0.3\n"
                             "AncientArtifact,1,Artifact,AncientArtifact,900,400,0,0.01\n"
                             "IronOre,1,Iron ore,IronOre,4,3,0,0.2\n");
    ASSERT_FALSE(error) << error->Text();
    std::vector<std::string> order;
    for (const auto& [key, row] : t.mineLootDataMapping)
        order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"Stone", "CoalOre", "AncientArtifact", "IronOre"}));
    EXPECT_EQ(t.mineLootDataMapping.Find("IronOre")->minDepth, "3");
    EXPECT_EQ(t.mineLootDataMapping.Find("IronOre")->chance, "0.2");
}

// Column 0 serves twice: as the lookup key and as the row's own level field. In "2,Shed,500,1,250"
// the gem price is cell 3 and the capacity cell 4.
TEST(StorageTable, ColumnZeroIsAlsoTheLevel) {
    ConfigTables t;
    ASSERT_FALSE(
        t.ReadTable(ConfigTable::FarmStorage,
                    "level,displayName,gold,gem,capacity\n1,Crate,0,0,100\n2,Shed,500,1,250"));
    EXPECT_EQ(t.farmStorageDataMapping.Find("2")->level, "2");
    EXPECT_EQ(t.farmStorageDataMapping.Find("2")->capacity, "250");
    EXPECT_EQ(t.farmStorageDataMapping.Find("2")->upgradeCost_Gem, "1");
}

// These tables hold one record read by line position: the maximum on the first line after the
// header, the prices on the second. The third line, "Other,x,y", causes no error although its
// cells are not numbers, since reading has ended by then.
TEST(SingleRecords, PricesComeFromTheSecondLineAndLaterLinesAreIgnored) {
    ConfigTables t;
    ASSERT_FALSE(t.ReadTable(ConfigTable::MineWorker,
                             "name,value,value2\nMaxWorker,100\nWorkerPrice,400,0\nOther,x,y"));
    EXPECT_EQ(t.mineWorkerDataMapping.maxWorker, "100");
    EXPECT_EQ(t.mineWorkerDataMapping.workerPrice_gold, "400");
    EXPECT_EQ(t.mineWorkerDataMapping.workerPrice_gem, "0");
    ASSERT_FALSE(t.ReadTable(ConfigTable::Residential,
                             "name,value,value2\nMaxPopulation,1000\nPopulationPrice,150,0"));
    // The same two-line layout serves another table, but here the first price cell is paid in
    // grain instead of gold.
    EXPECT_EQ(t.residentialDataMapping.populationPrice_grain, "150");
    EXPECT_EQ(t.residentialDataMapping.populationPrice_gem, "0");
}

// Each language's text is followed by its font, so the texts are cells 1, 3 and 5 and the fonts
// cells 2, 4 and 6. The key is stored in the row as dataName too, and the "*" in a text is passed
// through unchanged.
TEST(LanguageTable, ColumnsRunEnglishKoreanRussian) {
    ConfigTables t;
    auto error = t.ReadTable(ConfigTable::Language,
                             "key,english,ef,korean,kf,russian,rf\n"
                             "Wave,Wave,Title,웨이브,Title,Волна,Title\n"
                             "Hello_1,Hi* soldier,Default,안녕* 병사,Default,Привет* боец,Default");
    ASSERT_FALSE(error) << error->Text();
    const game::LanguageData* wave = t.languageDataMapping.Find("Wave");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->dataName, "Wave");
    EXPECT_EQ(wave->english, "Wave");
    EXPECT_EQ(wave->korean, "웨이브");
    EXPECT_EQ(wave->russian, "Волна");
    EXPECT_EQ(wave->koreanFontAsset, "Title");
    EXPECT_EQ(t.languageDataMapping.Find("Hello_1")->english, "Hi* soldier");
}

// One bad table text and what its error must report. The two tests below share this type, each
// running its list of cases through a fresh ConfigTables.
struct MalformedCase {
    const char* name;
    ConfigTable table;
    std::string text;
    int line;
    // Counted from 0; -1 means that the error concerns the whole line or table and not one cell,
    // as with too few columns.
    int column;
    // Looked for anywhere within the error's full text, so the rest of the wording may change
    // without touching the case.
    std::string messagePart;
    size_t rowsKept;  // rows of the table read before the bad line
};

// Counts the rows of the text mapping that belongs to a table, so that one loop can check every
// kind of case. CreatureSpawnRatio needs size() because its container has no string keys.
size_t RowsOf(const ConfigTables& t, ConfigTable table) {
    switch (table) {
        case ConfigTable::Weapon:
            return t.weaponDataMapping.Count();
        case ConfigTable::Creature:
            return t.creaturenDataMapping.Count();
        case ConfigTable::Level:
            return t.levelDataMapping.Count();
        case ConfigTable::CreatureSpawnRatio:
            return t.creatureSpawnRatioDataMapping.size();
        case ConfigTable::UnitLevel:
            return t.unitLevelDataMapping.Count();
        case ConfigTable::MineLoot:
            return t.mineLootDataMapping.Count();
        case ConfigTable::Language:
            return t.languageDataMapping.Count();
        case ConfigTable::Barrier:
            return t.barrierDataMapping.Count();
        case ConfigTable::EngineerLevel:
            return t.engineerLevelDataMapping.Count();
        case ConfigTable::GrenadeSkill:
            return t.grenadeSkillDataMapping.Count();
        case ConfigTable::MortarSkill:
            return t.mortarSkillDataMapping.Count();
        case ConfigTable::AirstrikeSkill:
            return t.airstrikeSkillDataMapping.Count();
        case ConfigTable::ElectricFenceSkill:
            return t.electricFenceSkillDataMapping.Count();
        // Tables without a branch above count as 0, which suits the single records used in the
        // cases, such as ProceduralLevel, MineReward and FarmWorker. Add a branch before writing a
        // case that expects kept rows from another table.
        default:
            return 0;
    }
}

// The first bad line ends the read: rows before it stay, while the bad row and those after it are
// not stored. Each case checks both the reported position and the number of rows kept.
TEST(MalformedTables, TheErrorNamesTableLineAndColumnAndReadingStops) {
    const std::string creatureHeader =
        "name,hp,speed,damage,exp,gold,gem,displayName,difficulty,attackRange,aiType,unlocked\n";
    const MalformedCase cases[] = {
        {"too few columns", ConfigTable::Weapon,
         weaponHeader + WeaponLine("Usp") + "\nBeretta92,Handgun,icon", 3, -1, "has 3 columns", 1},
        {"a key used twice", ConfigTable::Weapon,
         weaponHeader + WeaponLine("Usp") + "\n" + WeaponLine("Usp"), 3, 0,
         "already used on line 2", 1},
        {"a damage that is not a number", ConfigTable::Weapon,
         weaponHeader + WeaponLine("Usp", "Handgun", "12a"), 2, 4, "\"12a\" is not a whole", 0},
        {"an unknown weapon category", ConfigTable::Weapon,
         weaponHeader + WeaponLine("Usp", "Pistol"), 2, 1, "not a weapon category", 0},
        {"an unknown attack type", ConfigTable::Creature,
         creatureHeader + "M_Zombie_01,60,1,5,3,4,0,Walker,Easy,2,Melee,1\n"
                          "F_Zombie_01,60,1,5,3,4,0,Walker,Easy,2,Bite,1",
         3, 10, "not an attack type", 1},
        {"an empty line in a table read to its end", ConfigTable::Creature,
         creatureHeader + "M_Zombie_01,60,1,5,3,4,0,Walker,Easy,2,Melee,1\n\n"
                          "F_Zombie_01,60,1,5,3,4,0,Walker,Easy,2,Melee,1",
         3, -1, "has 1 column", 1},
        {"a spawn entry without a colon", ConfigTable::Level, "h\n1,M_Zombie_01:3-F_Zombie_01,,,,",
         2, 1, "\"F_Zombie_01\" has no \":\"", 0},
        {"a minus sign, which separates entries", ConfigTable::Level, "h\n1,M_Zombie_01:-2,,,,", 2,
         1, "the count \"\" of M_Zombie_01", 0},
        {"a spawn count that is not a number", ConfigTable::Level, "h\n1,M_Zombie_01:three,,,,", 2,
         1, "\"three\" of M_Zombie_01", 0},
        {"a spawn ratio that is not a number", ConfigTable::CreatureSpawnRatio, "h\n1,100\n2,60_4O",
         3, 1, "\"4O\" is not a whole number", 1},
        {"a carriage return after a number", ConfigTable::UnitLevel,
         "h\r\n1,100,Rank_01,10,0,1,1\r\n", 2, 6, "\\r", 0},
        {"a negative unlock depth", ConfigTable::MineLoot, "h\nStone,1,Stone,Stone,1,-5,0,0.6", 2,
         5, "of 0 or more", 0},
        {"a language row without its Russian font", ConfigTable::Language,
         "h\nWave,Wave,Title,웨이브,Title,Волна", 2, -1, "needs 7", 0},
        {"a price record without its price line", ConfigTable::FarmWorker, "h\nMaxWorker,100", 0,
         -1, "second line", 0},
        {"a wall's hit points with a letter", ConfigTable::Barrier,
         "h\n1,Scrap,Barrier_01,BarrierIcon_01,1000,0,0\n2,Wood,Barrier_02,BarrierIcon_02,1.5k,"
         "2500,2",
         3, 4, "\"1.5k\" is not a whole number", 1},
        {"a repair duration with its unit", ConfigTable::EngineerLevel, "h\n1,20,5s,20,500,0,20", 2,
         2, "\"5s\" is not a decimal number", 0},
        {"a repair price in words", ConfigTable::EngineerLevel,
         "h\n1,20,5,20,500,0,20\n2,25,4.5,18,free,1,25", 3, 4, "\"free\" is not a whole number", 1},
        {"a grenade distance in words", ConfigTable::GrenadeSkill,
         "h\n1,15,eighteen,10,500,0,50,3,Effect_GrenadeProjectile,1", 2, 2,
         "\"eighteen\" is not a decimal number", 0},
        {"a mortar gap with two points", ConfigTable::MortarSkill,
         "h\n1,40,1,8,1.6,6000,2,80,Effect_MotarProjectile,1,100\n"
         "2,38,2,8,1.6.2,9000,3,90,Effect_MotarProjectile,1,110",
         3, 4, "\"1.6.2\" is not a decimal number", 1},
        {"a part of a bomb", ConfigTable::AirstrikeSkill,
         "h\n1,60,3.5,3.33,0.667,10000,3,150,Effect_BombProjectile,1.2,150", 2, 2,
         "\"3.5\" is not a whole number", 0},
        {"a fence price with a thousands space", ConfigTable::ElectricFenceSkill,
         "h\n1,45,6,20,ElectricFence,1,60,8 000,2", 2, 7, "\"8 000\" is not a whole number", 0},
    };
    for (const MalformedCase& c : cases) {
        // A new object per case keeps rows and keys of one case from counting towards the next.
        ConfigTables t;
        auto error = t.ReadTable(c.table, c.text, "test.csv");
        // Must be an ASSERT, since the lines below dereference the error. It leaves the test at
        // the first case that reads without an error, whereas a failed EXPECT lets the remaining
        // cases run; the streamed name tells which case failed.
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->table, game::InfoOf(c.table).name) << c.name;
        EXPECT_EQ(error->source, "test.csv") << c.name;
        EXPECT_EQ(error->line, c.line) << c.name << ": " << error->Text();
        EXPECT_EQ(error->column, c.column) << c.name << ": " << error->Text();
        EXPECT_NE(error->Text().find(c.messagePart), std::string::npos)
            << c.name << ": " << error->Text();
        EXPECT_EQ(RowsOf(t, c.table), c.rowsKept) << c.name;
    }
}

// Numbers the game divides by, counts it loops over and amounts it pays out are held to sane
// bounds when the table loads, and every table is UTF-8 text: either is an error at its line and
// column, not a hang, a division by zero or a failure at a later save.
TEST(MalformedTables, NumbersOutOfBoundsAndBadTextAreLocatedErrors) {
    const std::string creatureHeader =
        "name,hp,speed,damage,exp,gold,gem,displayName,difficulty,attackRange,aiType,unlocked\n";
    const std::string airstrikeHeader =
        "level,cooldown,strikeNumber,duration,cooldownPerShot,unlockCost_gold,unlockCost_gem,"
        "damagePerShot,prefab,prefabScale,skillCost\n";
    std::string weaponNoFire = WeaponLine("Usp");
    // Swaps the rof of 1.2 for 0 and keeps the commas on both sides, so the row still has 18 cells
    // and the error can only come from the value in column 9.
    weaponNoFire.replace(weaponNoFire.find(",1.2,"), 5, ",0,");
    const MalformedCase cases[] = {
        {"a creature without hit points", ConfigTable::Creature,
         creatureHeader + "M_Zombie_01,0,1,5,3,4,0,Walker,Easy,2,Melee,1", 2, 1,
         "\"0\" is too small: it must be at least 1", 0},
        {"a creature in no moving group", ConfigTable::Creature,
         creatureHeader + "M_Zombie_01,60,4,5,3,4,0,Walker,Easy,2,Melee,1", 2, 2, "at most 3", 0},
        {"a weapon that never fires", ConfigTable::Weapon, weaponHeader + weaponNoFire, 2, 9,
         "must be more than 0", 0},
        {"a negative price", ConfigTable::Weapon,
         weaponHeader + WeaponLine("Usp") + "\n" +
             [] {
                 // A different name from the Usp row before it, because a repeated key would be
                 // reported at column 0 before the negative price in column 14 could be.
                 std::string l = WeaponLine("Glock");
                 l.replace(l.find(",300,2,"), 7, ",-300,2,");
                 return l;
             }(),
         3, 14, "at least 0", 1},
        {"a hundred million creatures in one entry", ConfigTable::Level,
         "h\n1,M_Zombie_01:100000000,,,,", 2, 1, "of M_Zombie_01 \"100000000\" is too large", 0},
        {"more creatures in a level than a wave brings", ConfigTable::Level,
         "h\n1,M_Zombie_01:14,,,,\n2,M_Zombie_01:600-F_Zombie_01:600,,,,", 3, 1,
         "brings 1200 creatures", 1},
        {"a generated wave of a hundred million", ConfigTable::ProceduralLevel,
         "name,value\nMaxNumber,100000000", 2, 1, "at most 1000", 0},
        {"a soldier level reached with no experience", ConfigTable::UnitLevel,
         "h\n1,40,Rank_01,10,0,1,1\n2,0,Rank_01,11,1,1,1", 3, 1, "at least 1", 1},
        {"an airstrike of no bombs", ConfigTable::AirstrikeSkill,
         airstrikeHeader + "1,60,0,3.33,0.667,10000,3,150,Effect_BombProjectile,1.2,150", 2, 2,
         "at least 1", 0},
        {"a mortar that would pay for its upgrade", ConfigTable::MortarSkill,
         "h\n1,40,1,8,1.6,-500,2,80,Effect_MotarProjectile,1,100", 2, 5, "at least 0", 0},
        {"a skill with no cooldown", ConfigTable::AirstrikeSkill,
         airstrikeHeader + "1,0,3,3.33,0.667,10000,3,150,Effect_BombProjectile,1.2,150", 2, 1,
         "more than 0", 0},
        {"a negative spawn ratio", ConfigTable::CreatureSpawnRatio, "h\n1,100\n2,140_-40", 3, 1,
         "the ratio \"-40\" is too small", 1},
        {"a chance above one", ConfigTable::MineReward, "name,gemGainChance\nGemGainChance,1.5", 2,
         1, "at most 1", 0},
        {"a byte that is not UTF-8 in a language row", ConfigTable::Language,
         "h\nMiss,Miss,Default,\xEB\xB9\x97\xEB\x82\x98\xEA\xB0\x90,Default,P,Default\n"
         "Wave,Wave,Title,\xFF,Title,Volna,Title",
         3, 3, "the byte 0xFF after \"Wave,Wave,Title,\" is not UTF-8", 0},
        {"a sequence cut short at the end", ConfigTable::Level, "h\n1,M_Zombie_01:3,Dialog\xD0", 2,
         2, "0xD0", 0},
        {"an over-long form of a slash", ConfigTable::Level, "h\n1,M_Zombie_01:3,\xC0\xAF,,,", 2, 2,
         "0xC0", 0},
    };
    for (const MalformedCase& c : cases) {
        ConfigTables t;
        auto error = t.ReadTable(c.table, c.text, "test.csv");
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->line, c.line) << c.name << ": " << error->Text();
        EXPECT_EQ(error->column, c.column) << c.name << ": " << error->Text();
        EXPECT_NE(error->Text().find(c.messagePart), std::string::npos)
            << c.name << ": " << error->Text();
        EXPECT_EQ(RowsOf(t, c.table), c.rowsKept) << c.name;
    }
}

// The limits are inclusive: 1000 creatures, a MaxNumber of 1000 and a chance of 1 are accepted,
// and so are a spawn count and a per-stage increase of 0. Together with the cases above, this pins
// the limits from both sides.
TEST(MalformedTables, NumbersAtTheirBoundsAreRead) {
    ConfigTables t;
    EXPECT_FALSE(t.ReadTable(ConfigTable::Level, "h\n1,M_Zombie_01:1000,,,,\n2,M_Zombie_01:0,,,,",
                             "test.csv"));
    EXPECT_FALSE(t.ReadTable(ConfigTable::ProceduralLevel,
                             "name,value\nMaxNumber,1000\nPerStageNumberIncrease,0", "test.csv"));
    EXPECT_FALSE(
        t.ReadTable(ConfigTable::MineReward, "name,gemGainChance\nGemGainChance,1", "test.csv"));
    EXPECT_EQ(t.levelDataMapping.Count(), 2u);
}

// The manager reads all 23 tables from its assets; a bad one stops the reading there.
class ManagerTables : public datatest::DataWorld {};

// Follows one bad cell through the manager: InitializeTables returns false, the error text is kept
// in TablesError, logged and set as the fatal message. The fixture clears the fatal message and
// marks the log position during set-up, so both checks see only this run.
TEST_F(ManagerTables, ABadTableLeavesTheTablesAfterItEmptyAndStopsTheGame) {
    game::DataManager manager;
    // Only this table is replaced; the others come from the shipped content through the fixture's
    // catalogue. The asset's path becomes the source named in the error, which tells an overlaid
    // file from the shipped one.
    manager.creatureData_text = datatest::TextAssetOf(
        "name,hp,speed,damage,exp,gold,gem,displayName,difficulty,attackRange,aiType,unlocked\n"
        "M_Zombie_01,60,1,5,3,4,0,Walker,Easy,2,Melee,1\n"
        "F_Zombie_01,sixty,1,5,3,4,0,Walker,Easy,2,Melee,1",
        "overlay/CreatureData.csv");
    EXPECT_FALSE(manager.InitializeTables());
    EXPECT_FALSE(manager.TablesLoaded());
    EXPECT_GT(manager.weaponDataMapping.Count(), 0u);  // read before the bad table
    EXPECT_EQ(manager.creaturenDataMapping.Count(), 1u);
    EXPECT_EQ(manager.levelDataMapping.Count(), 0u);
    EXPECT_EQ(manager.languageDataMapping.Count(), 0u);
    const std::string& why = manager.TablesError();
    EXPECT_NE(why.find("CreatureData (overlay/CreatureData.csv) line 3, column 1 (hp)"),
              std::string::npos)
        << why;
    EXPECT_TRUE(Logged("CreatureData (overlay/CreatureData.csv) line 3", engine::LogLevel::Error));
    EXPECT_NE(game::FatalMessage().find("line 3"), std::string::npos);
}

TEST_F(ManagerTables, AMissingTableAssetIsNamed) {
    game::DataManager manager;
    // Has to be set before InitializeTables, which otherwise takes a table with no assigned asset
    // from the catalogue. TearDown replaces the whole Services object, so the null does not reach
    // the next test.
    engine::Services::Get().assets = nullptr;  // nothing to fall back on
    // With the weapon table supplied by hand, reading gets past it and stops at the creature
    // table, whose field name the error must contain. The single weapon row remains.
    manager.weaponData_text =
        datatest::TextAssetOf(weaponHeader + WeaponLine("Usp"), "WeaponData.csv");
    EXPECT_FALSE(manager.InitializeTables());
    EXPECT_NE(manager.TablesError().find("creatureData_text"), std::string::npos)
        << manager.TablesError();
    EXPECT_EQ(manager.weaponDataMapping.Count(), 1u);
}

// ReadTable appends and refuses a key that is already used, so a second InitializeTables succeeds
// only if the tables are emptied first. The counts are compared with those of the first read
// instead of fixed numbers, so the shipped tables can gain rows without breaking this test.
TEST_F(ManagerTables, ReadingAgainStartsFromEmptyTables) {
    game::DataManager manager;
    ASSERT_TRUE(manager.InitializeTables()) << manager.TablesError();
    size_t weapons = manager.weaponDataMapping.Count();
    size_t ratios = manager.creatureSpawnRatioDataMapping.size();
    ASSERT_TRUE(manager.InitializeTables()) << manager.TablesError();
    EXPECT_EQ(manager.weaponDataMapping.Count(), weapons);
    EXPECT_EQ(manager.creatureSpawnRatioDataMapping.size(), ratios);
}

}  // namespace
