// Projectiles on their height curve, explosions that hurt once what lies in their radius and
// shake a near camera, floating texts, health bars, and the small timing effects.
#include "engine/render/scene/MeshRenderer.h"
#include "game/battle/Barrier.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/Effect_Explosion.h"
#include "game/battle/Effect_Motion.h"
#include "game/battle/Effect_Projectile.h"
#include "game/battle/UIDisplay.h"
#include "game/core/ObjectPooler.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class EffectTest : public testing::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        SetSaved("UnitUnlocked", "0");
    }
    ObjectPooler* Pools() { return ObjectPooler::Instance(); }
};

TEST_F(EffectTest, AProjectileExplodesAfterAboutOneOverItsSpeed) {
    ASSERT_TRUE(ToBattle());
    struct Case {
        float speed;
        float seconds;
    };
    for (Case c : {Case{1.5f, 0.66f}, Case{1.0f, 0.99f}}) {
        SCOPED_TRACE(c.speed);
        engine::GameObject* o = Pools()->SpawnFromPool(ObjectTag::Effect_GrenadeProjectile,
                                                       {0, 2, -2}, glm::quat(1, 0, 0, 0), 1);
        auto* p = o->GetComponent<Effect_Projectile>();
        p->Activate({0, 0, 10}, 500, c.speed);
        p->InitializeValues(40, 1.0f, 3.0f);
        EXPECT_EQ(p->damage, 40);
        int frames = 0;
        float highest = 0.0f;
        while (p->activeState && frames < 600) {
            Frames(1);
            ++frames;
            highest = std::max(highest, o->GetTransform().Position().y);
        }
        EXPECT_NEAR(frames / 60.0f, c.seconds, 1.5f / 60.0f);
        // It flew up its curve from the launch height and came down near its target.
        EXPECT_GT(highest, 2.0f);
        EXPECT_NEAR(o->GetTransform().Position().z, 10.0f, 0.2f);
    }
}

TEST_F(EffectTest, AnExplosionHurtsWhatIsInItsRadiusOnceAndTheWallOncePerCollider) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    engine::GameObject* creature = FirstCreature();
    ASSERT_TRUE(creature);
    auto* c = creature->GetComponent<CreatureController>();
    Frames(1);
    c->hp = c->maxHp = 1000;
    creature->GetComponent<CreatureAI>()->animationLength = 1000.0f;  // no blow of its own
    Place(creature, {0.0f, 0.0f, 1.5f});
    Frames(1);
    const int wall = battle->Wall().Current();
    Pools()->SpawnFromPoolExplosionEffect(ObjectTag::Effect_Explosion_Big, {0.0f, 0.5f, 1.0f},
                                          glm::quat(1, 0, 0, 0), 1.0f, 3.0f, 70, false);
    Seconds(1.0f);
    EXPECT_EQ(c->hp, 1000 - 70);
    EXPECT_EQ(wall - battle->Wall().Current(), 70);
    // Far from everything it keeps looking until something comes within its lifetime.
    engine::GameObject* late =
        Pools()->SpawnFromPoolExplosionEffect(ObjectTag::Effect_Explosion_Big, {0.0f, 0.5f, 12.0f},
                                              glm::quat(1, 0, 0, 0), 1.0f, 2.0f, 30, false);
    auto* boom = late->GetComponent<Effect_Explosion>();
    Seconds(1.0f);
    EXPECT_FALSE(boom->damagedAlready);
    Place(creature, {0.0f, 0.0f, 12.0f});
    Seconds(0.5f);
    EXPECT_TRUE(boom->damagedAlready);
    EXPECT_EQ(c->hp, 1000 - 70 - 30);
    Seconds(2.0f);  // three seconds after it appeared it hides
    EXPECT_FALSE(late->ActiveSelf());
}

TEST_F(EffectTest, ANearCameraShakesAndSettles) {
    ASSERT_TRUE(ToBattle());
    Frames(1);
    engine::GameObject* shake = scene->FindWithTag("CameraShake");
    ASSERT_TRUE(shake);
    engine::GameObject* o =
        Pools()->SpawnFromPoolExplosionEffect(ObjectTag::Effect_Explosion_Big, {0.0f, 0.0f, 30.0f},
                                              glm::quat(1, 0, 0, 0), 1.0f, 1.0f, 0, true);
    auto* boom = o->GetComponent<Effect_Explosion>();
    EXPECT_EQ(boom->cameraTransform, shake);
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        widest = std::max(widest, glm::length(shake->GetTransform().LocalPosition()));
        EXPECT_LE(glm::length(shake->GetTransform().LocalPosition()), boom->shakeMagnitude + 1e-4f);
    }
    EXPECT_GT(widest, 0.0f);
    Seconds(1.0f);  // 0.8 seconds of shake, then back at rest
    EXPECT_EQ(shake->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(EffectTest, AFloatingTextRisesFadesAndStops) {
    ASSERT_TRUE(ToBattle());
    engine::GameObject* o =
        Pools()->SpawnFromPool(ObjectTag::UIDisplay, {1, 2, 3}, glm::quat(1, 0, 0, 0), 1);
    auto* text = o->GetComponent<UIDisplay>();
    text->Initialize("Damage 8", {0.13f, 1.0f, 0.0f, 1.0f}, 0.8f);
    EXPECT_EQ(text->shownText, "Damage 8");
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 0.8f);
    Seconds(0.5f);
    float y = o->GetTransform().Position().y;
    EXPECT_GT(y, 2.0f);
    EXPECT_FLOAT_EQ(text->shownColor.r, 0.13f);
    Seconds(0.6f);
    EXPECT_FALSE(text->animating);
    EXPECT_NEAR(text->shownColor.a, text->textOpacityCurve.Evaluate(1.0f), 0.05f);
    EXPECT_NEAR(o->GetTransform().Position().y, 2.0f + text->distance, 0.05f);
}

TEST_F(EffectTest, AHealthBarStaysItsMinimumLifetimeAndFollowsItsCreature) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    engine::GameObject* creature = FirstCreature();
    auto* c = creature->GetComponent<CreatureController>();
    Frames(1);
    c->ActivateUICreatureDisplay();
    ASSERT_TRUE(c->uiDisplayObj);
    engine::GameObject* bar = c->uiDisplayObj;
    auto* display = bar->GetComponent<UICreatureDisplay>();
    EXPECT_EQ(display->displayName, c->displayName);
    c->hp = c->maxHp / 2;
    c->UpdateCreatureHealthBar();
    EXPECT_FLOAT_EQ(display->fill, static_cast<float>(c->maxHp / 2) / c->maxHp);
    Seconds(0.3f);
    EXPECT_EQ(bar->GetTransform().Position(), creature->GetTransform().Position());
    c->DeActivateUICreatureDisplay();  // told to go within its first second
    Seconds(0.5f);
    EXPECT_TRUE(bar->ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(bar->ActiveSelf());
}

TEST_F(EffectTest, ShortLivedEffectsHideThemselves) {
    ASSERT_TRUE(ToBattle());
    struct Case {
        ObjectTag tag;
        float shownFor;
    };
    for (Case c :
         {Case{ObjectTag::Effect_GunMuzzleFlash, 0.06f}, Case{ObjectTag::Effect_Blood, 0.5f}}) {
        engine::GameObject* o = Pools()->SpawnFromPool(c.tag, {}, glm::quat(1, 0, 0, 0), 1);
        Seconds(c.shownFor * 0.5f);
        EXPECT_TRUE(o->ActiveSelf()) << NameOf(c.tag);
        Seconds(c.shownFor);
        EXPECT_FALSE(o->ActiveSelf()) << NameOf(c.tag);
    }
}

TEST_F(EffectTest, AnEffectPieceGrowsShrinksFliesLandsAndStartsOverWhenShownAgain) {
    // A chunk of debris thrown up and out from 1 m over the ground, after a 0.1 s delay, living
    // 1 s: it grows from 0.5 to 1.5 in the first 0.2 s of its life and shrinks away after 0.8.
    ASSERT_TRUE(ToBattle());
    engine::GameObject* piece = scene->CreateObject("Debris");
    piece->SetActive(false);
    piece->GetTransform().SetPosition({0, 1, 0});
    auto* renderer = piece->AddComponent<engine::MeshRenderer>();
    auto* motion = piece->AddComponent<Effect_Motion>();
    motion->delay = 0.1f;
    motion->lifetime = 1.0f;
    motion->startScale = glm::vec3(0.5f);
    motion->endScale = glm::vec3(1.5f);
    motion->growTime = 0.2f;
    motion->fadeFrom = 0.8f;
    motion->fadeScale = 0.0f;
    motion->velocity = {3, 3, 0};
    motion->gravity = 10.0f;
    motion->ground = true;
    struct Moment {
        int frame;  // frames of 1/60 s since it was shown
        bool shown;
        float scale;
        float x, y;
    };
    // Age a = frame / 60 - 0.1; in the air x = 3 a, y = 1 + 3 a - 5 a^2, so it comes down in
    // the frame of a = 0.85 (x = 2.55) and lies there.
    const Moment moments[] = {
        {3, false, 0.5f, 0.0f, 1.0f},     // still waiting
        {12, true, 1.375f, 0.3f, 1.25f},  // a = 0.1: half way through its growth, eased out
        {36, true, 1.5f, 1.5f, 1.25f},    // a = 0.5: full grown, coming down
        {60, true, 1.125f, 2.55f, 0.0f},  // a = 0.9: on the ground, shrinking
        {72, false, 0.5f, 0.0f, 1.0f},    // its life is over
    };
    for (int round = 0; round < 2; ++round) {
        piece->SetActive(true);
        int frame = 0;
        for (const Moment& m : moments) {
            SCOPED_TRACE("round " + std::to_string(round) + ", frame " + std::to_string(m.frame));
            Frames(m.frame - frame);
            frame = m.frame;
            EXPECT_EQ(renderer->Enabled(), m.shown);
            const glm::vec3 at = piece->GetTransform().Position();
            EXPECT_NEAR(at.x, m.x, 0.02f);
            EXPECT_NEAR(at.y, m.y, 0.02f);
            EXPECT_NEAR(piece->GetTransform().LocalScale().x, m.scale, 0.02f);
        }
        piece->SetActive(false);  // back to the pool
    }
}

}  // namespace
}  // namespace game
