// A wave from its start: the creature list of level 1 and of generated levels, the pools, the
// spawning over 20 seconds, the movement groups, kills to victory, the empty wave, dead creatures
// taken again from the ring.
#include "engine/core/Log.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/PlayerUnitController.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class WaveTest : public testing::BattleFixture {
protected:
    // Creatures of the wave's pools that have been spawned at least once.
    int Spawned() {
        int n = 0;
        for (auto& [tag, queue] : ObjectPooler::Instance()->poolDictionary) {
            for (engine::GameObject* o : queue) {
                auto* c = o->GetComponent<CreatureController>();
                if (c && c->spawnedOnce) ++n;
            }
        }
        return n;
    }
    // Kills every living creature that is on the field.
    int KillAll() {
        int killed = 0;
        for (auto& [tag, queue] : ObjectPooler::Instance()->poolDictionary) {
            for (engine::GameObject* o : queue) {
                auto* c = o->GetComponent<CreatureController>();
                if (c && o->ActiveInHierarchy() && c->spawnedOnce && c->hp > 0) {
                    c->hp = -5;
                    ++killed;
                }
            }
        }
        return killed;
    }
    SceneState State() { return GameSceneManager::Instance()->currentSceneState; }
};

TEST_F(WaveTest, LevelOneSpawnsTheLevelTablesListOverTwentySeconds) {
    ASSERT_TRUE(ToBattle());
    uint64_t since = engine::Log::NextIndex();
    StartWave();
    auto expected = DataManager::Instance()->GetLevelCreatureAsList(1);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(battle->CreatureList(), expected);
    EXPECT_EQ(battle->GetCreatureNumber(), static_cast<int>(expected.size()));
    EXPECT_TRUE(engine::Log::Contains("ObjectTagName: M_Zombie_01", since));
    EXPECT_TRUE(engine::Log::Contains("CampaignStart", since));
    for (auto& [tag, queue] : ObjectPooler::Instance()->poolDictionary) {
        if (tag == ObjectTag::M_Zombie_01 || tag == ObjectTag::F_Zombie_01) {
            EXPECT_EQ(queue.size(), 50u) << NameOf(tag);
        }
    }
    // n creatures come at 0, g, 2g, ... with g = 20 / n; the first at once.
    const float gap = 20.0f / static_cast<float>(expected.size());
    EXPECT_EQ(Spawned(), 1);
    float elapsed = 0.0f;
    for (float at : {5.5f, 12.1f, 19.9f}) {
        Seconds(at - elapsed);
        elapsed = at;
        EXPECT_EQ(Spawned(), static_cast<int>(at / gap) + 1) << at;
    }
    Seconds(1.0f);
    EXPECT_EQ(Spawned(), static_cast<int>(expected.size()));
    EXPECT_FALSE(battle->SpawnRoutineRunning());
}

TEST_F(WaveTest, GeneratedLevelsFollowTheProceduralRule) {
    for (int level : {2, 10, 50}) {
        SCOPED_TRACE(level);
        SetSaved("NextLevel", std::to_string(level));
        ASSERT_TRUE(ToBattle());
        battle->proceduralPoolSize = level == 50 ? 30 : 400;
        StartWave();
        std::string error;
        auto wave = BuildProceduralWave(*DataManager::Instance(), level, error);
        ASSERT_TRUE(wave) << error;
        EXPECT_EQ(battle->CreatureList(), wave->creatureList);
        EXPECT_EQ(battle->GetCreatureNumber(), static_cast<int>(wave->creatureList.size()));
        auto& pools = ObjectPooler::Instance()->poolDictionary;
        for (const std::string& kind : wave->eligibleKinds) {
            auto tag = ParseEnum<ObjectTag>(kind);
            ASSERT_TRUE(tag && pools.count(*tag)) << kind;
            EXPECT_EQ(pools[*tag].size(), static_cast<size_t>(battle->proceduralPoolSize));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(WaveTest, AnEmptyGeneratedWaveIsWonAsSoonAsItIsSetUp) {
    // Two kinds at level 2 whose ratios are both 0: nothing to fight.
    Overlay("data/tables/CreatureSpawnRatio.csv",
            "kinds,spawnRatio\n1,100\n2,0_0\n3,45_30_25\n4,38_25_20_17\n5,32_22_18_16_12\n"
            "6,27_19_16_15_11_12\n7,23_16_14_14_10_12_11\n8,22_15_13_13_10_12_11_4\n"
            "9,15_11_10_12_8_11_11_11_11");
    SetSaved("NextLevel", "2");
    ASSERT_TRUE(ToBattle());
    StartWave();
    EXPECT_TRUE(battle->CreatureList().empty());
    EXPECT_EQ(State(), SceneState::BattleEnd_Victory);
    EXPECT_EQ(Saved("NextLevel"), "3");
    // Back at the front line the battle is idle again and the next wave can start.
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    Frames(2);
    EXPECT_EQ(battle->CurrentState(), GameModeState::Idle);
    SetSaved("NextLevel", "4");  // three kinds: 45/30/25 of 10
    StartWave();
    EXPECT_EQ(battle->CurrentState(), GameModeState::Campaign);
    EXPECT_GT(battle->GetCreatureNumber(), 0);
}

TEST_F(WaveTest, AWaveNobodyCanHurtEndsAsLostAfterAStandstill) {
    ASSERT_TRUE(ToBattle());
    // Soldiers who never hit, and a wall that never falls: the horde stands at it for good.
    for (engine::GameObject* unit : battle->playerUnits)
        unit->GetComponent<PlayerUnitController>()->weaponAccuracy = -1000;
    StartWave();
    battle->Wall().Set(1 << 30, 1 << 30);
    scene->GetTime().timeScale = 5.0f;  // game time runs five times faster than the frames
    Seconds((stalemateSeconds - 5.0f) / 5.0f);
    EXPECT_EQ(State(), SceneState::StartWave);
    // A hurt creature starts the count again.
    battle->NoteCreatureHurt();
    Seconds(10.0f / 5.0f);
    EXPECT_EQ(State(), SceneState::StartWave);
    Seconds(stalemateSeconds / 5.0f);
    EXPECT_EQ(State(), SceneState::BattleEnd_Defeat);
    EXPECT_EQ(battle->LastWaveLoss(), WaveLoss::Stalled);
    EXPECT_TRUE(engine::Log::Contains("WaveStalled"));
    EXPECT_EQ(Saved("NextLevel"), "1");
}

TEST_F(WaveTest, EveryBehaviourChangeWritesItsTransitionLine) {
    ASSERT_TRUE(ToBattle());
    const uint64_t since = engine::Log::NextIndex();
    StartWave();
    Frames(2);
    battle->SpawnEngineer();  // 5 units behind its point: it walks there and repairs
    Seconds(3.0f);
    KillAll();
    Frames(2);
    const char* lines[] = {
        "Transition from Idle to Search",                           // a soldier at the wave's start
        "Transition from Idle to Run",                              // a creature taking the field
        "Transition from Run to Die",                               // and falling
        "Transition from MoveToTarget_Engineer to Repair_Engineer"  // an engineer at the wall
    };
    for (const char* line : lines)
        EXPECT_TRUE(engine::Log::Contains(line, engine::LogLevel::Debug, since)) << line;
}

TEST_F(WaveTest, MovementGroupsCarryCreaturesAtTheirOwnSpeeds) {
    ASSERT_TRUE(ToBattle());
    struct Case {
        engine::GameObject* group;
        float perSecond;
    };
    const Case cases[] = {{battle->movementGrp_Slow, 0.625f},
                          {battle->movementGrp_Normal, 1.25f},
                          {battle->movementGrp_Fast, 1.875f},
                          {battle->movementGrp_VeryFast, 3.75f}};
    Seconds(1.0f);  // idle: nothing moves
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.group->GetTransform().Position().z, 0.0f);
    StartWave();
    std::vector<float> start;
    for (const Case& c : cases)
        start.push_back(c.group->GetTransform().Position().z);
    Seconds(2.0f);
    scene->GetTime().timeScale = 2.0f;
    Seconds(1.0f);  // one second of real time is two of game time
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(cases[i].group->GetTransform().Position().z - start[i],
                    -cases[i].perSecond * 4.0f, 1e-3f);
    }
}

TEST_F(WaveTest, TheLastKillWinsAndRaisesTheLevelOnce) {
    SetSaved("NextLevel", "1");
    ASSERT_TRUE(ToBattle());
    StartWave();
    const int total = battle->GetCreatureNumber();
    int killed = 0;
    for (int frame = 0; frame < 60 * 25 && State() != SceneState::BattleEnd_Victory; ++frame) {
        killed += KillAll();
        Frames(1);
        // Hitting the dead again counts nothing more.
        for (auto& [tag, queue] : ObjectPooler::Instance()->poolDictionary) {
            for (engine::GameObject* o : queue) {
                if (auto* c = o->GetComponent<CreatureController>(); c && c->isDead) c->hp -= 10;
            }
        }
        if (State() != SceneState::BattleEnd_Victory) {
            EXPECT_EQ(battle->GetCreatureNumber(), total - killed);
        }
    }
    EXPECT_EQ(killed, total);
    EXPECT_EQ(State(), SceneState::BattleEnd_Victory);
    EXPECT_EQ(Saved("NextLevel"), "2");
    EXPECT_LE(battle->GetCreatureNumber(), 0);
}

TEST_F(WaveTest, ARingOfTwoReusesDeadCreaturesAndWaitsForLivingOnes) {
    ASSERT_TRUE(ToBattle());
    battle->levelOnePoolSize = 2;
    StartWave();
    const float gap = 20.0f / static_cast<float>(battle->CreatureList().size());
    Seconds(gap * 3.5f);
    // Both walkers are out and alive: the third walker waits for one of them.
    auto& walkers = ObjectPooler::Instance()->poolDictionary[ObjectTag::M_Zombie_01];
    ASSERT_EQ(walkers.size(), 2u);
    EXPECT_EQ(Spawned(), 2);
    // One falls; the next try takes it again and it stands up with full hit points.
    auto* fallen = walkers.front()->GetComponent<CreatureController>();
    fallen->hp = 0;
    Frames(2);
    ASSERT_TRUE(fallen->isDead);
    Seconds(gap * 2.0f);
    EXPECT_FALSE(fallen->isDead);
    EXPECT_EQ(fallen->hp, fallen->maxHp);
    EXPECT_GT(fallen->maxHp, 0);
    auto* ai = fallen->GetComponent<CreatureAI>();
    EXPECT_TRUE(ai->currentState == AIState::Run || ai->currentState == AIState::Shout);
    EXPECT_EQ(fallen->GetObject().Parent(), battle->movementGrp_Normal);
    EXPECT_GT(fallen->GetTransform().Position().z, 20.0f);
}

}  // namespace
}  // namespace game
