// Engineers and the wall: the repair points in turn, the walk, one repair a second for the
// level's duration, the way back; the wall's hit points, repairs that stop at the maximum, the
// fall that loses the wave once, and gold banked whatever the outcome.
#include "game/battle/Barrier.h"
#include "game/battle/Engineer.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

// Checks repairs, damage to the wall, gold carried out of a wave and the places of hired units by
// calling the battle directly and reading its fields. Engineers are spawned through the battle,
// picked from the back of their pool's list and followed from walking to repairing to leaving. The
// wall and gold tests move the game through GameSceneManager, so the order of their scene
// transitions is part of what they check. Tests that try several saved values call TearDown and
// SetUp between rounds, which gives the next round a fresh battle.
class EngineerAndWallTest : public testing::BattleFixture {
protected:
    // The engineer most recently taken from the pool.
    EngineerAI* LastEngineer() {
        // Relies on a newly spawned engineer standing last in the pool's list, so call it straight
        // after the spawn it is meant to find.
        return ObjectPooler::Instance()
            ->poolDictionary[ObjectTag::Engineer]
            .back()
            ->GetComponent<EngineerAI>();
    }
    SceneState State() { return GameSceneManager::Instance()->currentSceneState; }
};

TEST_F(EngineerAndWallTest, EngineersGoToTheRepairPointsInTurn) {
    ASSERT_TRUE(ToBattle());
    ASSERT_EQ(battle->engineerTargetPoints.size(), 6u);
    // The first engineer of a battle goes to point 1, then 2, 3, 4, 5, 0, 1.
    const size_t expected[] = {1, 2, 3, 4, 5, 0, 1};
    // Seven spawns over six points: the sixth wraps round to point 0 and the seventh starts the
    // second turn.
    for (size_t i = 0; i < std::size(expected); ++i) {
        battle->SpawnEngineer();
        EngineerAI* engineer = LastEngineer();
        glm::vec3 point = battle->engineerTargetPoints[expected[i]]->GetTransform().Position();
        EXPECT_EQ(engineer->targetPos, point) << i;
        EXPECT_EQ(engineer->GetTransform().Position(), point - glm::vec3(0, 0, 5)) << i;
        EXPECT_EQ(engineer->currentState, AIState::MoveToTarget_Engineer);
    }
}

TEST_F(EngineerAndWallTest, AnEngineerRepairsOnceASecondForItsDurationThenLeaves) {
    Overlay("data/tables/EngineerLevelData.csv",
            "level,repairAmount,duration,regenTime,gold,gem,skillCost\n1,20,5,20,500,0,20\n");
    ASSERT_TRUE(ToBattle());
    battle->Wall().Set(100, battle->Wall().Max());
    battle->SpawnEngineer();
    EngineerAI* engineer = LastEngineer();
    // 5 units at 2 a second: at the point after 2.5 seconds.
    Seconds(2.4f);
    EXPECT_EQ(engineer->currentState, AIState::MoveToTarget_Engineer);
    Seconds(0.2f);
    EXPECT_EQ(engineer->currentState, AIState::Repair_Engineer);
    EXPECT_EQ(engineer->GetTransform().Position(), engineer->targetPos);
    // Five repairs a second apart, the first a second after arriving.
    std::vector<int> seen;
    for (int frame = 0; frame < 60 * 7; ++frame) {
        int before = engineer->repairsDone;
        Frames(1);
        if (engineer->repairsDone != before) seen.push_back(frame);
    }
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i] - seen[i - 1], 60, 1);
    EXPECT_EQ(battle->Wall().Current(), 100 + 5 * 20);
    EXPECT_EQ(engineer->currentState, AIState::Return_Enginner);
    Seconds(5.0f);  // back past z = -10, and gone
    EXPECT_FALSE(engineer->GetObject().ActiveSelf());
}

TEST_F(EngineerAndWallTest, RepairsStopAtTheMaximumAndTheWallFallsOnce) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    battle->Wall().Set(battle->Wall().Current(), 200);
    struct Case {
        int current, amount, after;
    };
    for (Case c : {Case{190, 25, 200}, Case{50, 25, 75}, Case{200, 10, 200}}) {
        battle->Wall().Set(c.current, battle->Wall().Max());
        battle->RepairBarrier(c.amount);
        EXPECT_EQ(battle->Wall().Current(), c.after) << c.current;
    }
    // Down to exactly 0: a defeat.
    battle->Wall().Set(30, battle->Wall().Max());
    battle->GiveDamageToBarrier(29);
    EXPECT_EQ(State(), SceneState::StartWave);
    battle->GiveDamageToBarrier(1);
    EXPECT_EQ(battle->Wall().Current(), 0);
    EXPECT_EQ(State(), SceneState::BattleEnd_Defeat);
    EXPECT_EQ(battle->CurrentState(), GameModeState::Idle);
    // More blows change nothing and are no second defeat.
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    battle->GiveDamageToBarrier(50);
    EXPECT_EQ(battle->Wall().Current(), 0);
    EXPECT_EQ(State(), SceneState::Frontline);
    // Back to Idle, the wall stands again at full hit points.
    Frames(1);
    const BarrierData* row = DataManager::Instance()->barrierDataMapping.Find("1");
    EXPECT_EQ(battle->Wall().Current(), ParseTableInt(row->hp).value());
}

TEST_F(EngineerAndWallTest, TheWallOfEachLevelHasItsTemplateAndHitPoints) {
    for (const char* level : {"1", "5", "10"}) {
        SCOPED_TRACE(level);
        SetSaved("BarrierLevel", level);
        ASSERT_TRUE(ToBattle());
        const BarrierData* row = DataManager::Instance()->barrierDataMapping.Find(level);
        ASSERT_TRUE(row);
        ASSERT_TRUE(battle->Barrier());
        EXPECT_EQ(battle->Barrier()->name, row->prefabName);
        EXPECT_EQ(battle->Barrier()->Parent(), battle->barrierSpawnTransform);
        EXPECT_EQ(battle->Wall().Max(), ParseTableInt(row->hp).value());
        Frames(1);
        auto* wall = battle->Barrier()->GetComponent<BarrierController>();
        ASSERT_TRUE(wall);
        EXPECT_EQ(wall->GetHP(), battle->Wall().Max());
        auto* label = battle->Barrier()->GetComponentInChildren<BarrierDisplay>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->name, row->name);
        TearDown();
        SetUp();
    }
}

TEST_F(EngineerAndWallTest, GoldWonIsBankedWhenTheWaveEndsEvenAfterADefeat) {
    struct Case {
        const char* what;
        int won, spent;
        bool defeat;
        int reward;  // level 1 won: 1 x the shipped multiplier 50, in the same commit
    };
    for (Case c : {Case{"victory", 40, 10, false, 50}, Case{"defeat", 25, 30, true, 0}}) {
        SCOPED_TRACE(c.what);
        SetSaved("GoldCoin", "1000");
        ASSERT_TRUE(ToBattle());
        StartWave();
        EXPECT_EQ(battle->GetStartGold(), 1000);
        battle->UpdateGoldGained(battle->GetGoldGained() + c.won - c.spent);
        EXPECT_EQ(battle->InBattleGold(), 1000 + c.won - c.spent);
        GameSceneManager::Instance()->SceneTransition(c.defeat ? SceneState::BattleEnd_Defeat
                                                               : SceneState::BattleEnd_Victory);
        EXPECT_EQ(Saved("GoldCoin"), "1000");  // not before the way back
        GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
        EXPECT_EQ(Saved("GoldCoin"), std::to_string(1000 + c.won - c.spent + c.reward));
        EXPECT_EQ(battle->goldGained, 0);
        Frames(1);
        EXPECT_EQ(battle->CurrentState(), GameModeState::Idle);
        TearDown();
        SetUp();
    }
}

TEST_F(EngineerAndWallTest, AUnitHiredInBattleTakesTheNextSpawnPoint) {
    ASSERT_TRUE(ToBattle());
    // The battle opens with one unit at index 0, so the hired one must take index 1 in both the
    // unit list and the spawn points.
    ASSERT_EQ(battle->playerUnits.size(), 1u);
    battle->SpawnNextUnit(1);
    ASSERT_EQ(battle->playerUnits.size(), 2u);
    EXPECT_EQ(battle->playerUnits[1]->GetTransform().Position(),
              battle->playerSpawnPoints[1]->GetTransform().Position());
}

}  // namespace
}  // namespace game
