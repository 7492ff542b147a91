// Soldiers: their stored data and weapon, the quick slots, the shared target rays, delayed
// one-target and spread damage, experience and levels, and the save at the wave's end.
#include "game/battle/CharacterAI.h"
#include "game/battle/CharacterParts.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/DetectionManager.h"
#include "game/battle/PlayerUnitController.h"
#include "game/battle/UIDisplay.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"
#include "game/presentation/Animator.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class SoldierTest : public testing::BattleFixture {
protected:
    PlayerUnitController* Unit(size_t i) {
        return battle->playerUnits[i]->GetComponent<PlayerUnitController>();
    }
    CharacterAI* Ai(size_t i) { return battle->playerUnits[i]->GetComponent<CharacterAI>(); }
    // Living spawned creatures of the wave.
    std::vector<CreatureController*> Creatures() {
        std::vector<CreatureController*> out;
        for (auto& [tag, queue] : ObjectPooler::Instance()->poolDictionary) {
            for (engine::GameObject* o : queue) {
                auto* c = o->GetComponent<CreatureController>();
                if (c && o->ActiveInHierarchy() && c->spawnedOnce && !c->isDead) out.push_back(c);
            }
        }
        return out;
    }
    // The latest floating text a soldier showed.
    std::string LastText() {
        std::string text;
        for (engine::GameObject* o : ObjectPooler::Instance()->poolDictionary[ObjectTag::UIDisplay])
            if (o->ActiveSelf()) text = o->GetComponent<UIDisplay>()->shownText;
        return text;
    }
};

TEST_F(SoldierTest, EachSlotCarriesTheWeaponOfTheChosenQuickSlot) {
    SetSaved("UnitUnlocked", "2");
    SetSaved("Unit_01_2_Weapon", "Ak12");
    SetSaved("Unit_01_3_Weapon", "M3");
    SetSaved("Unit_01_4_Weapon", "Awp");
    ASSERT_TRUE(ToBattle());
    ASSERT_EQ(battle->playerUnits.size(), 2u);
    EXPECT_EQ(Unit(1)->unitType, UnitType::Unit_02);
    EXPECT_EQ(battle->playerUnits[1]->GetTransform().Position(),
              battle->playerSpawnPoints[1]->GetTransform().Position());
    struct Case {
        int slot;
        const char* weapon;
    };
    // A slot outside 2..4 reads (and stores into) slot 1.
    for (Case c :
         {Case{1, "Usp"}, Case{2, "Ak12"}, Case{3, "M3"}, Case{4, "Awp"}, Case{7, "Usp"}}) {
        SCOPED_TRACE(c.slot);
        battle->quickWeaponIndex = c.slot;
        battle->UpdateAllUnitsWeapons();
        Frames(1);
        PlayerUnitController* unit = Unit(0);
        const WeaponData* row = DataManager::Instance()->weaponDataMapping.Find(c.weapon);
        ASSERT_TRUE(row);
        EXPECT_EQ(unit->unitData.weapon, c.weapon);
        EXPECT_EQ(unit->weaponDamage, ParseTableInt(row->damage).value());
        EXPECT_EQ(unit->maxDistance, ParseTableInt(row->maxDistance).value());
        EXPECT_FLOAT_EQ(unit->spreadRadius, ParseTableNumber(row->spreadRadius).value());
        EXPECT_EQ(Ai(0)->currentState, AIState::Search);
        ASSERT_TRUE(unit->anim);
        EXPECT_NE(unit->anim->controller.find(row->category), std::string::npos);
        EXPECT_FLOAT_EQ(unit->anim->GetFloat("ShootSpeed"),
                        unit->unitData.speed - 1.0f + ParseTableNumber(row->rof).value());
        ASSERT_TRUE(unit->weaponComponent);
        EXPECT_EQ(unit->weaponComponent->GetObject().name, c.weapon);
    }
    battle->quickWeaponIndex = 9;
    Unit(0)->WeaponDataUpdate(WeaponName::Galil);
    EXPECT_EQ(Saved("Unit_01_1_Weapon"), "Galil");
}

TEST_F(SoldierTest, RaysFindTheNearestLivingCreatureTheyMeet) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    Frames(1);
    auto creatures = Creatures();
    ASSERT_EQ(creatures.size(), 1u);
    CreatureController* near = creatures[0];
    DetectionManager* detection = battle->detectionManager;
    ASSERT_TRUE(detection);
    engine::GameObject& unit = *battle->playerUnits[0];
    // Straight ahead of the middle rays, inside and beyond the weapon's reach.
    Place(&near->GetObject(), {-2.0f, 0.0f, 20.0f});
    EXPECT_EQ(detection->GetNextTarget(unit, 35.0f), &near->GetObject());
    EXPECT_EQ(detection->GetNextTarget(unit, 15.0f), nullptr);
    near->hp = 0;  // at 0 hit points it is no target
    EXPECT_EQ(detection->GetNextTarget(unit, 35.0f), nullptr);
}

TEST_F(SoldierTest, AShotHitsAfterTheWeaponsDelayAndAKillCreditsExperience) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    Frames(1);
    CreatureController* target = Creatures().at(0);
    PlayerUnitController* unit = Unit(0);
    CharacterAI* ai = Ai(0);
    unit->weaponAccuracy = 100;  // every shot hits
    target->hp = target->maxHp = 100;
    Place(&target->GetObject(), {-2.0f, 0.0f, 20.0f});
    // A shot with nothing aimed at deals nothing.
    ASSERT_EQ(ai->Target(), nullptr);
    ai->Shoot();
    Seconds(unit->damageDelay + 0.05f);
    EXPECT_EQ(target->hp, 100);
    // The soldier finds the creature through the rays and aims at it.
    for (int i = 0; i < 120 && ai->currentState != AIState::Shoot; ++i)
        Frames(1);
    ASSERT_EQ(ai->currentState, AIState::Shoot);
    ASSERT_EQ(ai->Target(), &target->GetObject());
    unit->anim->SetSpeed(0.0f);  // only the shots fired here
    target->hp = 100;
    int shots = ai->shotsFired;
    ai->Shoot();
    EXPECT_EQ(ai->shotsFired, shots + 1);
    EXPECT_EQ(target->hp, 100);
    Seconds(unit->damageDelay + 0.05f);
    EXPECT_EQ(target->hp, 100 - unit->weaponDamage);
    // A kill credits the creature's experience once: a second damage already on its way when
    // it died lands on the body and credits nothing.
    int exp = ParseTableInt(unit->unitData.exp).value();
    target->hp = 1;
    ai->Shoot();
    ai->Shoot();
    Seconds(unit->damageDelay + 0.05f);
    EXPECT_LE(target->hp, 0);
    EXPECT_EQ(ParseTableInt(unit->unitData.exp).value(), exp + target->exp);
}

TEST_F(SoldierTest, ASpreadShotSumsItsDamageAndItsKills) {
    ASSERT_TRUE(ToBattle());
    battle->levelOnePoolSize = 6;
    StartWave();
    Seconds(20.0f * 4.0f / 24.0f);
    auto creatures = Creatures();
    ASSERT_GE(creatures.size(), 3u);
    PlayerUnitController* unit = Unit(0);
    CharacterAI* ai = Ai(0);
    unit->weaponAccuracy = 100;
    unit->spreadRadius = 2.0f;
    unit->weaponDamage = 30;
    // Three together, the others far away.
    for (size_t i = 0; i < creatures.size(); ++i) {
        Place(&creatures[i]->GetObject(),
              i < 3 ? glm::vec3(0.4f * static_cast<float>(i), 0.0f, 20.0f)
                    : glm::vec3(10.0f, 0.0f, 40.0f + 3.0f * static_cast<float>(i)));
        creatures[i]->hp = 100;
    }
    creatures[0]->hp = 20;
    creatures[1]->hp = 25;  // two die, one lives
    scene->Frame(0.0f);     // the colliders take their places
    const int exp = ParseTableInt(unit->unitData.exp).value();
    ai->targetCreature = &creatures[0]->GetObject();
    // Deal the damage through a shot at the first of them.
    ai->SetNextState(AIState::Search);
    // The first of them a little nearer, so that it is the one the soldier aims at.
    for (int i = 0; i < 120 && ai->Target() != &creatures[0]->GetObject(); ++i) {
        Place(&creatures[0]->GetObject(), {0.0f, 0.0f, 19.0f});
        Frames(1);
    }
    ASSERT_EQ(ai->Target(), &creatures[0]->GetObject());
    ai->Shoot();
    Seconds(unit->damageDelay + 0.05f);
    EXPECT_LE(creatures[0]->hp, 0);
    EXPECT_LE(creatures[1]->hp, 0);
    EXPECT_EQ(creatures[2]->hp, 70);
    EXPECT_EQ(creatures[3]->hp, 100);
    EXPECT_EQ(ParseTableInt(unit->unitData.exp).value(),
              exp + creatures[0]->exp + creatures[1]->exp);
}

TEST_F(SoldierTest, LevelsRiseWithExperienceAndAreStoredAtTheWavesEnd) {
    SetSaved("Unit_01_Exp", "35");
    ASSERT_TRUE(ToBattle());
    PlayerUnitController* unit = Unit(0);
    ASSERT_EQ(unit->unitData.level, "1");
    bool up = false;
    unit->UpdateExpLocally(4, up);  // 39 of 40
    EXPECT_FALSE(up);
    unit->UpdateExpLocally(160, up);  // 199: past 40 and 150
    EXPECT_TRUE(up);
    EXPECT_EQ(unit->unitData.level, "3");
    EXPECT_EQ(unit->unitData.exp, "199");
    const UnitLevelData* row = DataManager::Instance()->unitLevelDataMapping.Find("3");
    EXPECT_EQ(unit->unitData.nextLevelExp, ParseTableInt(row->nextLevelExp).value());
    EXPECT_FLOAT_EQ(unit->anim->Speed(), ParseTableNumber(row->speed).value());
    // Stored only when the wave ends.
    EXPECT_EQ(Saved("Unit_01_Level"), "1");
    StartWave();
    GameSceneManager::Instance()->SceneTransition(SceneState::BattleEnd_Defeat);
    GameSceneManager::Instance()->SceneTransition(SceneState::Frontline);
    EXPECT_EQ(Saved("Unit_01_Level"), "3");
    EXPECT_EQ(Saved("Unit_01_Exp"), "199");
}

TEST_F(SoldierTest, ASoldierWhoseTargetDiesSearchesAgainInTheSameUpdate) {
    ASSERT_TRUE(ToBattle());
    StartWave();
    Frames(1);
    CreatureController* target = Creatures().at(0);
    Place(&target->GetObject(), {-2.0f, 0.0f, 20.0f});
    CharacterAI* ai = Ai(0);
    for (int i = 0; i < 120 && ai->currentState != AIState::Shoot; ++i)
        Frames(1);
    ASSERT_EQ(ai->currentState, AIState::Shoot);
    target->hp = 0;
    target->isDead = true;  // keeps the creature's own update from moving first
    Frames(1);
    EXPECT_EQ(ai->currentState, AIState::Search);
    EXPECT_EQ(ai->Target(), nullptr);
}

}  // namespace
}  // namespace game
