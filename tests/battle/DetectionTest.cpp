// The soldiers' target lanes over every shipped creature kind: each kind, at the smallest size a
// spawn gives it, is seen wherever it can stand in the field, from the wall to the far end of the
// spawn ground, across its whole width.
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/CreatureController.h"
#include "game/battle/DetectionManager.h"
#include "game/core/AddressableManager.h"
#include "game/data/DataManager.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class DetectionTest : public testing::BattleFixture {};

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
