// A creature at the wall: its attack in step with its animation loop, the electric fence, the
// corrosive burst, the alert distance, and the tutorial's harmless wave.
#include "engine/core/Log.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/UIDisplay.h"
#include "game/core/ObjectPooler.h"
#include "game/presentation/CreatureLook.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

// Begin gives each test one running creature with its controller and AI. Tests then set distances,
// damage or hit points directly and step frames to see how the AI and the wall respond.
class CreatureTest : public testing::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        SetSaved("UnitUnlocked", "0");  // no soldier shoots at the creature under test
    }
    // The first creature of a level 1 wave, given hit points enough not to die by accident.
    void Begin() {
        ASSERT_TRUE(ToBattle());
        StartWave();
        creature = FirstCreature();
        ASSERT_TRUE(creature);
        controller = creature->GetComponent<CreatureController>();
        ai = creature->GetComponent<CreatureAI>();
        Frames(1);  // its start: Idle, then Run
        ASSERT_EQ(ai->currentState, AIState::Run);
        controller->hp = controller->maxHp = 1'000'000;
    }
    // The scene's clock, on which the AI's startTime and the look's deathTime are also measured.
    double Now() { return scene->GetTime().timeSinceLevelLoad; }

    engine::GameObject* creature = nullptr;
    CreatureController* controller = nullptr;
    CreatureAI* ai = nullptr;
};

TEST_F(CreatureTest, AttacksLandOncePerLoopHalfWayThroughIt) {
    Begin();
    // With a two-second loop, the ten seconds played below hold about five attacks. The bounds of
    // 4 to 6 leave room for the time taken to reach the wall and begin.
    ai->animationLength = 2.0f;
    Place(creature, {0.0f, 0.0f, 1.0f});
    std::vector<double> hits;
    int wall = battle->Wall().Current();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Frames(1);
        if (battle->Wall().Current() != wall) {
            // The wall is read after every frame, so a drop of exactly one damage value means that
            // a single attack landed in that frame.
            EXPECT_EQ(wall - battle->Wall().Current(), controller->damage);
            wall = battle->Wall().Current();
            hits.push_back(Now());
        }
    }
    ASSERT_GE(hits.size(), 4u);
    ASSERT_LE(hits.size(), 6u);
    for (size_t i = 0; i < hits.size(); ++i) {
        // Counts loops since the attack clock began, then drops the whole ones. A hit 5 s after
        // startTime plus timeOffset gives x = 2.5 and phase 0.5, the middle of the third loop.
        double x = (hits[i] - ai->startTime - ai->timeOffset) / ai->animationLength;
        double phase = x - std::floor(x);
        EXPECT_GE(phase, 0.5 - 1e-6) << i;
        // A frame of 1/60 s is 1/120 of this two-second loop, so a hit can be late by no more than
        // that.
        EXPECT_LT(phase, 0.5 + 1.0 / 120.0 + 1e-6) << i;  // the first frame past half way
        if (i > 0) {
            EXPECT_NEAR(hits[i] - hits[i - 1], 2.0, 1.0 / 60.0 + 1e-6);
        }
    }
}

TEST_F(CreatureTest, TheElectricFenceBitesOnArrivalAndEverySecond) {
    Begin();
    battle->electricFenceActive = true;
    battle->electricFenceDamage = 20;
    ai->animationLength = 1000.0f;  // no attack of its own meanwhile
    Place(creature, {0.0f, 0.0f, 1.0f});
    const int before = controller->hp;
    Frames(2);  // Shout, then Attack: the first bite at once
    ASSERT_EQ(ai->currentState, AIState::Attack);
    EXPECT_EQ(before - controller->hp, 20);
    // Bites fall at about 0, 1, 2 and 3 s after arrival, which makes four, or 80 points. Stopping
    // half way to the next one keeps a frame's rounding from changing the count.
    Seconds(3.5f);
    EXPECT_EQ(before - controller->hp, 20 * 4);
    battle->electricFenceActive = false;
    Seconds(2.0f);
    EXPECT_EQ(before - controller->hp, 20 * 4);
}

TEST_F(CreatureTest, ACorrosiveCreatureAtTheWallBurstsTwice) {
    Begin();
    ASSERT_TRUE(controller->SetAIStype("Corrosive"));
    controller->damage = 90;
    controller->hp = controller->maxHp = 300;
    ai->animationLength = 1.0f;
    const int wall = battle->Wall().Current();
    const int toKill = battle->GetCreatureNumber();
    Place(creature, {0.0f, 0.0f, 1.0f});
    Seconds(3.0f);
    EXPECT_TRUE(controller->isDead);
    // Two bursts are still one death: the number of creatures left falls by one only.
    EXPECT_EQ(battle->GetCreatureNumber(), toKill - 1);
    int bursts = 0;
    for (engine::GameObject* o :
         ObjectPooler::Instance()->poolDictionary[ObjectTag::Effect_CorrosiveExplosion]) {
        // Effects waiting in the pool are inactive, so the active ones are the bursts, which must
        // still be showing when the three seconds end.
        if (o->ActiveSelf()) ++bursts;
    }
    EXPECT_EQ(bursts, 2);
    // Each burst reaches the wall's one collider once.
    EXPECT_EQ(wall - battle->Wall().Current(), 2 * 90);
}

TEST_F(CreatureTest, AnAlertDistanceBelowTheAttackRangeAttacksFromNearer) {
    Begin();
    ai->alertDistanceRandom = 1.0f;
    ASSERT_GT(controller->GetAttackRange(), 1.0f);
    Place(creature, {0.0f, 0.0f, 2.5f});
    float attackedAt = 1e9f;
    std::vector<AIState> seen;
    // Runs for at most three seconds and stops at the first frame that ends in Attack, so
    // attackedAt keeps the position from that very frame.
    for (int frame = 0; frame < 180 && ai->currentState != AIState::Attack; ++frame) {
        Frames(1);
        // A state is noted only when it differs from the last one noted, so many frames of Run
        // make one entry and the order of states can be compared whole.
        if (seen.empty() || seen.back() != ai->currentState) seen.push_back(ai->currentState);
        attackedAt = creature->GetTransform().Position().z;
    }
    EXPECT_EQ(seen, (std::vector<AIState>{AIState::Run, AIState::Shout, AIState::Attack}));
    EXPECT_LT(attackedAt, 1.0f);
}

TEST_F(CreatureTest, ACreaturePlacedInsideItsAlertDistanceShoutsAtOnce) {
    Begin();
    ai->alertDistanceRandom = 10.0f;
    Place(creature, {0.0f, 0.0f, 8.0f});
    Frames(1);
    EXPECT_EQ(ai->currentState, AIState::Shout);
    Seconds(1.0f);
    EXPECT_EQ(ai->currentState, AIState::Shout);  // still running with its group
    EXPECT_LT(creature->GetTransform().Position().z, 8.0f);
}

TEST_F(CreatureTest, ADeathAwardsGoldShowsItAndSinks) {
    Begin();
    const int gained = battle->goldGained;
    // Emptying the hit points directly is enough: the AI finds them at zero on its next frame and
    // enters Die by itself.
    controller->hp = 0;
    const glm::vec3 fell = creature->GetTransform().Position();
    Frames(1);
    EXPECT_EQ(ai->currentState, AIState::Die);
    EXPECT_EQ(battle->goldGained, gained + controller->gold);
    bool shown = false;
    for (engine::GameObject* o : ObjectPooler::Instance()->poolDictionary[ObjectTag::UIDisplay]) {
        auto* text = o->GetComponent<UIDisplay>();
        if (o->ActiveSelf() && text->shownText == "+" + std::to_string(controller->gold) + " G") {
            shown = true;
        }
    }
    EXPECT_TRUE(shown);
    Seconds(1.5f);
    // Measured from the height before death: 1.5 s later the body lies 0.05 lower and has been
    // moved under the group for stopped creatures.
    EXPECT_NEAR(creature->GetTransform().Position().y, fell.y - 0.05f, 1e-4f);
    EXPECT_EQ(creature->Parent(), battle->stoppedGrp);
}

TEST_F(CreatureTest, ADeadCreaturePlaysItsDeathFromItsFallUntilItRunsAgain) {
    Begin();
    auto* look = creature->GetComponentInChildren<CreatureLook>(true);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->deathTime, 0.0f) << "a running creature is alive to its renderer";
    // Lets the clock move well past zero, because a deathTime of 0 means alive and the time of the
    // fall must be distinct from it.
    Seconds(0.5f);
    controller->hp = 0;
    Frames(1);
    ASSERT_EQ(ai->currentState, AIState::Die);
    const float fell = look->deathTime;
    // The tolerance is two frames of 1/60 s, since the fall is stamped during the frame and Now is
    // read after it.
    EXPECT_NEAR(fell, Now(), 1.0 / 30.0) << "its death clip starts as it falls";
    Seconds(1.0f);
    EXPECT_EQ(look->deathTime, fell) << "and is not restarted while it lies there";
    // Taken from the pool again: the spawn forces Run.
    controller->hp = 100;
    ai->SetNextState(AIState::Run);
    // Called by hand with Die as the state being left, so the reset of deathTime is checked
    // without running a frame.
    ai->OnStateTransition(AIState::Die, AIState::Run);
    EXPECT_EQ(look->deathTime, 0.0f);
}

// The tutorial's in-battle step, as the battle reads it.
class TutorialStep : public engine::Component, public BattleTutorial {
public:
    TutorialState state = TutorialState::Tutorial_DefensiveWall_InBattle_2;
    TutorialState CurrentTutorialState() const override { return state; }
    void SetStateTransition(TutorialState next) override { state = next; }
};

class TutorialBattleTest : public CreatureTest {
protected:
    // ToBattle calls this after the boot and before the first scene change, so the tutorial step
    // already exists when the battle scene is entered.
    void BeforeBattle() override { scene->CreateObject("Tutorial")->AddComponent<TutorialStep>(); }
};

TEST_F(TutorialBattleTest, TheWallTakesNoDamageAndKillsPayNoGold) {
    Begin();
    const int wall = battle->Wall().Current();
    battle->GiveDamageToBarrier(250);
    EXPECT_EQ(battle->Wall().Current(), wall);
    const int gained = battle->goldGained;
    controller->hp = 0;
    Frames(1);
    EXPECT_TRUE(controller->isDead);
    // The same kill raises goldGained in an ordinary battle; here the creature dies but the total
    // stays put.
    EXPECT_EQ(battle->goldGained, gained);
    // Nor does it float a gold text that was never paid.
    for (engine::GameObject* o : ObjectPooler::Instance()->poolDictionary[ObjectTag::UIDisplay]) {
        if (!o->ActiveSelf()) continue;
        // Other floating texts may be showing, so only the " G" that ends a gold text is searched
        // for.
        EXPECT_EQ(o->GetComponent<UIDisplay>()->shownText.find(" G"), std::string::npos)
            << o->GetComponent<UIDisplay>()->shownText;
    }
}

}  // namespace
}  // namespace game
