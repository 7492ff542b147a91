// What the player sees of blows and kills: the wall flashes when struck and smoulders redder the
// lower its hit points, splinters fly where a creature's blow lands and, from a broken wall,
// more often the more it is broken, and a wall nearly broken burns; a killing blow bursts and
// cracks where the creature fell.
#include <cmath>

#include "engine/core/Audio.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/WallDamageRules.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class BattleFeedbackTest : public testing::BattleFixture {
protected:
    engine::MeshRenderer* WallRenderer() {
        return battle->Barrier() ? battle->Barrier()->GetComponent<engine::MeshRenderer>()
                                 : nullptr;
    }
    // The wall's colour as drawn: white without a property block.
    glm::vec4 WallColour() {
        engine::MeshRenderer* r = WallRenderer();
        if (!r || !r->HasPropertyBlock()) return glm::vec4(1.0f);
        return r->GetPropertyBlock().GetVector("_Color", glm::vec4(1.0f));
    }
    // The active pooled objects of a tag, and those within `near` of a point.
    std::vector<engine::GameObject*> Active(ObjectTag tag) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : ObjectPooler::Instance()->poolDictionary[tag]) {
            if (o->ActiveSelf()) out.push_back(o);
        }
        return out;
    }
    int ActiveNear(ObjectTag tag, float x, float z, float near) {
        int n = 0;
        for (engine::GameObject* o : Active(tag)) {
            const glm::vec3 p = o->GetTransform().Position();
            if (std::abs(p.x - x) <= near && std::abs(p.z - z) <= near) ++n;
        }
        return n;
    }
    bool Playing(std::string_view clip) {
        for (engine::GameObject* o : Active(ObjectTag::OneShot_Audio_Creature)) {
            auto* source = o->GetComponent<engine::AudioSource>();
            if (source && source->IsPlaying() && source->clip && source->clip->name == clip) {
                return true;
            }
        }
        return false;
    }
    // Keeps the horde away from the wall and the soldiers' sights, so only the test's blows land.
    void HoldTheHordeBack() {
        for (engine::GameObject* group : {battle->movementGrp_Slow, battle->movementGrp_Normal,
                                          battle->movementGrp_Fast, battle->movementGrp_VeryFast}) {
            if (group) group->SetActive(false);
        }
    }
};

TEST_F(BattleFeedbackTest, TheWallFlashesWhenStruckAndSmouldersRedderAsItsHitPointsFall) {
    ASSERT_TRUE(ToBattle());
    ASSERT_TRUE(WallRenderer());
    Frames(1);
    // An untouched wall draws as it always has.
    EXPECT_FALSE(WallRenderer()->HasPropertyBlock());
    StartWave();
    HoldTheHordeBack();
    const int32_t max = battle->Wall().Max();
    battle->Wall().Set(max * 3 / 10, max);
    battle->GiveDamageToBarrier(1);
    Frames(1);
    const glm::vec4 struck = WallColour();
    EXPECT_GT(struck.g, 1.0f) << "a blow lifts the wall above white for a moment";
    Seconds(wallFlashSeconds + 0.05f);
    const glm::vec4 after = WallColour();
    EXPECT_GT(after.r, 1.0f) << "a wall at under a third of its hit points smoulders";
    EXPECT_LT(after.g, 1.0f);
    EXPECT_LT(after.g, struck.g);
    // Lower still: redder.
    battle->Wall().Set(max / 10, max);
    Frames(1);
    EXPECT_GT(WallColour().r, after.r);
    EXPECT_LT(WallColour().g, after.g);
    // Fallen, then rebuilt for the next wave: whole again and drawn plainly.
    battle->GiveDamageToBarrier(max);
    ASSERT_EQ(GameSceneManager::Instance()->currentSceneState, SceneState::BattleEnd_Defeat);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    Seconds(wallFlashSeconds + 0.05f);  // the last blow's flash is over
    ASSERT_TRUE(WallRenderer());
    EXPECT_EQ(WallColour(), glm::vec4(1.0f));
}

TEST_F(BattleFeedbackTest, SplintersFlyWhereABlowLandsAndOftenerFromABrokenWall) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    HoldTheHordeBack();
    Frames(1);
    // A creature's blow at x = 6: splinters there, on the soldiers' side of the wall where the
    // camera sees them.
    battle->GiveDamageToBarrier(5, glm::vec3(6.0f, 0.0f, 0.6f));
    EXPECT_EQ(ActiveNear(ObjectTag::Effect_WallHit, 6.0f, -1.35f, 0.5f), 1);
    // A blow from an explosion has no point of its own: the flash and sound only.
    battle->GiveDamageToBarrier(5);
    EXPECT_EQ(Active(ObjectTag::Effect_WallHit).size(), 1u);
    Seconds(1.2f);  // those splinters are gone
    ASSERT_TRUE(Active(ObjectTag::Effect_WallHit).empty());

    // Bursts of splinters from the wall itself over four seconds, by how broken it is.
    const int32_t max = battle->Wall().Max();
    struct Case {
        const char* what;
        int32_t current;
        int least, most;
        int leastFlames, mostFlames;
    };
    const Case cases[] = {
        {"whole", max, 0, 0, 0, 0},
        {"under three quarters", max * 7 / 10, 2, 3, 0, 0},
        {"under a quarter", max / 5, 10, 12, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle->Wall().Set(c.current, max);
        int bursts = 0, flames = 0;
        size_t before = Active(ObjectTag::Effect_WallHit).size();
        size_t flamesBefore = Active(ObjectTag::Effect_WallBurn).size();
        for (int frame = 0; frame < 4 * 60; ++frame) {
            Frames(1);
            const size_t now = Active(ObjectTag::Effect_WallHit).size();
            if (now > before) bursts += static_cast<int>(now - before);
            before = now;
            const size_t flamesNow = Active(ObjectTag::Effect_WallBurn).size();
            if (flamesNow > flamesBefore) flames += static_cast<int>(flamesNow - flamesBefore);
            flamesBefore = flamesNow;
        }
        EXPECT_GE(bursts, c.least);
        EXPECT_LE(bursts, c.most);
        EXPECT_GE(flames, c.leastFlames);
        EXPECT_LE(flames, c.mostFlames);
    }
    // Between waves a broken wall sheds nothing.
    battle->BackToIdleState();
    const size_t idleBefore = Active(ObjectTag::Effect_WallHit).size();
    Seconds(2.0f);
    EXPECT_LE(Active(ObjectTag::Effect_WallHit).size(), idleBefore);
}

TEST_F(BattleFeedbackTest, AKillingBlowBurstsAndCracksWhereTheCreatureFell) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    engine::GameObject* creature = FirstCreature();
    ASSERT_TRUE(creature);
    Frames(1);
    auto* controller = creature->GetComponent<CreatureController>();
    auto* ai = creature->GetComponent<CreatureAI>();
    ASSERT_TRUE(controller && ai);
    controller->hp = controller->maxHp = 100;
    controller->GetDamaged(60);
    Frames(1);
    const glm::vec3 at = creature->GetTransform().Position();
    EXPECT_EQ(ActiveNear(ObjectTag::Effect_KillBlow, at.x, at.z, 0.5f), 0)
        << "a blow that leaves it standing is no killing blow";
    EXPECT_FALSE(Playing(BattleFeedback::killBlowClip));
    controller->GetDamaged(60);
    Frames(1);
    ASSERT_EQ(ai->currentState, AIState::Die);
    EXPECT_EQ(ActiveNear(ObjectTag::Effect_KillBlow, at.x, at.z, 0.5f), 1);
    EXPECT_TRUE(Playing(BattleFeedback::killBlowClip));
    // Shots into the body are no second kill.
    controller->GetDamaged(60);
    Frames(1);
    EXPECT_EQ(ActiveNear(ObjectTag::Effect_KillBlow, at.x, at.z, 0.5f), 1);
}

}  // namespace
}  // namespace game
