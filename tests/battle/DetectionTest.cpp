// The soldiers' target lanes over every shipped creature kind: each kind, at the smallest size a
// spawn gives it, is seen wherever it can stand in the field, from the wall to the far end of the
// spawn ground, across its whole width. And the targets chosen during whole waves, against each
// lane cast on its own.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/BattleLayers.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/battle/DetectionManager.h"
#include "game/battle/PhysicsScene.h"
#include "game/battle/PlayerUnitController.h"
#include "game/core/AddressableManager.h"
#include "game/data/DataManager.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class DetectionTest : public testing::BattleFixture {
protected:
    // The target as each lane cast on its own finds it: the living creature nearest to the unit
    // among the first creatures the rays meet (a dead one first on a lane hides what is behind).
    engine::GameObject* TargetLaneByLane(const DetectionManager& detection,
                                         const engine::GameObject& unit, float reach) {
        PhysicsScene* physics = PhysicsScene::Find(*scene);
        if (!physics) return nullptr;
        const glm::vec3 from = unit.GetTransform().Position();
        engine::GameObject* best = nullptr;
        float bestDistance = 0.0f;
        auto cast = [&](const glm::vec3& origin, const glm::vec3& direction) {
            engine::RaycastHit hit;
            if (!physics->Raycast(origin, direction, reach, engine::LayerMask::Of(kCreatureLayer),
                                  hit)) {
                return;
            }
            Collider* collider = PhysicsScene::ColliderOf(hit);
            auto* creature = collider ? collider->GetComponent<CreatureController>() : nullptr;
            if (!creature || creature->hp <= 0) return;
            const float d = glm::distance(creature->GetTransform().Position(), from);
            if (!best || d < bestDistance) {
                best = &creature->GetObject();
                bestDistance = d;
            }
        };
        for (engine::GameObject* origin : detection.raycastTransforms) {
            if (origin) cast(origin->GetTransform().Position(), origin->GetTransform().Forward());
        }
        for (const glm::vec3& origin : detection.LaneOrigins())
            cast(origin, {0.0f, 0.0f, 1.0f});
        return best;
    }
};

// A recorded wave: the level, how many soldiers stand at the wall, and how long it is played.
struct RecordedWave {
    int level;
    int soldiers;
    float seconds;
};

class DetectionWaveTest : public DetectionTest, public ::testing::WithParamInterface<RecordedWave> {
protected:
    void BeforeBattle() override {
        SetSaved("NextLevel", std::to_string(GetParam().level));
        SetSaved("UnitUnlocked", std::to_string(GetParam().soldiers));
        for (int i = 1; i <= GetParam().soldiers; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "Unit_%02d_1_Weapon", i);
            SetSaved(key, i % 3 == 0 ? "M3" : (i % 3 == 1 ? "M4" : "M249"));
        }
    }
};

// Every soldier's search, every fifth frame of the wave as the battle plays it (creatures
// spawning, walking, dying and lying on the field), finds what the lanes cast one by one find.
TEST_P(DetectionWaveTest, EverySearchFindsWhatEachLaneCastAloneFinds) {
    ASSERT_TRUE(ToBattle());
    DetectionManager* detection = battle->detectionManager;
    ASSERT_TRUE(detection);
    StartWave();
    int searches = 0;
    int found = 0;
    int mismatches = 0;
    uint64_t trace = 1469598103934665603ull;  // the chosen targets in order, folded
    const int frames = static_cast<int>(GetParam().seconds * 60.0f);
    for (int frame = 0; frame < frames; frame += 5) {
        Frames(5);
        for (size_t u = 0; u < battle->playerUnits.size(); ++u) {
            engine::GameObject& unit = *battle->playerUnits[u];
            const float reach =
                static_cast<float>(unit.GetComponent<PlayerUnitController>()->maxDistance);
            engine::GameObject* target = detection->GetNextTarget(unit, reach);
            engine::GameObject* expected = TargetLaneByLane(*detection, unit, reach);
            ++searches;
            found += target ? 1 : 0;
            if (target != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "frame " << frame << ", soldier " << u << ": "
                              << (target ? target->Path() : "nothing") << " instead of "
                              << (expected ? expected->Path() : "nothing");
            }
            const std::string name = target ? target->Path() : "-";
            for (char c : name + "|")
                trace = (trace ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // A wave where nothing is ever in reach would prove little.
    EXPECT_GT(found, searches / 4);
    std::printf("level %d: %d searches, %d found, creatures left %d, trace %016llx\n",
                GetParam().level, searches, found, battle->GetCreatureNumber(),
                static_cast<unsigned long long>(trace));
}

INSTANTIATE_TEST_SUITE_P(Waves, DetectionWaveTest,
                         ::testing::Values(RecordedWave{1, 5, 40.0f}, RecordedWave{40, 10, 20.0f},
                                           RecordedWave{101, 15, 25.0f}),
                         [](const ::testing::TestParamInfo<RecordedWave>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(DetectionTest, EveryCreatureKindIsSeenEverywhereInTheField) {
    ASSERT_TRUE(ToBattle());
    DetectionManager* detection = battle->detectionManager;
    ASSERT_TRUE(detection);
    engine::GameObject& unit = *battle->playerUnits.at(0);
    // The field: spawn points lie 20 either side of the middle and out to z = 70; creatures walk
    // straight at the wall from there and stand at it, the nearest a little inside z = 1.
    constexpr float kHalfWidth = 20.0f;
    constexpr float kFar = 70.0f;
    constexpr float kReach = 80.0f;  // the longest sniper rifle's rays, nearly
    const std::vector<float> distances = {0.6f,  1.0f,  2.0f,  5.0f,  10.0f, 15.0f, 20.0f,
                                          25.0f, 30.0f, 35.0f, 40.0f, 50.0f, 60.0f, kFar};
    DataManager* data = DataManager::Instance();
    ASSERT_TRUE(data);
    ASSERT_GT(data->creaturenDataMapping.Count(), 0u);
    for (const auto& [kind, row] : data->creaturenDataMapping) {
        SCOPED_TRACE(kind);
        auto asset = catalogue->LoadByPath(std::string(ResourceFilePath::CreaturePrefabPath) + kind,
                                           "template");
        ASSERT_TRUE(asset);
        engine::GameObject* creature =
            engine::InstantiateTemplate(*scene, *asset, nullptr, *catalogue);
        ASSERT_TRUE(creature);
        Frames(1);  // it wakes and starts running (the battle is idle: nothing carries it)
        auto* controller = creature->GetComponent<CreatureController>();
        ASSERT_TRUE(controller);
        controller->hp = 100;
        creature->GetTransform().SetLocalScale(glm::vec3(0.95f));  // the smallest spawn size
        int missed = 0;
        std::string firstMisses;
        for (float z : distances) {
            for (float x = -kHalfWidth; x <= kHalfWidth + 1e-3f; x += 0.125f) {
                Place(creature, {x, 0.0f, z});
                if (detection->GetNextTarget(unit, kReach) == creature) continue;
                if (++missed <= 5) {
                    firstMisses += " (" + std::to_string(x) + ", " + std::to_string(z) + ")";
                }
            }
        }
        EXPECT_EQ(missed, 0) << "unseen at" << firstMisses;
        creature->SetActive(false);
    }
}

}  // namespace
}  // namespace game
