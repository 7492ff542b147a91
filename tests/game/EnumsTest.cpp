// Enumeration names are save keys, table keys and asset names: they must read letter for letter.
#include <gtest/gtest.h>

#include "game/core/Enums.h"

namespace game {
namespace {

// Rows cast from a number tie each value to its name, so an enumerator inserted or removed earlier
// in the list shifts them and fails here. For example, 88 to 147 spans 60 values, from unit 01's
// first weapon to unit 15's fourth. Rows that use the enumerator pin only the spelling, odd ones
// such as Saphire included.
TEST(EnumsTest, NamesOfValuesThatSavesAndContentRelyOn) {
    struct Case {
        std::string_view actual;
        std::string_view expected;
    };
    const Case cases[] = {
        {NameOf(static_cast<TutorialState>(9)), "None"},
        {NameOf(static_cast<TutorialState>(10)), "Tutorial_Finished"},
        {NameOf(static_cast<TutorialState>(0)), "Tutorial_Welcome"},
        {NameOf(static_cast<UserDataType>(13)), "Unit_01_Name"},
        {NameOf(static_cast<UserDataType>(87)), "Unit_15_WeaponsUnlocked"},
        {NameOf(static_cast<UserDataType>(88)), "Unit_01_1_Weapon"},
        {NameOf(static_cast<UserDataType>(147)), "Unit_15_4_Weapon"},
        {NameOf(static_cast<UserDataType>(155)), "SavedPopulation"},
        {NameOf(static_cast<SceneState>(5)), "Mine"},
        {NameOf(AIState::Return_Enginner), "Return_Enginner"},
        {NameOf(ObjectTag::Effect_MotarProjectile), "Effect_MotarProjectile"},
        {NameOf(ObjectTag::Effect_KillBlow), "Effect_KillBlow"},
        {NameOf(UserDataType_Mine::Saphire), "Saphire"},
        {NameOf(UserDataType_Farm::Pepper_2), "Pepper_2"},
        {NameOf(UserDataType_Farm::LastExitTime_Farm), "LastExitTime_Farm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // Values start at 0, so a count of 156 makes 155, SavedPopulation, the last one. A name added
    // at the end must raise the count here.
    EXPECT_EQ(engine::EnumCount<UserDataType>(), 156u);
    EXPECT_EQ(engine::EnumCount<WeaponName>(), 29u);
    EXPECT_EQ(engine::EnumCount<ObjectTag>(), 32u);
}

TEST(EnumsTest, ParsingIsExactAndCaseSensitive) {
    EXPECT_EQ(ParseEnum<ObjectTag>("M_Zombie_Giant_01"), ObjectTag::M_Zombie_Giant_01);
    EXPECT_EQ(static_cast<int>(*ParseEnum<ObjectTag>("M_Zombie_Giant_01")), 24);
    EXPECT_EQ(ParseEnum<AIType>("Exprosive"), AIType::Exprosive);
    EXPECT_EQ(static_cast<int>(*ParseEnum<AIType>("Exprosive")), 3);
    // Wrong case, corrected spelling, empty text, a trailing space and a unit past 15 must each
    // give no value, whichever of the three enums is asked.
    for (const char* bad : {"m_zombie_giant_01", "Explosive", "", "Exprosive ", "Unit_16_Name"}) {
        EXPECT_FALSE(ParseEnum<ObjectTag>(bad)) << bad;
        EXPECT_FALSE(ParseEnum<AIType>(bad)) << bad;
        EXPECT_FALSE(ParseEnum<UserDataType>(bad)) << bad;
    }
}

// Two values sharing a name would fail here, since parsing can return only one of them.
TEST(EnumsTest, EveryNameRoundTrips) {
    for (size_t i = 0; i < engine::EnumCount<UserDataType>(); ++i) {
        auto v = static_cast<UserDataType>(i);
        EXPECT_EQ(ParseEnum<UserDataType>(NameOf(v)), v);
    }
    for (size_t i = 0; i < engine::EnumCount<SceneState>(); ++i) {
        auto v = static_cast<SceneState>(i);
        EXPECT_EQ(ParseEnum<SceneState>(NameOf(v)), v);
    }
}

}  // namespace
}  // namespace game
