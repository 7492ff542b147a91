// The skills once bought: grenades from every soldier, mortar emplacements, the airstrike's row
// of bombs (one bomb and none included), the electric fence and its end with the wave.
#include "game/battle/AirstrikeSkill.h"
#include "game/battle/CharacterAI.h"
#include "game/battle/DefensiveWallEnvironment.h"
#include "game/battle/Effect_Projectile.h"
#include "game/battle/ElectricFenceSkill.h"
#include "game/battle/MortarSkill.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/presentation/GlobalShaderValues.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

// Puts each bought skill to work inside a running wave and checks what it does to the battle. A
// test first writes the save or overlays a table, then enters the battle, starts the wave and sets
// the skill off. It then steps time and reads the counters, projectiles and states the skill
// leaves behind. Saved levels and table rows are set before ToBattle, so the battle is entered
// with them already in place.
class SkillTest : public testing::BattleFixture {
protected:
    // Projectiles now flying, with where they were sent.
    std::vector<Effect_Projectile*> Flying() {
        // The pool's queue also holds projectiles that are not in use, so one counts only when its
        // object is active and its own activeState is set. The airstrike test finds its bombs
        // under this same tag.
        std::vector<Effect_Projectile*> out;
        for (engine::GameObject* o :
             ObjectPooler::Instance()->poolDictionary[ObjectTag::Effect_GrenadeProjectile]) {
            auto* p = o->GetComponent<Effect_Projectile>();
            if (o->ActiveSelf() && p->activeState) out.push_back(p);
        }
        return out;
    }
    // Worked out from the launch values, so a landing place can be checked while the projectile is
    // still in the air.
    static glm::vec3 Target(const Effect_Projectile& p) { return p.startPos + p.dir * p.distance; }
    engine::GameObject* Skills() { return battle->GetObject().Find("Skills"); }
};

TEST_F(SkillTest, EverySoldierThrowsOneGrenadeWithinHalfASecond) {
    SetSaved("UnitUnlocked", "3");
    ASSERT_TRUE(ToBattle());
    StartWave();
    battle->ThrowGrenade();
    // No frame has run since the call, so ThrowGrenade itself must have changed the state.
    for (engine::GameObject* unit : battle->playerUnits)
        EXPECT_EQ(unit->GetComponent<CharacterAI>()->currentState, AIState::Grenade);
    Seconds(0.55f);
    int thrown = 0;
    for (engine::GameObject* unit : battle->playerUnits)
        thrown += unit->GetComponent<CharacterAI>()->grenadesThrown;
    EXPECT_EQ(thrown, 3);
    // Without targets they land within 3 units of the end of their range straight ahead.
    for (Effect_Projectile* p : Flying()) {
        EXPECT_FLOAT_EQ(p->speed, 1.5f);
        // A grenade thrown from z = 0 may land anywhere from 15 to 21.
        EXPECT_LE(std::abs(Target(*p).z - (p->startPos.z + 18.0f)), 3.0f);
        EXPECT_EQ(p->damage, 50);
    }
    // Back to searching once the throw animation is over.
    Seconds(2.0f);
    for (engine::GameObject* unit : battle->playerUnits)
        EXPECT_EQ(unit->GetComponent<CharacterAI>()->currentState, AIState::Search);
}

TEST_F(SkillTest, AMortarFiresWhenMoreThanItsCooldownHasPassedUntilItsTimeIsUp) {
    // This row gives two emplacements that last 5 seconds and fire 1 second apart, which the
    // counts below rest on.
    Overlay("data/tables/MortarSkillData.csv",
            "level,cooldown,mortarNumber,duration,cooldownPerShot,unlockCost_gold,unlockCost_gem,"
            "damagePerShot,prefab,prefabScale,skillCost\n"
            "1,40,2,5,1,6000,3,80,Effect_MotarProjectile,1,100\n");
    SetSaved("MortarSkillLevel", "1");
    ASSERT_TRUE(ToBattle());
    StartWave();
    Skills()->GetComponent<MortarSkillManager>()->Initialize();
    std::vector<MortarSpawn*> emplacements;
    scene->FindObjectsOfType(emplacements);
    ASSERT_EQ(emplacements.size(), 2u);
    // Runs well past the 5 second duration, so a sixth shot would have shown up in the count.
    Seconds(7.0f);
    for (MortarSpawn* m : emplacements) {
        // Shots at 0, just past 1, 2, 3 and 4 seconds of its own clock.
        EXPECT_EQ(m->shellsFired, 5);
        EXPECT_GE(m->timeCounter, 5.0f);
    }
    // The wave's end takes the emplacements away.
    GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    // The emplacements get one frame to disappear; they need not be gone within the transition
    // itself.
    Frames(1);
    emplacements.clear();
    scene->FindObjectsOfType(emplacements);
    EXPECT_TRUE(emplacements.empty());
}

TEST_F(SkillTest, AnAirstrikeDropsItsBombsInARowTwoSecondsAfterTheCall) {
    struct Case {
        int strikeNumber;
        // Expected landing z in the order of the drops. The row runs from 3 to 32: five bombs lie
        // 29 / 4 = 7.25 apart, while a single bomb has no gap to divide by and lands in the
        // middle, (3 + 32) / 2 = 17.5.
        std::vector<float> z;
    };
    // A strike of no bombs is refused when the table loads (ConfigTables tests).
    const Case cases[] = {{5, {3.0f, 10.25f, 17.5f, 24.75f, 32.0f}}, {1, {17.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strikeNumber);
        Overlay("data/tables/AirstrikeSkillData.csv",
                "level,cooldown,strikeNumber,duration,cooldownPerShot,unlockCost_gold,"
                "unlockCost_gem,damagePerShot,prefab,prefabScale,skillCost\n1,60," +
                    std::to_string(c.strikeNumber) +
                    ",3.33,0.667,10000,5,150,Effect_BombProjectile,1.2,150\n");
        SetSaved("AirstrikeSkillLevel", "1");
        ASSERT_TRUE(ToBattle());
        StartWave();
        auto* strike = Skills()->GetComponent<AirstrikeSkillManager>();
        strike->Initialize();
        EXPECT_EQ(strike->airstrikeNumber, c.strikeNumber);
        Seconds(1.9f);
        EXPECT_EQ(strike->bombsDropped, 0);
        std::vector<float> dropped;
        // Covers 1.9 to 4.9 seconds after the call. At 0.667 seconds apart from 2 seconds on, the
        // fifth bomb falls at about 4.67.
        for (int frame = 0; frame < 60 * 3; ++frame) {
            // Single frames catch a bomb in the frame it drops, while it is still last in the
            // pool's queue.
            int before = strike->bombsDropped;
            Frames(1);
            if (strike->bombsDropped == before) continue;
            auto flying = Flying();
            ASSERT_FALSE(flying.empty());
            // The newest bomb is the one taken last from the pool.
            auto* newest = ObjectPooler::Instance()
                               ->poolDictionary[ObjectTag::Effect_GrenadeProjectile]
                               .back()
                               ->GetComponent<Effect_Projectile>();
            dropped.push_back(Target(*newest).z);
            EXPECT_GE(Target(*newest).x, -16.0f - 1e-3f);
            EXPECT_LE(Target(*newest).x, 16.0f + 1e-3f);
            EXPECT_EQ(newest->damage, 150);
        }
        // Must stop the test on a mismatch, because the loop below indexes c.z by the number of
        // bombs dropped.
        ASSERT_EQ(dropped.size(), c.z.size());
        for (size_t i = 0; i < dropped.size(); ++i)
            EXPECT_NEAR(dropped[i], c.z[i], 1e-3f);
        // Gives the next strike number a fresh battle. SetUp follows even the last case, since the
        // framework calls TearDown once more after the test body.
        TearDown();
        SetUp();
    }
}

TEST_F(SkillTest, TheElectricFenceRunsForItsDurationAndEndsWithTheWave) {
    SetSaved("ElectricFenceSkillLevel", "1");
    ASSERT_TRUE(ToBattle());
    Frames(1);
    auto* environment = battle->Environment()->GetComponent<DefensiveWallEnvironment>();
    ASSERT_TRUE(environment && environment->electricFence);
    StartWave();
    auto* fence = Skills()->GetComponent<ElectricFenceSkillManager>();
    fence->Initialize();
    EXPECT_TRUE(battle->electricFenceActive);
    EXPECT_GT(battle->electricFenceDamage, 0);
    EXPECT_TRUE(environment->electricFence->ActiveSelf());
    EXPECT_EQ(GetGlobalShaderFloat("_ElectricFenceActive"), 1.0f);
    // Reads the duration from the skill, so a changed table value does not break the test; the
    // extra 0.1 carries it past the end.
    Seconds(fence->duration + 0.1f);
    EXPECT_FALSE(battle->electricFenceActive);
    EXPECT_FALSE(environment->electricFence->ActiveSelf());
    EXPECT_EQ(GetGlobalShaderFloat("_ElectricFenceActive"), 0.0f);
    // A second use, then the wave's end: off at once, whatever is left of it.
    fence->Initialize();
    // Without a fence running again, the checks after the transitions would pass without proving
    // anything.
    ASSERT_TRUE(battle->electricFenceActive);
    GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    // No frame runs after the transitions, so they must switch the fence off themselves.
    EXPECT_FALSE(battle->electricFenceActive);
    EXPECT_FALSE(environment->electricFence->ActiveSelf());
}

}  // namespace
}  // namespace game
