#pragma once
// One record type per configuration table. Every field holds the column's text exactly as it
// stands in the file; whoever reads a field parses it where it is used (TableValues.h has the
// parsers). Only the spawn lists of the level table and the ratios of the spawn ratio table are
// parsed when the table is read.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/LanguageRecords.h"

namespace game {

// Weapon table, keyed by a WeaponName name.
struct WeaponData {
    std::string category;             // WeaponCategory name
    std::string sprite;               // weapon picture among the common UI sprites
    std::string animationController;  // scene asset: the soldier's animation set for the weapon
    std::string damage;               // integer
    std::string audioSet;             // scene asset: shot and reload sounds
    std::string effectSet;            // scene asset: muzzle flash and bullet line
    std::string maxDistance;          // integer
    std::string accuracy;             // integer, percent
    std::string rof;                  // number
    std::string spreadRadius;         // number
    std::string penetration;          // not read by the game
    std::string bullets;              // not read by the game
    std::string minLevel;             // not read by the game
    std::string price_gold;           // integer
    std::string price_gem;            // integer
    std::string character;            // soldier model under "Character/Soldier/"
    std::string damageDelay;          // number, seconds
};

// Creature table, keyed by a creature kind (an ObjectTag name). Row order matters.
struct CreatureData {
    std::string hp;              // integer
    std::string speed;           // integer, movement group 0..3
    std::string damage;          // integer
    std::string exp;             // integer
    std::string gold;            // integer
    std::string gem;             // integer
    std::string displayName;     // text
    std::string difficulty;      // text
    std::string attackRange;     // number
    std::string aiType;          // AIType name
    std::string unlockedLevel;   // integer
    std::string damageIncrease;  // not read by the game
    std::string healthIncrease;  // not read by the game
    std::string growthEveryNth;  // not read by the game
};

struct SpawnedCreature {
    std::string creatureName;
    int32_t creatureNumber = 0;
};

// Level table, keyed by the level number as decimal text.
struct LevelData {
    std::vector<SpawnedCreature> spawnedCreatures;
    std::string dialogue;  // empty, or containing a wave dialogue name
    std::string gem;       // not read by the game
    std::string gold;      // not read by the game
    std::string ad;        // not read by the game
};

// Procedural level settings: a single record.
struct ProceduralLevelData {
    std::string maxNumber;           // integer
    std::string perStageIncrease;    // integer
    std::string adDisplayInterval;   // integer
    std::string goldGainMultiplier;  // integer
};

// Creature spawn ratio table, keyed by line number (1, 2, ...): row n holds n ratios.
struct CreatureSpawnRatio {
    std::vector<int32_t> spawnRatio;
};

// Unit level table, keyed by a soldier level as decimal text.
struct UnitLevelData {
    std::string nextLevelExp;  // integer
    std::string rankIcon;      // picture under "RankIcon/"
    std::string accuracy;      // integer, added to the weapon's
    std::string damage;        // not read by the game
    std::string strength;      // number, grenade throw distance factor
    std::string speed;         // number, animation speed
};

// Barrier (wall) table, keyed by the wall level as decimal text.
struct BarrierData {
    std::string name;        // text
    std::string prefabName;  // wall template under "Barrier/"
    std::string iconName;    // icon under "BarrierIcon/"
    std::string hp;          // integer
    std::string goldCost;    // integer
    std::string gemCost;     // integer
};

// Engineer (repair skill) level table, keyed by the level as decimal text.
struct EngineerLevelData {
    std::string repairAmount;  // integer
    std::string duration;      // number
    std::string regenTime;     // number
    std::string gold;          // integer
    std::string gem;           // integer
    std::string skillCost;     // integer
};

// Mine loot table, keyed by a mine resource name. Row order matters.
struct MineLootData {
    std::string level;                  // not read by the game
    std::string displayName;            // not read by the game
    std::string spriteImage;            // equal to the key
    std::string price;                  // integer, gold per unit
    std::string minDepth;               // unsigned integer, metres
    std::string minSkillLevelRequired;  // not read by the game
    std::string chance;                 // number
};

// Mine storage table, keyed by the storage level as decimal text.
struct MineStorageData {
    std::string level;
    std::string displayName;       // not read by the game
    std::string upgradeCost_Gold;  // integer
    std::string upgradeCost_Gem;   // integer
    std::string capacity;          // integer
};

struct MineRewardData {
    std::string gemGainChance;  // number, 0..1
};

// Mine worker settings: a single record taken by line position.
struct MineWorkerData {
    std::string maxWorker;         // not read by the game
    std::string workerPrice_gold;  // integer
    std::string workerPrice_gem;   // integer
};

// Farm loot table, keyed by a farm resource name. Row order matters.
struct FarmLootData {
    std::string level;                  // not read by the game
    std::string displayName;            // not read by the game
    std::string spriteImage;            // equal to the key
    std::string price;                  // integer, grain per unit
    std::string minExp;                 // unsigned integer, thousands of experience
    std::string minSkillLevelRequired;  // not read by the game
    std::string chance;                 // number
};

struct FarmStorageData {
    std::string level;
    std::string displayName;       // not read by the game
    std::string upgradeCost_Gold;  // integer
    std::string upgradeCost_Gem;   // integer
    std::string capacity;          // integer
};

struct FarmRewardData {
    std::string gemGainChance;  // number, 0..1
};

struct FarmWorkerData {
    std::string maxWorker;         // not read by the game
    std::string workerPrice_gold;  // integer
    std::string workerPrice_gem;   // integer
};

// Residential settings: a single record taken by line position.
struct ResidentialData {
    std::string maxPopulation;          // not read by the game
    std::string populationPrice_grain;  // integer
    std::string populationPrice_gem;    // integer
};

// Grenade skill table, keyed by the level as decimal text.
struct GrenadeSkillData {
    std::string Cooldown;            // number
    std::string distance;            // number
    std::string perUnitCastingCost;  // integer
    std::string unlockCostGold;      // integer
    std::string unlockCostGem;       // integer
    std::string damage;              // integer
    std::string spreadDistance;      // number
    std::string prefab;              // not read by the game
    std::string prefabScale;         // number
};

struct MortarSkillData {
    std::string cooldown;         // number
    std::string mortarNumber;     // integer
    std::string duration;         // number
    std::string cooldownPerShot;  // number
    std::string unlockCost_gold;  // integer
    std::string unlockCost_gem;   // integer
    std::string damagePerShot;    // integer
    std::string prefab;           // not read by the game
    std::string prefabScale;      // number
    std::string skillCost;        // integer
};

struct AirstrikeSkillData {
    std::string cooldown;         // number
    std::string strikeNumber;     // integer, at least 2
    std::string duration;         // not read by the game
    std::string cooldownPerShot;  // not read by the game
    std::string unlockCost_gold;  // integer
    std::string unlockCost_gem;   // integer
    std::string damagePerShot;    // integer
    std::string prefab;           // not read by the game
    std::string prefabScale;      // number
    std::string skillCost;        // integer
};

struct ElectricFenceSkillData {
    std::string cooldown;         // number
    std::string duration;         // integer
    std::string damagePerSecond;  // integer
    std::string prefab;           // not read by the game
    std::string prefabScale;      // not read by the game
    std::string skillCost;        // integer
    std::string unlockCost_gold;  // integer
    std::string unlockCost_gem;   // integer
};

}  // namespace game
