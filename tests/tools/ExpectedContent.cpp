/*
 * Writes down in code the names, sizes and paths that the game's content is to be checked against.
 * Each list is a static local, built on the first call and handed out by reference to the same
 * vector from then on, so callers can keep the reference and nobody can change the list. Sprites
 * builds part of its list from WeaponNames, which works whichever is asked for first, because the
 * inner list is built on demand. Names are exact, capitals and spaces included, and are unique
 * only within their list: "Grenade" is a prop, a character clip and part of a skill sprite's name.
 */
#include "ExpectedContent.h"

#include <cstdio>

namespace contenttest {

// "BarrackSoldier" is a character, while "Barracks" in PropNames is a separate entry with a
// similar spelling.
const std::vector<std::string>& CharacterNames() {
    static const std::vector<std::string> v = {"Soldier", "Engineer", "Miner",
                                               "Farmer",  "Refugee",  "BarrackSoldier"};
    return v;
}

// The numbers have gaps (M_Zombie_01, then M_Zombie_21) and some names have none, so these are
// listed one by one and not generated as the walls are.
const std::vector<std::string>& CreatureNames() {
    static const std::vector<std::string> v = {
        "F_Zombie_01",        "M_Zombie_01", "M_Zombie_Test",
        "M_Zombie_Boomer_01", "M_Zombie_21", "M_Zombie_Giant_01",
        "Larva_01",           "Larva_02",    "Larva_03"};
    return v;
}

// Each name here also asks for a sprite, since Sprites puts "weapons/" before it: "Ak12" calls for
// "weapons/Ak12" at 512 by 256. Adding a weapon therefore adds two expectations, and a changed
// spelling changes both.
const std::vector<std::string>& WeaponNames() {
    static const std::vector<std::string> v = {
        "Usp",    "Beretta92", "Ump45", "Mp5",  "Mp7",         "P90",   "M3",   "Xm1014",
        "Type97", "Tavor",     "Ak12",  "Aug",  "F2000",       "Famas", "G36c", "G36e",
        "G36k",   "Galil",     "Hk433", "L85",  "M4",          "M16",   "Scar", "Awp",
        "Barret", "M21",       "M110",  "M249", "FlameThrower"};
    return v;
}

// Generated, as the names differ only in their number. The lambda runs once, when the static is
// first initialised, so the vector can be filled in a loop and still be const afterwards.
const std::vector<std::string>& WallNames() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> n;
        // The longest name, "Barrier_10", takes 10 characters and the closing zero, 11 of the 16.
        // A longer pattern would be cut short by snprintf without any error.
        char buf[16];
        // Counts from 1 to 10 inclusive, and %02d pads to two digits: 1 gives "Barrier_01", 10
        // gives "Barrier_10". Sprites has a loop over the same range for the wall icons, so a new
        // wall means changing both limits.
        for (int i = 1; i <= 10; ++i) {
            std::snprintf(buf, sizeof buf, "Barrier_%02d", i);
            // The vector stores a copy as a string, so the buffer can be written again on the next
            // turn.
            n.push_back(buf);
        }
        return n;
    }();
    return v;
}

// Several names recur as sprites under a folder, such as "MuzzleFlash", "BloodSplat" and "Shadow"
// in effects/. Those are separate expectations: removing a prop here does not remove its sprite.
const std::vector<std::string>& PropNames() {
    static const std::vector<std::string> v = {"Ground_Battlefield",
                                               "Ground_Camp",
                                               "Rock_01",
                                               "Rock_02",
                                               "Rock_03",
                                               "DeadTree_01",
                                               "DeadTree_02",
                                               "Barrel_01",
                                               "Barrel_02",
                                               "Tent_01",
                                               "Tent_02",
                                               "MineRockFace",
                                               "MineCart",
                                               "FarmField",
                                               "Crop_Sprout",
                                               "Crop_Wheat",
                                               "Crop_Corn",
                                               "Crop_Cabbage",
                                               "Crop_Tomato",
                                               "Crop_Berry",
                                               "House_01",
                                               "House_02",
                                               "House_03",
                                               "Barracks",
                                               "FencePost",
                                               "ElectricFence",
                                               "Grenade",
                                               "MortarShell",
                                               "Bomb",
                                               "Shadow",
                                               "MuzzleFlash",
                                               "Tracer",
                                               "BloodSplat",
                                               "ExplosionPuff",
                                               "SmokePuff",
                                               "CorrosivePuff",
                                               "FlameJet",
                                               "Snowflake"};
    return v;
}

// The seven endings after "Shoot_" are the same as those after "Shot_" and "Reload_" in
// EffectClips. A new kind of weapon needs an entry for each of the three, and the animation is
// spelled "Shoot" while the sound is "Shot".
const std::vector<std::string>& CharacterClips() {
    static const std::vector<std::string> v = {"Idle",
                                               "Run",
                                               "Shoot_Handgun",
                                               "Shoot_Submachinegun",
                                               "Shoot_Shotgun",
                                               "Shoot_AssaultRifle",
                                               "Shoot_SniperRifle",
                                               "Shoot_LightMachinegun",
                                               "Shoot_HeavyWeapon",
                                               "Grenade",
                                               "Repair",
                                               "Dig",
                                               "Hoe"};
    return v;
}

// Only "Run" is shared with the characters, so neither clip list can stand in for the other.
const std::vector<std::string>& CreatureClips() {
    static const std::vector<std::string> v = {"Run", "Shout", "Attack", "Die"};
    return v;
}

// Five joints along the middle and six on each side make 17. The sided names come in pairs that
// differ only in _L and _R, and a change to one needs the same change to its twin.
const std::vector<std::string>& HumanoidJoints() {
    static const std::vector<std::string> v = {
        "Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm_L",
        "LowerArm_L", "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L",
        "LowerLeg_L", "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};
    return v;
}

// Each entry is a name with its folder but no file extension, then two sizes and a flag. The flag
// is true for just four entries: the two backgrounds and the two large house ad cards. Sprites
// that share a folder and a size are added by a loop, and those with a size of their own get a
// line to themselves.
const std::vector<SpriteSpec>& Sprites() {
    static const std::vector<SpriteSpec> v = [] {
        std::vector<SpriteSpec> s;
        // The loop variable is a plain character pointer, and two of those cannot be added, so the
        // folder is made a std::string first.
        for (const char* r :
             {"Stone",     "CoalOre",         "IronOre",  "CopperOre", "SilverOre", "GoldOre",
              "Iron",      "Copper",          "Silver",   "Gold",      "Crystal",   "Saphire",
              "SoulStone", "AncientArtifact", "Mushroom", "Cherry",    "Pepper",    "Strawberry",
              "Tomato",    "Pepper_2",        "Onion",    "Carrot",    "Cabbage",   "Turnip",
              "Apple",     "Grape",           "Corn",     "Flour",     "GoldCoin",  "Gem",
              "Grain",     "Population"})
            s.push_back({std::string("resources/") + r, 256, 256, false});
        // `w` is already a std::string, so here the folder can stay a literal.
        for (const std::string& w : WeaponNames())
            s.push_back({"weapons/" + w, 512, 256, false});
        for (const char* k : {"Grenade", "Repair", "Mortar", "Airstrike", "ElectricFence"})
            s.push_back({std::string("skills/") + k, 256, 256, false});
        // Larger than the buffer in WallNames because the folder is part of the name:
        // "walls/BarrierIcon_10" needs 21 characters with the closing zero.
        char buf[32];
        // Each turn adds two entries, a rank and a wall icon: 3 gives "ranks/Rank_03" and
        // "walls/BarrierIcon_03". The first must be stored before the buffer is overwritten for
        // the second. If ranks and walls ever differ in number, the loop has to be split.
        for (int i = 1; i <= 10; ++i) {
            std::snprintf(buf, sizeof buf, "ranks/Rank_%02d", i);
            s.push_back({buf, 256, 256, false});
            std::snprintf(buf, sizeof buf, "walls/BarrierIcon_%02d", i);
            s.push_back({buf, 256, 256, false});
        }
        // Everything in this loop is 256 by 256. A ui sprite of another size belongs below, as
        // "GlowFrame" does at 128 although "Glow" is in the loop.
        for (const char* u :
             {"Lock",    "Glow",        "Panel",     "Circle", "CooldownMask",   "Arrow",
              "Close",   "Pause",       "Play",      "Speed",  "Camera",         "Settings",
              "Chat",    "Ranking",     "Map",       "Back",   "DeveloperBadge", "Flag_KOREA",
              "Flag_US", "Flag_RUSSIA", "Flag_OTHER"})
            s.push_back({std::string("ui/") + u, 256, 256, false});
        s.push_back({"ui/GlowFrame", 128, 128, false});
        s.push_back({"ui/Button", 256, 128, false});
        s.push_back({"ui/Bar", 256, 64, false});
        s.push_back({"ui/RankRow", 512, 96, false});
        for (const char* p : {"Portrait_Commander", "Portrait_Engineer", "Portrait_Refugee"})
            s.push_back({std::string("ui/") + p, 512, 512, false});
        s.push_back({"ui/Logo", 1024, 512, false});
        s.push_back({"ui/Background_Title", 1080, 1920, true});
        s.push_back({"ui/Background_Menu", 1080, 1920, true});
        // The house ads' cards and banner badge.
        s.push_back({"ui/HouseAd_SupplyDrop", 800, 560, true});
        s.push_back({"ui/HouseAd_WallAtNight", 800, 560, true});
        s.push_back({"ui/HouseAd_CrateBadge", 128, 128, false});
        // Kept out of the loop below for its size, 512 by 128, as is the shadow at 128 by 128.
        s.push_back({"effects/Snowflakes", 512, 128, false});
        for (const char* e : {"MuzzleFlash", "Smoke", "BloodSplat"})
            s.push_back({std::string("effects/") + e, 256, 256, false});
        s.push_back({"effects/Shadow", 128, 128, false});
        return s;
    }();
    return v;
}

// Some names hold spaces ("Stone Impact 1") and others underscores ("Hoe_Hit_1"); both are meant
// literally. "Reload_06" stands beside the seven reload sounds named after a kind of weapon and is
// not one of them.
const std::vector<std::string>& EffectClips() {
    static const std::vector<std::string> v = {"Click_Audio",
                                               "Click_Audio_Coin",
                                               "Type_1",
                                               "Reload_06",
                                               "JetFlying",
                                               "BattleStart_02",
                                               "Victory_01",
                                               "Defeat_01",
                                               "Stone Impact 1",
                                               "Stone Impact 2",
                                               "Hoe_Hit_1",
                                               "Hoe_Hit_2",
                                               "Shot_Handgun",
                                               "Shot_Submachinegun",
                                               "Shot_Shotgun",
                                               "Shot_AssaultRifle",
                                               "Shot_SniperRifle",
                                               "Shot_LightMachinegun",
                                               "Shot_HeavyWeapon",
                                               "Reload_Handgun",
                                               "Reload_Submachinegun",
                                               "Reload_Shotgun",
                                               "Reload_AssaultRifle",
                                               "Reload_SniperRifle",
                                               "Reload_LightMachinegun",
                                               "Reload_HeavyWeapon",
                                               "Explosion_01",
                                               "Explosion_02",
                                               "Explosion_Corrosive",
                                               "Zombie_Shout_01",
                                               "Zombie_Shout_02",
                                               "Zombie_Shout_03",
                                               "Zombie_Attack_01",
                                               "Zombie_Die_01",
                                               "Larva_Screech",
                                               "Wall_Hit_01",
                                               "Kill_Hit",
                                               "Electric_Zap",
                                               "Grenade_Throw",
                                               "Mortar_Launch",
                                               "Coin_Pickup",
                                               "Level_Up"};
    return v;
}

// Only some of these begin with "Voice_", so the prefix cannot tell a voice from an effect; being
// in this list does.
const std::vector<std::string>& VoiceClips() {
    static const std::vector<std::string> v = {"Incoming",  "DestroyThem",    "ICant",
                                               "ICantYet",  "Voice_ThankYou", "Voice_ThankYou_2",
                                               "Voice_Yes", "Voice_Grenade",  "Voice_Reloading"};
    return v;
}

// "BG_Audio" is also the start of "BG_Audio_Mine_01", so a comparison has to take the whole name
// and not a prefix.
const std::vector<std::string>& MusicClips() {
    static const std::vector<std::string> v = {"BG_Audio", "BG_InBattle_Audio", "BG_LoginMenu",
                                               "BG_Audio_Mine_01", "BG_Worldmap"};
    return v;
}

// Puts the content folder, a macro fixed when the test is compiled, before a relative path:
// "a/b.png" becomes that folder, a slash and "a/b.png". The slash is added here, so `relative`
// should not start with one. Nothing checks that the file exists, and an empty argument gives the
// folder with a slash at its end.
std::string ContentPath(const std::string& relative) {
    return std::string(BULWARK_CONTENT) + "/" + relative;
}

}  // namespace contenttest
