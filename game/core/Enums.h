/*
 * Gives the game its shared sets of named values as int32_t enums and, once namespace game is
 * closed, a table of texts for each through a specialisation of engine::EnumNames. Entry i of a
 * table spells the enumerator whose value is i, so an enum and its table have to change together.
 * A new value fits most easily at the end of both, with the array size raised by one; put in the
 * middle, it shifts the number of whatever follows. Code should pass the text on to saves and
 * assets, since the numbers of different enums overlap.
 */
#pragma once
// The game's shared enumerations. Values run from 0 in the order listed; the name of a value
// (exactly as written, case-sensitive) is used as a key: save-store keys, table keys, asset
// names, labels, animator triggers and clip names. Saved games and shipped content depend on
// these names letter for letter ("Return_Enginner", "Exprosive", "Saphire", ...).
//
// NameOf(value) gives the name; ParseEnum<T>(text) gives the value or nothing.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

using engine::NameOf;
using engine::ParseEnum;

// Screen state of the scene state machine; the name is also the label of the state's asset group.
enum class SceneState : int32_t {
    // GameSceneManager::Start sets this state. A first transition to Login finds no old screen to
    // match, so it destroys and releases nothing and only loads the login group.
    None = 0,
    Login = 1,
    MainMenu = 2,
    WorldMap = 3,
    Communication = 4,
    Mine = 5,
    // GameSceneManager loads no group for this state or for Mine3D_Storage. It shows both while
    // the Mine group stays loaded, and going back to Mine shows the mine's canvas again without a
    // new load.
    Mine3D = 6,
    Mine3D_Storage = 7,
    Farm = 8,
    Farm3D = 9,
    Farm3D_Storage = 10,
    Residential = 11,
    ResidentialManager = 12,
    // Coming from the main menu, this state loads the group labelled Frontline, not one of its own
    // name. The group label and the state differ here, so SceneTransition_AssetLoaded gets
    // Frontline and shows the frontline menu.
    Frontline_Menu = 13,
    Frontline = 14,
    // This state and the two BattleEnd states put up no screen slot of their own. They raise
    // events over the battle already on screen, and going from a BattleEnd state to Frontline
    // closes the wave.
    StartWave = 15,
    BattleEnd_Defeat = 16,
    BattleEnd_Victory = 17,
    DefensiveWallUpgrade = 18,
    Barrack = 19,
    BarrackManager = 20,
    Intro = 21,
    Tutorial = 22,
};

// General player-data keys; the name is the save-store key.
enum class UserDataType : int32_t {
    // Values 0 to 12 carry no unit number; the keys of the numbered units begin at 13.
    GoldCoin = 0,
    Gem = 1,
    Grain = 2,
    BarrierLevel = 3,
    EngineerLevel = 4,
    GrenadeSkillLevel = 5,
    MortarSkillLevel = 6,
    AirstrikeSkillLevel = 7,
    ElectricFenceSkillLevel = 8,
    TutorialIndex = 9,
    TutorialFinished = 10,
    UnitUnlocked = 11,
    // Rewritten after a victory, before the victory event is raised, so a listener that reads it
    // sees the new level. It keeps its old value when the stored one cannot be read.
    NextLevel = 12,
    // Each unit has five keys in the fixed order Name, Level, Weapon, Exp, WeaponsUnlocked. Field
    // f (0 to 4) of unit n (1 to 15) is therefore 13 + 5 * (n - 1) + f: Unit_03_Weapon is 13 + 10
    // + 2 = 25, and the last one, Unit_15_WeaponsUnlocked, is 13 + 70 + 4 = 87.
    Unit_01_Name = 13,
    Unit_01_Level = 14,
    Unit_01_Weapon = 15,
    Unit_01_Exp = 16,
    Unit_01_WeaponsUnlocked = 17,
    Unit_02_Name = 18,
    Unit_02_Level = 19,
    Unit_02_Weapon = 20,
    Unit_02_Exp = 21,
    Unit_02_WeaponsUnlocked = 22,
    Unit_03_Name = 23,
    Unit_03_Level = 24,
    Unit_03_Weapon = 25,
    Unit_03_Exp = 26,
    Unit_03_WeaponsUnlocked = 27,
    Unit_04_Name = 28,
    Unit_04_Level = 29,
    Unit_04_Weapon = 30,
    Unit_04_Exp = 31,
    Unit_04_WeaponsUnlocked = 32,
    Unit_05_Name = 33,
    Unit_05_Level = 34,
    Unit_05_Weapon = 35,
    Unit_05_Exp = 36,
    Unit_05_WeaponsUnlocked = 37,
    Unit_06_Name = 38,
    Unit_06_Level = 39,
    Unit_06_Weapon = 40,
    Unit_06_Exp = 41,
    Unit_06_WeaponsUnlocked = 42,
    Unit_07_Name = 43,
    Unit_07_Level = 44,
    Unit_07_Weapon = 45,
    Unit_07_Exp = 46,
    Unit_07_WeaponsUnlocked = 47,
    Unit_08_Name = 48,
    Unit_08_Level = 49,
    Unit_08_Weapon = 50,
    Unit_08_Exp = 51,
    Unit_08_WeaponsUnlocked = 52,
    Unit_09_Name = 53,
    Unit_09_Level = 54,
    Unit_09_Weapon = 55,
    Unit_09_Exp = 56,
    Unit_09_WeaponsUnlocked = 57,
    Unit_10_Name = 58,
    Unit_10_Level = 59,
    Unit_10_Weapon = 60,
    Unit_10_Exp = 61,
    Unit_10_WeaponsUnlocked = 62,
    Unit_11_Name = 63,
    Unit_11_Level = 64,
    Unit_11_Weapon = 65,
    Unit_11_Exp = 66,
    Unit_11_WeaponsUnlocked = 67,
    Unit_12_Name = 68,
    Unit_12_Level = 69,
    Unit_12_Weapon = 70,
    Unit_12_Exp = 71,
    Unit_12_WeaponsUnlocked = 72,
    Unit_13_Name = 73,
    Unit_13_Level = 74,
    Unit_13_Weapon = 75,
    Unit_13_Exp = 76,
    Unit_13_WeaponsUnlocked = 77,
    Unit_14_Name = 78,
    Unit_14_Level = 79,
    Unit_14_Weapon = 80,
    Unit_14_Exp = 81,
    Unit_14_WeaponsUnlocked = 82,
    Unit_15_Name = 83,
    Unit_15_Level = 84,
    Unit_15_Weapon = 85,
    Unit_15_Exp = 86,
    Unit_15_WeaponsUnlocked = 87,
    // A second block gives each unit four more weapon keys, apart from the single Unit_01_Weapon
    // kind above. Key k (1 to 4) of unit n is 88 + 4 * (n - 1) + (k - 1): Unit_07_3_Weapon is 88 +
    // 24 + 2 = 114. The unit number is padded to two digits but k is not, which matters to code
    // that builds the text.
    Unit_01_1_Weapon = 88,
    Unit_01_2_Weapon = 89,
    Unit_01_3_Weapon = 90,
    Unit_01_4_Weapon = 91,
    Unit_02_1_Weapon = 92,
    Unit_02_2_Weapon = 93,
    Unit_02_3_Weapon = 94,
    Unit_02_4_Weapon = 95,
    Unit_03_1_Weapon = 96,
    Unit_03_2_Weapon = 97,
    Unit_03_3_Weapon = 98,
    Unit_03_4_Weapon = 99,
    Unit_04_1_Weapon = 100,
    Unit_04_2_Weapon = 101,
    Unit_04_3_Weapon = 102,
    Unit_04_4_Weapon = 103,
    Unit_05_1_Weapon = 104,
    Unit_05_2_Weapon = 105,
    Unit_05_3_Weapon = 106,
    Unit_05_4_Weapon = 107,
    Unit_06_1_Weapon = 108,
    Unit_06_2_Weapon = 109,
    Unit_06_3_Weapon = 110,
    Unit_06_4_Weapon = 111,
    Unit_07_1_Weapon = 112,
    Unit_07_2_Weapon = 113,
    Unit_07_3_Weapon = 114,
    Unit_07_4_Weapon = 115,
    Unit_08_1_Weapon = 116,
    Unit_08_2_Weapon = 117,
    Unit_08_3_Weapon = 118,
    Unit_08_4_Weapon = 119,
    Unit_09_1_Weapon = 120,
    Unit_09_2_Weapon = 121,
    Unit_09_3_Weapon = 122,
    Unit_09_4_Weapon = 123,
    Unit_10_1_Weapon = 124,
    Unit_10_2_Weapon = 125,
    Unit_10_3_Weapon = 126,
    Unit_10_4_Weapon = 127,
    Unit_11_1_Weapon = 128,
    Unit_11_2_Weapon = 129,
    Unit_11_3_Weapon = 130,
    Unit_11_4_Weapon = 131,
    Unit_12_1_Weapon = 132,
    Unit_12_2_Weapon = 133,
    Unit_12_3_Weapon = 134,
    Unit_12_4_Weapon = 135,
    Unit_13_1_Weapon = 136,
    Unit_13_2_Weapon = 137,
    Unit_13_3_Weapon = 138,
    Unit_13_4_Weapon = 139,
    Unit_14_1_Weapon = 140,
    Unit_14_2_Weapon = 141,
    Unit_14_3_Weapon = 142,
    Unit_14_4_Weapon = 143,
    Unit_15_1_Weapon = 144,
    Unit_15_2_Weapon = 145,
    Unit_15_3_Weapon = 146,
    Unit_15_4_Weapon = 147,
    // Keys without a unit number resume here, after 13 + 75 + 60 = 148 earlier ones.
    UserName = 148,
    DisplayName = 149,
    // Read as a whole number when the main menu is shown: 0 brings up the registration template if
    // one is set, and any other number does not.
    Registered = 150,
    IDCode = 151,
    NumSoldier = 152,
    NumSoldier_Injured = 153,
    CapturedAreaIndex = 154,
    SavedPopulation = 155,
};

// Mine player-data keys; 0-13 are the mine's resources (loot rows, amount maps, text keys).
enum class UserDataType_Mine : int32_t {
    Stone = 0,
    CoalOre = 1,
    IronOre = 2,
    CopperOre = 3,
    SilverOre = 4,
    GoldOre = 5,
    // Each metal sits 4 above its ore: IronOre is 2 and Iron 6, GoldOre is 5 and Gold 9. Stone and
    // CoalOre have no such partner, so the step holds for values 2 to 5 alone.
    Iron = 6,
    Copper = 7,
    Silver = 8,
    Gold = 9,
    Crystal = 10,
    Saphire = 11,
    SoulStone = 12,
    AncientArtifact = 13,
    // The first key past the resources. A loop over the resources has to stop below this value,
    // which gives 14 rounds, 0 to 13.
    WorkerNumber = 14,
    WorkerLevel = 15,
    Depth = 16,
    // The farm's counterpart is spelled LastExitTime_Farm, so the two keys differ as text although
    // both have the value 17.
    LastExitTime = 17,
};

// Farm player-data keys; 0-13 are the farm's crops and products.
enum class UserDataType_Farm : int32_t {
    Mushroom = 0,
    Cherry = 1,
    Pepper = 2,
    Strawberry = 3,
    Tomato = 4,
    // A key apart from Pepper (2); the suffix is part of the stored text and must not be trimmed.
    Pepper_2 = 5,
    Onion = 6,
    Carrot = 7,
    Cabbage = 8,
    Turnip = 9,
    Apple = 10,
    Grape = 11,
    Corn = 12,
    Flour = 13,
    // The crops and products end at 13, as the mine's resources do, so both enums split at 14. The
    // number alone does not tell the key: 14 is WorkerNumber in the mine's enum and FarmerNumber
    // here.
    FarmerNumber = 14,
    FarmerLevel = 15,
    Exp = 16,
    LastExitTime_Farm = 17,
};

// Residential player-data keys.
enum class UserDataType_Residential : int32_t {
    Population = 0,
    MaxPopulation = 1,
};

// The 15 soldier slots; the name prefixes the unit's save keys.
enum class UnitType : int32_t {
    // The names count from 1 and the values from 0, so unit n has the value n - 1: Unit_10 is 9. A
    // save key is the name plus a field, as in "Unit_03" and "_Level" giving "Unit_03_Level";
    // building it from the number needs the + 1 and the leading zero.
    Unit_01 = 0,
    Unit_02 = 1,
    Unit_03 = 2,
    Unit_04 = 3,
    Unit_05 = 4,
    Unit_06 = 5,
    Unit_07 = 6,
    Unit_08 = 7,
    Unit_09 = 8,
    Unit_10 = 9,
    Unit_11 = 10,
    Unit_12 = 11,
    Unit_13 = 12,
    Unit_14 = 13,
    Unit_15 = 14,
};

// The weapons; the name is the weapon-table key, the model's asset name and the stored weapon
// value.
enum class WeaponName : int32_t {
    // There is no None among the weapons, so a zeroed WeaponName is this pistol. Code that can
    // have no weapon needs an optional or some other mark.
    Usp = 0,
    Beretta92 = 1,
    Ump45 = 2,
    Mp5 = 3,
    Mp7 = 4,
    P90 = 5,
    M3 = 6,
    Xm1014 = 7,
    Type97 = 8,
    Tavor = 9,
    Ak12 = 10,
    Aug = 11,
    F2000 = 12,
    Famas = 13,
    G36c = 14,
    G36e = 15,
    G36k = 16,
    Galil = 17,
    Hk433 = 18,
    L85 = 19,
    M4 = 20,
    M16 = 21,
    Scar = 22,
    Awp = 23,
    Barret = 24,
    M21 = 25,
    M110 = 26,
    M249 = 27,
    FlameThrower = 28,
};

// Weapon categories of the weapon table.
enum class WeaponCategory : int32_t {
    // Being 0, this is what a value-initialised category holds, unlike WeaponName, where 0 is a
    // real weapon.
    None = 0,
    Handgun = 1,
    Submachinegun = 2,
    Shotgun = 3,
    AssaultRifle = 4,
    SniperRifle = 5,
    LightMachinegun = 6,
    HeavyWeapon = 7,
};

// Object pool keys; the creature tags are also the creature kind names.
enum class ObjectTag : int32_t {
    None = 0,
    // GameSceneManager plays its music under this one pool key and names the clip separately
    // through AudioClipName. AudioClipName::BG_Audio has the same text but the value 0, and stands
    // for a single clip.
    BG_Audio = 1,
    OneShot_Audio = 2,
    OneShot_Audio_Explosion = 3,
    OneShot_Audio_Creature = 4,
    Effect_GunMuzzleFlash = 5,
    Effect_BulletLine = 6,
    Effect_Blood = 7,
    Effect_BloodDecal = 8,
    UIDisplay = 9,
    UICreatureDisplay = 10,
    // The zombie tags lie in three runs, 11 to 13, 17 to 18 and 24, with sounds, effects and other
    // tags between them. A range test on the value would therefore take in tags that are no
    // zombies.
    F_Zombie_01 = 11,
    M_Zombie_01 = 12,
    M_Zombie_Test = 13,
    OneShot_Audio_Voice = 14,
    Effect_Explosion_Big = 15,
    Effect_CorrosiveExplosion = 16,
    M_Zombie_Boomer_01 = 17,
    M_Zombie_21 = 18,
    Engineer = 19,
    ChatBox = 20,
    Effect_GrenadeProjectile = 21,
    // Spelled "Motar" here but "Mortar" in UserDataType::MortarSkillLevel. As the text is the pool
    // key, each has to be copied as it stands.
    Effect_MotarProjectile = 22,
    Effect_BombProjectile = 23,
    M_Zombie_Giant_01 = 24,
    Larva_01 = 25,
    Larva_02 = 26,
    Larva_03 = 27,
    Effect_FlameThrower = 28,
    // Splinters and dust off the wall where a blow lands, the burst of a killing blow, and the
    // flames of a wall nearly broken.
    Effect_WallHit = 29,
    Effect_KillBlow = 30,
    Effect_WallBurn = 31,
};

// Clips of the common audio set.
enum class AudioClipName : int32_t {
    // GameSceneManager plays this clip on the login screen, on the frontline menu once its group
    // is loaded, and again when a finished wave returns to Frontline.
    BG_Audio = 0,
    BG_InBattle_Audio = 1,
    BG_LoginMenu = 2,
    // Whatever the name suggests, GameSceneManager starts this clip on the main menu; its mine
    // screens start no music of their own.
    BG_Audio_Mine_01 = 3,
    BG_Worldmap = 4,
    Click_Audio = 5,
    Click_Audio_Coin = 6,
};

// Dialogues; the name is the scene-asset name of the dialogue object.
enum class DialogueType : int32_t {
    // The order does not group the dialogues by screen: the mine's are 0, 1, 2 and 4, with the
    // welcome at 3. Pick one by its enumerator, not by an offset.
    Dialogue_Mine3D_01 = 0,
    Dialogue_Mine3D_Storage_01 = 1,
    Dialogue_Mine_NotEnoughPopulation = 2,
    Dialogue_Welcome_01 = 3,
    Dialogue_Mine_NotEnoughResources = 4,
    Dialogue_Farm3D_01 = 5,
    Dialogue_Farm3D_NotEnoughPopulation = 6,
    Dialogue_Farm_Storage_01 = 7,
    Dialogue_Farm_NotEnoughResources = 8,
    Dialogue_ResidentialEnvironment_01 = 9,
    Dialogue_ResidentialGather_01 = 10,
    Dialogue_Residential_NotEnoughResources = 11,
    Dialogue_Communication_01 = 12,
    Dialogue_Communication_Inspecting = 13,
    // These four say "DefenceWall", while SceneState and TutorialState say "DefensiveWall". A name
    // put together from one of those would find no dialogue here.
    Dialogue_DefenceWall_01 = 14,
    Dialogue_DefenceWall_NotEnoughPopulation = 15,
    Dialogue_DefenceWall_NotEnoughResources = 16,
    Dialogue_DefenceWall_Upgrade = 17,
    Dialogue_Wave_ZombieHorde = 18,
    Dialogue_Worldmap = 19,
};

// Tutorial steps; the name is the scene-asset name of the step's object. None is 9.
enum class TutorialState : int32_t {
    Tutorial_Welcome = 0,
    Tutorial_Welcome_Show_DefensiveWall = 1,
    Tutorial_DefensiveWall_Enter = 2,
    Tutorial_DefensiveWall_Enter_2 = 3,
    Tutorial_DefensiveWall_Enter_2_2 = 4,
    Tutorial_DefensiveWall_InBattle_1 = 5,
    Tutorial_DefensiveWall_InBattle_2 = 6,
    Tutorial_DefensiveWall_BattleEnded = 7,
    Tutorial_ResourceManagementExplain = 8,
    // It stands after the nine steps, 0 to 8, and before Tutorial_Finished, so a test for a value
    // below None picks out the real steps. A zeroed TutorialState is Tutorial_Welcome, not None,
    // so a field that should start without a step has to be set.
    None = 9,
    Tutorial_Finished = 10,
};

// Behaviour states of soldiers, creatures and engineers.
enum class AIState : int32_t {
    Idle = 0,
    Search = 1,
    Shoot = 2,
    Grenade = 3,
    Run = 4,
    Shout = 5,
    Attack = 6,
    Die = 7,
    DeathIdle = 8,
    // The engineer states close the list and carry the suffix in their text, so "Repair_Engineer"
    // is not the animator trigger "Repair".
    MoveToTarget_Engineer = 9,
    Repair_Engineer = 10,
    Return_Enginner = 11,
};

// Animator triggers of soldiers and engineers.
enum class AnimStateTrigger : int32_t {
    // Four names are shared with AIState, but the numbers are not: Shoot is 2 there and 1 here,
    // Run is 4 there and 3 here. Going from a state to a trigger therefore needs the name or a
    // switch; a cast would turn AIState::Shoot into Grenade.
    Idle = 0,
    Shoot = 1,
    Grenade = 2,
    Run = 3,
    Repair = 4,
};

// Creature attack kinds.
enum class AIType : int32_t {
    Melee = 0,
    Range = 1,
    Corrosive = 2,
    Exprosive = 3,
};

// Kinds of floating battle text.
enum class UI_Display : int32_t {
    Hit = 0,
    Missed = 1,
    Killed = 2,
    LevelUp = 3,
};

// State of the battle manager.
enum class GameModeState : int32_t {
    None = 0,
    Idle = 1,
    Campaign = 2,
};

// View of the mine and farm resource screens.
enum class ResourceMode : int32_t {
    Resource = 0,
    Upgrade = 1,
};

// Battle skill control mode.
enum class AutoMode : int32_t {
    Manual = 0,
    Auto = 1,
};

// Which font of a language a text uses.
enum class FontType : int32_t {
    // Being 0, this is the font a value-initialised FontType asks for.
    Default = 0,
    Title = 1,
};

// Physics layer names of the game.
enum class Layer : int32_t {
    Creature = 0,
};

}  // namespace game

// The tables stand outside namespace game because a specialisation of an engine template has to be
// declared in a namespace that encloses engine, here the global one. Each must also come before
// the first use that would instantiate the general template, which is why it sits in the same
// header as its enum.
template <>
struct engine::EnumNames<game::SceneState> {
    // 23 entries for the values 0 to 22. The size is written by hand: one string too many does not
    // compile, but one too few does, and leaves an empty name at the end. A string left out in the
    // middle also moves the later names down by one value.
    static constexpr std::array<std::string_view, 23> names = {
        "None",
        "Login",
        "MainMenu",
        "WorldMap",
        "Communication",
        "Mine",
        "Mine3D",
        "Mine3D_Storage",
        "Farm",
        "Farm3D",
        "Farm3D_Storage",
        "Residential",
        "ResidentialManager",
        "Frontline_Menu",
        "Frontline",
        "StartWave",
        "BattleEnd_Defeat",
        "BattleEnd_Victory",
        "DefensiveWallUpgrade",
        "Barrack",
        "BarrackManager",
        "Intro",
        "Tutorial",
    };
};

template <>
struct engine::EnumNames<game::UserDataType> {
    // 156 is 13 leading keys, 15 * 5 and 15 * 4 unit keys, and 8 closing ones. The order must
    // follow the enum line by line, since a swap of two strings would send one key's value to the
    // other's place in the save.
    static constexpr std::array<std::string_view, 156> names = {
        "GoldCoin",
        "Gem",
        "Grain",
        "BarrierLevel",
        "EngineerLevel",
        "GrenadeSkillLevel",
        "MortarSkillLevel",
        "AirstrikeSkillLevel",
        "ElectricFenceSkillLevel",
        "TutorialIndex",
        "TutorialFinished",
        "UnitUnlocked",
        "NextLevel",
        "Unit_01_Name",
        "Unit_01_Level",
        "Unit_01_Weapon",
        "Unit_01_Exp",
        "Unit_01_WeaponsUnlocked",
        "Unit_02_Name",
        "Unit_02_Level",
        "Unit_02_Weapon",
        "Unit_02_Exp",
        "Unit_02_WeaponsUnlocked",
        "Unit_03_Name",
        "Unit_03_Level",
        "Unit_03_Weapon",
        "Unit_03_Exp",
        "Unit_03_WeaponsUnlocked",
        "Unit_04_Name",
        "Unit_04_Level",
        "Unit_04_Weapon",
        "Unit_04_Exp",
        "Unit_04_WeaponsUnlocked",
        "Unit_05_Name",
        "Unit_05_Level",
        "Unit_05_Weapon",
        "Unit_05_Exp",
        "Unit_05_WeaponsUnlocked",
        "Unit_06_Name",
        "Unit_06_Level",
        "Unit_06_Weapon",
        "Unit_06_Exp",
        "Unit_06_WeaponsUnlocked",
        "Unit_07_Name",
        "Unit_07_Level",
        "Unit_07_Weapon",
        "Unit_07_Exp",
        "Unit_07_WeaponsUnlocked",
        "Unit_08_Name",
        "Unit_08_Level",
        "Unit_08_Weapon",
        "Unit_08_Exp",
        "Unit_08_WeaponsUnlocked",
        "Unit_09_Name",
        "Unit_09_Level",
        "Unit_09_Weapon",
        "Unit_09_Exp",
        "Unit_09_WeaponsUnlocked",
        "Unit_10_Name",
        "Unit_10_Level",
        "Unit_10_Weapon",
        "Unit_10_Exp",
        "Unit_10_WeaponsUnlocked",
        "Unit_11_Name",
        "Unit_11_Level",
        "Unit_11_Weapon",
        "Unit_11_Exp",
        "Unit_11_WeaponsUnlocked",
        "Unit_12_Name",
        "Unit_12_Level",
        "Unit_12_Weapon",
        "Unit_12_Exp",
        "Unit_12_WeaponsUnlocked",
        "Unit_13_Name",
        "Unit_13_Level",
        "Unit_13_Weapon",
        "Unit_13_Exp",
        "Unit_13_WeaponsUnlocked",
        "Unit_14_Name",
        "Unit_14_Level",
        "Unit_14_Weapon",
        "Unit_14_Exp",
        "Unit_14_WeaponsUnlocked",
        "Unit_15_Name",
        "Unit_15_Level",
        "Unit_15_Weapon",
        "Unit_15_Exp",
        "Unit_15_WeaponsUnlocked",
        "Unit_01_1_Weapon",
        "Unit_01_2_Weapon",
        "Unit_01_3_Weapon",
        "Unit_01_4_Weapon",
        "Unit_02_1_Weapon",
        "Unit_02_2_Weapon",
        "Unit_02_3_Weapon",
        "Unit_02_4_Weapon",
        "Unit_03_1_Weapon",
        "Unit_03_2_Weapon",
        "Unit_03_3_Weapon",
        "Unit_03_4_Weapon",
        "Unit_04_1_Weapon",
        "Unit_04_2_Weapon",
        "Unit_04_3_Weapon",
        "Unit_04_4_Weapon",
        "Unit_05_1_Weapon",
        "Unit_05_2_Weapon",
        "Unit_05_3_Weapon",
        "Unit_05_4_Weapon",
        "Unit_06_1_Weapon",
        "Unit_06_2_Weapon",
        "Unit_06_3_Weapon",
        "Unit_06_4_Weapon",
        "Unit_07_1_Weapon",
        "Unit_07_2_Weapon",
        "Unit_07_3_Weapon",
        "Unit_07_4_Weapon",
        "Unit_08_1_Weapon",
        "Unit_08_2_Weapon",
        "Unit_08_3_Weapon",
        "Unit_08_4_Weapon",
        "Unit_09_1_Weapon",
        "Unit_09_2_Weapon",
        "Unit_09_3_Weapon",
        "Unit_09_4_Weapon",
        "Unit_10_1_Weapon",
        "Unit_10_2_Weapon",
        "Unit_10_3_Weapon",
        "Unit_10_4_Weapon",
        "Unit_11_1_Weapon",
        "Unit_11_2_Weapon",
        "Unit_11_3_Weapon",
        "Unit_11_4_Weapon",
        "Unit_12_1_Weapon",
        "Unit_12_2_Weapon",
        "Unit_12_3_Weapon",
        "Unit_12_4_Weapon",
        "Unit_13_1_Weapon",
        "Unit_13_2_Weapon",
        "Unit_13_3_Weapon",
        "Unit_13_4_Weapon",
        "Unit_14_1_Weapon",
        "Unit_14_2_Weapon",
        "Unit_14_3_Weapon",
        "Unit_14_4_Weapon",
        "Unit_15_1_Weapon",
        "Unit_15_2_Weapon",
        "Unit_15_3_Weapon",
        "Unit_15_4_Weapon",
        "UserName",
        "DisplayName",
        "Registered",
        "IDCode",
        "NumSoldier",
        "NumSoldier_Injured",
        "CapturedAreaIndex",
        "SavedPopulation",
    };
};

template <>
struct engine::EnumNames<game::UserDataType_Mine> {
    // Six names to a row, so row r and column c, both from 0, stand for 6 * r + c: "Copper" is 6 +
    // 1 = 7 and "Depth" is 12 + 4 = 16.
    static constexpr std::array<std::string_view, 18> names = {
        "Stone",     "CoalOre",         "IronOre",      "CopperOre",   "SilverOre", "GoldOre",
        "Iron",      "Copper",          "Silver",       "Gold",        "Crystal",   "Saphire",
        "SoulStone", "AncientArtifact", "WorkerNumber", "WorkerLevel", "Depth",     "LastExitTime",
    };
};

template <>
struct engine::EnumNames<game::UserDataType_Farm> {
    // Laid out like the mine's table, six to a row: "Pepper_2" closes the first row at 5 and
    // "FarmerNumber" is 12 + 2 = 14.
    static constexpr std::array<std::string_view, 18> names = {
        "Mushroom", "Cherry", "Pepper",       "Strawberry",  "Tomato", "Pepper_2",
        "Onion",    "Carrot", "Cabbage",      "Turnip",      "Apple",  "Grape",
        "Corn",     "Flour",  "FarmerNumber", "FarmerLevel", "Exp",    "LastExitTime_Farm",
    };
};

template <>
struct engine::EnumNames<game::UserDataType_Residential> {
    static constexpr std::array<std::string_view, 2> names = {
        "Population",
        "MaxPopulation",
    };
};

template <>
struct engine::EnumNames<game::UnitType> {
    // Entry 0 is "Unit_01": the text is one ahead of the index all the way to "Unit_15" at 14.
    static constexpr std::array<std::string_view, 15> names = {
        "Unit_01", "Unit_02", "Unit_03", "Unit_04", "Unit_05", "Unit_06", "Unit_07", "Unit_08",
        "Unit_09", "Unit_10", "Unit_11", "Unit_12", "Unit_13", "Unit_14", "Unit_15",
    };
};

template <>
struct engine::EnumNames<game::WeaponName> {
    // Eight names to a row, so the rows begin at 0, 8, 16 and 24. "Awp" closes the third row at 23
    // and "FlameThrower" is 24 + 4 = 28, the last of 29.
    static constexpr std::array<std::string_view, 29> names = {
        "Usp",    "Beretta92", "Ump45", "Mp5",  "Mp7",          "P90",   "M3",   "Xm1014",
        "Type97", "Tavor",     "Ak12",  "Aug",  "F2000",        "Famas", "G36c", "G36e",
        "G36k",   "Galil",     "Hk433", "L85",  "M4",           "M16",   "Scar", "Awp",
        "Barret", "M21",       "M110",  "M249", "FlameThrower",
    };
};

template <>
struct engine::EnumNames<game::WeaponCategory> {
    static constexpr std::array<std::string_view, 8> names = {
        "None",         "Handgun",     "Submachinegun",   "Shotgun",
        "AssaultRifle", "SniperRifle", "LightMachinegun", "HeavyWeapon",
    };
};

template <>
struct engine::EnumNames<game::ObjectTag> {
    // A tag added to the enum needs its string at the same place here; otherwise its pool would be
    // asked for under another tag's name or an empty one.
    static constexpr std::array<std::string_view, 32> names = {
        "None",
        "BG_Audio",
        "OneShot_Audio",
        "OneShot_Audio_Explosion",
        "OneShot_Audio_Creature",
        "Effect_GunMuzzleFlash",
        "Effect_BulletLine",
        "Effect_Blood",
        "Effect_BloodDecal",
        "UIDisplay",
        "UICreatureDisplay",
        "F_Zombie_01",
        "M_Zombie_01",
        "M_Zombie_Test",
        "OneShot_Audio_Voice",
        "Effect_Explosion_Big",
        "Effect_CorrosiveExplosion",
        "M_Zombie_Boomer_01",
        "M_Zombie_21",
        "Engineer",
        "ChatBox",
        "Effect_GrenadeProjectile",
        "Effect_MotarProjectile",
        "Effect_BombProjectile",
        "M_Zombie_Giant_01",
        "Larva_01",
        "Larva_02",
        "Larva_03",
        "Effect_FlameThrower",
        "Effect_WallHit",
        "Effect_KillBlow",
        "Effect_WallBurn",
    };
};

template <>
struct engine::EnumNames<game::AudioClipName> {
    // Four names fill the first row, so "BG_Worldmap" is 4. GameSceneManager hands these texts to
    // the pooler as clip names.
    static constexpr std::array<std::string_view, 7> names = {
        "BG_Audio",    "BG_InBattle_Audio", "BG_LoginMenu",     "BG_Audio_Mine_01",
        "BG_Worldmap", "Click_Audio",       "Click_Audio_Coin",
    };
};

template <>
struct engine::EnumNames<game::DialogueType> {
    static constexpr std::array<std::string_view, 20> names = {
        "Dialogue_Mine3D_01",
        "Dialogue_Mine3D_Storage_01",
        "Dialogue_Mine_NotEnoughPopulation",
        "Dialogue_Welcome_01",
        "Dialogue_Mine_NotEnoughResources",
        "Dialogue_Farm3D_01",
        "Dialogue_Farm3D_NotEnoughPopulation",
        "Dialogue_Farm_Storage_01",
        "Dialogue_Farm_NotEnoughResources",
        "Dialogue_ResidentialEnvironment_01",
        "Dialogue_ResidentialGather_01",
        "Dialogue_Residential_NotEnoughResources",
        "Dialogue_Communication_01",
        "Dialogue_Communication_Inspecting",
        "Dialogue_DefenceWall_01",
        "Dialogue_DefenceWall_NotEnoughPopulation",
        "Dialogue_DefenceWall_NotEnoughResources",
        "Dialogue_DefenceWall_Upgrade",
        "Dialogue_Wave_ZombieHorde",
        "Dialogue_Worldmap",
    };
};

template <>
struct engine::EnumNames<game::TutorialState> {
    // "None" is the tenth string because its value is 9. The same text stands at 0 in four other
    // tables, so parsing it gives the right number only when the enum type is named.
    static constexpr std::array<std::string_view, 11> names = {
        "Tutorial_Welcome",
        "Tutorial_Welcome_Show_DefensiveWall",
        "Tutorial_DefensiveWall_Enter",
        "Tutorial_DefensiveWall_Enter_2",
        "Tutorial_DefensiveWall_Enter_2_2",
        "Tutorial_DefensiveWall_InBattle_1",
        "Tutorial_DefensiveWall_InBattle_2",
        "Tutorial_DefensiveWall_BattleEnded",
        "Tutorial_ResourceManagementExplain",
        "None",
        "Tutorial_Finished",
    };
};

template <>
struct engine::EnumNames<game::AIState> {
    static constexpr std::array<std::string_view, 12> names = {
        "Idle",
        "Search",
        "Shoot",
        "Grenade",
        "Run",
        "Shout",
        "Attack",
        "Die",
        "DeathIdle",
        "MoveToTarget_Engineer",
        "Repair_Engineer",
        "Return_Enginner",
    };
};

template <>
struct engine::EnumNames<game::AnimStateTrigger> {
    // Shorter than the AIState table and in another order, so an index into one must not be used
    // in the other.
    static constexpr std::array<std::string_view, 5> names = {
        "Idle", "Shoot", "Grenade", "Run", "Repair",
    };
};

template <>
struct engine::EnumNames<game::AIType> {
    static constexpr std::array<std::string_view, 4> names = {
        "Melee",
        "Range",
        "Corrosive",
        "Exprosive",
    };
};

template <>
struct engine::EnumNames<game::UI_Display> {
    static constexpr std::array<std::string_view, 4> names = {
        "Hit",
        "Missed",
        "Killed",
        "LevelUp",
    };
};

template <>
struct engine::EnumNames<game::GameModeState> {
    static constexpr std::array<std::string_view, 3> names = {
        "None",
        "Idle",
        "Campaign",
    };
};

template <>
struct engine::EnumNames<game::ResourceMode> {
    static constexpr std::array<std::string_view, 2> names = {
        "Resource",
        "Upgrade",
    };
};

template <>
struct engine::EnumNames<game::AutoMode> {
    static constexpr std::array<std::string_view, 2> names = {
        "Manual",
        "Auto",
    };
};

template <>
struct engine::EnumNames<game::FontType> {
    static constexpr std::array<std::string_view, 2> names = {
        "Default",
        "Title",
    };
};

template <>
struct engine::EnumNames<game::Layer> {
    // One entry is enough for the single layer, and keeps the enum usable through the same two
    // functions as the rest.
    static constexpr std::array<std::string_view, 1> names = {
        "Creature",
    };
};
