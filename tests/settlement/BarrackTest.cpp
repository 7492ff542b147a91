// The barracks: the ranks' layout rules, the parade ground as the scene flow opens it (rows of
// twenty in one instanced draw, a corrupt count bounded, recruits added into the room made on
// entry) and the hiring panel's barracks mode (500 gold and 500 grain and a free resident in one
// commit, refusals with the sounds alone, the reward offer).
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/frontend/DialogueManager.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/BarrackEnvironment.h"
#include "game/settlement/BarrackManager.h"
#include "game/settlement/BarrackRules.h"
#include "game/settlement/BarrackScreens.h"
#include "game/settlement/HireRewardCanvas.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

// The limit wins on both sides: 501 falls to 500, and a limit of 0 or -4 leaves no figures even
// with 30 soldiers stored. A count that could not be read arrives as nullopt and shows as 0. The
// 9,000,000,000 case needs the stored value compared in 64 bits, as it does not fit in the 32-bit
// result.
TEST(BarrackRanks, ACountDrawsBetweenNoneAndTheLimit) {
    struct Case {
        std::optional<int64_t> stored;
        int32_t limit;
        int32_t shown;
    };
    const Case cases[] = {
        {45, 500, 45},
        {0, 500, 0},
        {500, 500, 500},
        {501, 500, 500},
        {-7, 500, 0},
        {std::nullopt, 500, 0},
        {9'000'000'000, 500, 500},
        {30, 0, 0},
        {30, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "unreadable");
        EXPECT_EQ(DisplayedSoldiers(c.stored, c.limit), c.shown);
    }
}

TEST(BarrackRanks, FillRowsOfTwentyFromTheStartGoingBack) {
    // Just the start is set here, so the cases also pin the default row width and spacing. Figure
    // 44 is in row 44 / 20 = 2, column 44 % 20 = 4, so it stands at x = -4.75 + 4 x 0.5 = -2.75
    // and z = 5 - 2 x 0.5 = 4.
    RankLayout layout;
    layout.start = {-4.75f, 0.2f, 5.0f};
    struct Case {
        int32_t k;
        glm::vec3 at;
    };
    const Case cases[] = {
        {0, {-4.75f, 0.2f, 5.0f}},  {1, {-4.25f, 0.2f, 5.0f}},  {19, {4.75f, 0.2f, 5.0f}},
        {20, {-4.75f, 0.2f, 4.5f}}, {44, {-2.75f, 0.2f, 4.0f}}, {499, {4.75f, 0.2f, -7.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const glm::vec3 at = RankPosition(layout, c.k);
        EXPECT_FLOAT_EQ(at.x, c.at.x);
        EXPECT_FLOAT_EQ(at.y, c.at.y);
        EXPECT_FLOAT_EQ(at.z, c.at.z);
    }
    layout.perRow = 0;  // a template's row width of 0 stands the figures one behind the other
    // Figure 3 lands three rows back, 3 x 0.5 = 1.5, so a width of 0 acts like a width of 1 where
    // a plain division by it would be undefined.
    EXPECT_FLOAT_EQ(RankPosition(layout, 3).z, 5.0f - 1.5f);
}

// The barracks as the player reaches them, on the headless renderer.
class BarrackSceneTest : public testing::BattleFixture {
protected:
    // The base fixture is set up first, then the render context is created on the headless device
    // and made current before a test opens a scene. Tests that loop over cases call TearDown and
    // SetUp by hand to begin each case afresh.
    void SetUp() override {
        BattleFixture::SetUp();
        std::string error;
        context = engine::RenderContext::Create(device, &error);
        ASSERT_TRUE(context) << error;
        engine::RenderContext::SetCurrent(context.get());
    }
    // Takes things down in the reverse order of use: the scene ends and the presentation caches
    // are emptied while the context is still current, then the context is unset and destroyed, and
    // the base fixture goes last.
    void TearDown() override {
        EndScene();
        ClearPresentationCaches();
        engine::RenderContext::SetCurrent(nullptr);
        context.reset();
        BattleFixture::TearDown();
    }
    // Boot, the main menu, the barracks menu and the parade ground.
    BarrackEnvironment* ToParadeGround() {
        // The saved values a test depends on have to be stored before this runs, because the
        // ground and the panel take their numbers from the save on the way in.
        Boot();
        for (SceneState next :
             {SceneState::MainMenu, SceneState::Barrack, SceneState::BarrackManager}) {
            // Three frames pass after each request so that one scene change has taken effect
            // before the next is asked for.
            GameSceneManager::Instance()->SceneTransition(next);
            Frames(3);
        }
        manager = BarrackManager::Find(*scene);
        // Gives null when the parade ground did not open, which callers must assert on before
        // using the result.
        return manager ? manager->Environment() : nullptr;
    }
    const engine::FrameStats& Render() {
        // One game frame runs before the drawing, so that changes made since the last frame are
        // part of the picture. CrowdDraws reads the device's last draw list, so it has to be
        // called after this.
        Frames(1);
        engine::SceneRenderer::RenderFrame(*context, *scene, {540, 960});
        return device.Stats();
    }
    // The crowd draws of the last rendered frame: their number and the figures of the first.
    std::pair<int, uint32_t> CrowdDraws() {
        const engine::ProgramHandle crowd = CrowdPrograms::Get(CrowdProgram::Crowd);
        int draws = 0;
        uint32_t figures = 0;
        for (const engine::DrawRecord& d : device.LastDrawList()) {
            // Draws made with other programs are skipped, so scenery and interface do not count.
            if (d.program.id != crowd.id) continue;
            // The post-increment lets through the first crowd draw alone. With no crowd draw at
            // all the result is {0, 0}.
            if (draws++ == 0) figures = d.instances;
        }
        return {draws, figures};
    }
    HireRewardCanvas* Panel() { return scene->FindObjectOfType<HireRewardCanvas>(); }
    // The count is passed as text so that a test can store one that is negative, too large or not
    // a number. The other values leave room for five hires: 8 - 3 residents are free, while the
    // gold would do for 24.
    void Rich(const char* soldiers) {
        SetSaved("NumSoldier", soldiers);
        SetSaved("GoldCoin", "12000");
        SetSaved("Grain", "50000");
        SetSaved("Population", "3");
        SetSaved("MaxPopulation", "8");
    }

    // Declared before the context that is created on it, since members are destroyed in reverse
    // order. The same device stays in use when a test restarts the fixture in a loop.
    engine::HeadlessDevice device;
    std::unique_ptr<engine::RenderContext> context;
    // Not owned: it points into the open scene, so it has to be found again after a scene change.
    BarrackManager* manager = nullptr;
};

TEST_F(BarrackSceneTest, FortyFiveSoldiersStandInRowsOfTwentyTwentyAndFiveInOneDraw) {
    Rich("45");
    BarrackEnvironment* ground = ToParadeGround();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->currentDisplayedUnit, 45);
    ASSERT_EQ(ground->Records().size(), 45u);
    EXPECT_EQ(ground->rankCount, 3);
    EXPECT_EQ(ground->lastRankFigures, 5);
    // Places are measured from the scene's own start marker, so moving the marker does not break
    // the test.
    const glm::vec3 start = ground->spawnStartPosition->GetTransform().Position();
    const struct {
        size_t k;
        glm::vec3 offset;
    } places[] = {{0, {0, 0, 0}}, {19, {9.5f, 0, 0}}, {20, {0, 0, -0.5f}}, {44, {2.0f, 0, -1.0f}}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.k);
        // Column 3 of the matrix holds the translation. For figure 44 it is 4 x 0.5 = 2 to the
        // side and 2 x 0.5 = 1 back from the start.
        const glm::vec3 at(ground->Records()[p.k].mat[3]);
        EXPECT_NEAR(at.x, start.x + p.offset.x, 1e-4f);
        EXPECT_NEAR(at.y, start.y, 1e-4f);
        EXPECT_NEAR(at.z, start.z + p.offset.z, 1e-4f);
    }
    // Each stands at its own point of the idle loop.
    EXPECT_NE(ground->Records()[0].offset, ground->Records()[1].offset);
    for (const auto& r : ground->Records()) {
        EXPECT_GE(r.offset, 0.0f);
        EXPECT_LE(r.offset, 1.0f);
    }
    Render();
    // The pair checks two things at once: a single crowd draw, and 45 instances in it.
    EXPECT_EQ(CrowdDraws(), std::make_pair(1, 45u));
}

TEST_F(BarrackSceneTest, ACorruptCountDrawsNoneToTheLimitAndNeverSizesTheRoom) {
    struct Case {
        const char* stored;
        size_t figures;
        int32_t counted;
    };
    const Case cases[] = {
        {"-40", 0, 0},
        {"2147483647", 500, 2147483647},
        {"99999999999999", 500, 2147483647},
        {"many", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Restarting inside the test leaves one SetUp open at the end, which the framework's own
        // final TearDown closes.
        TearDown();
        SetUp();
        Rich(c.stored);
        BarrackEnvironment* ground = ToParadeGround();
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground->Records().size(), c.figures);
        // The room is 500 places whatever the save says, so a huge count cannot size the
        // allocation and later recruits go in without moving the records.
        EXPECT_EQ(ground->Records().capacity(), 500u);
        // This is the number of soldiers counted, not of figures drawn: held to 0 at the bottom
        // and to the 32-bit maximum at the top, while the records stop at 500.
        EXPECT_EQ(ground->currentDisplayedUnit, c.counted);
        Render();
        EXPECT_EQ(CrowdDraws().second, c.figures);
    }
}

TEST_F(BarrackSceneTest, ARecruitPaysGoldAndGrainInOneCommitAndJoinsTheRanks) {
    // Twenty soldiers fill the first row exactly, so the recruit has to open a second one.
    Rich("20");
    BarrackEnvironment* ground = ToParadeGround();
    ASSERT_TRUE(ground);
    HireRewardCanvas* panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->mode, HireRewardCanvas::Mode::Barrack);
    EXPECT_EQ(panel->hire_gold->text, "500");
    // In the barracks mode the gem slot shows the grain price.
    EXPECT_EQ(panel->hire_gem->text, "500");
    EXPECT_EQ(panel->currentWorkerNumber->text, "Hired: 20");
    const uint64_t commits = store->Writes();
    panel->hireButton->Press();
    // Gold, grain, population and soldiers all change in this one write, so the save cannot hold a
    // payment without its recruit.
    EXPECT_EQ(store->Writes(), commits + 1);
    EXPECT_EQ(Saved("GoldCoin"), "11500");
    EXPECT_EQ(Saved("Grain"), "49500");
    EXPECT_EQ(Saved("Population"), "4");
    EXPECT_EQ(Saved("NumSoldier"), "21");
    EXPECT_TRUE(Playing("Click_Audio_Coin"));
    EXPECT_EQ(panel->currentWorkerNumber->text, "Hired: 21");
    ASSERT_EQ(ground->Records().size(), 21u);
    EXPECT_EQ(ground->currentDisplayedUnit, 21);
    const glm::vec3 start = ground->spawnStartPosition->GetTransform().Position();
    // The recruit has index 20: row 1, column 0, the start's x and half a unit further back.
    const glm::vec3 at(ground->Records()[20].mat[3]);
    EXPECT_NEAR(at.x, start.x, 1e-4f);
    EXPECT_NEAR(at.z, start.z - 0.5f, 1e-4f);
    // The top bar re-read the balances.
    auto* top = scene->FindObjectOfType<BarrackTopCanvas>();
    ASSERT_TRUE(top);
    // The top bar's texts are read after a frame has passed, unlike the panel's, which are right
    // as soon as the button is pressed.
    Frames(1);
    EXPECT_EQ(top->goldText->text, "11500");
    EXPECT_EQ(top->populationText->text, "4/8");
    Render();
    EXPECT_EQ(CrowdDraws(), std::make_pair(1, 21u));
    // A commit the disk refuses halfway spends nothing and counts nobody.
    store->SetFaultHook([](engine::SaveStore::Step step) {
        return step == engine::SaveStore::Step::WriteTemp ? EIO : 0;
    });
    panel->hireButton->Press();
    // The hook comes off again so that later saves go through, and the checks below still expect
    // the values of the first hire.
    store->SetFaultHook({});
    EXPECT_EQ(Saved("GoldCoin"), "11500");
    EXPECT_EQ(Saved("Grain"), "49500");
    EXPECT_EQ(Saved("Population"), "4");
    EXPECT_EQ(Saved("NumSoldier"), "21");
    EXPECT_EQ(ground->Records().size(), 21u);
}

TEST_F(BarrackSceneTest, RefusalsPlayTheSoundsAloneAndChargeNothing) {
    struct Case {
        const char* name;
        const char* gold;
        const char* grain;
        const char* population;
    };
    // Each case misses by exactly one thing: a single coin, a single measure of grain, or a free
    // place at 8 of 8. The other values are just enough, so a price check that is off by one shows
    // here.
    const Case cases[] = {
        {"gold short", "499", "500", "3"},
        {"grain short", "500", "499", "3"},
        {"no free resident", "500", "500", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetSaved("NumSoldier", "7");
        SetSaved("GoldCoin", c.gold);
        SetSaved("Grain", c.grain);
        SetSaved("Population", c.population);
        SetSaved("MaxPopulation", "8");
        BarrackEnvironment* ground = ToParadeGround();
        ASSERT_TRUE(ground);
        HireRewardCanvas* panel = Panel();
        ASSERT_TRUE(panel);
        // Counted after the scene is open, so that writes made on the way in do not blur the
        // comparison.
        const uint64_t commits = store->Writes();
        panel->hireButton->Press();
        Frames(1);
        EXPECT_EQ(store->Writes(), commits);
        EXPECT_EQ(Saved("GoldCoin"), c.gold);
        EXPECT_EQ(Saved("Grain"), c.grain);
        EXPECT_EQ(Saved("Population"), c.population);
        EXPECT_EQ(Saved("NumSoldier"), "7");
        EXPECT_EQ(ground->Records().size(), 7u);
        EXPECT_TRUE(Playing("ICant"));
        EXPECT_FALSE(scene->FindObjectOfType<DialogueManager>());
    }
}

TEST_F(BarrackSceneTest, AtTheDisplayLimitARecruitCountsButAddsNoFigure) {
    Rich("500");
    BarrackEnvironment* ground = ToParadeGround();
    ASSERT_TRUE(ground);
    ASSERT_EQ(ground->Records().size(), 500u);
    EXPECT_EQ(ground->rankCount, 25);
    // A full last rank reports 20, although 500 % 20 is 0.
    EXPECT_EQ(ground->lastRankFigures, 20);
    // Both hires are paid for and saved, and the ranks stay at 500. The count and the figures part
    // ways from here on.
    for (const char* after : {"501", "502"}) {
        Panel()->hireButton->Press();
        EXPECT_EQ(Saved("NumSoldier"), after);
    }
    EXPECT_EQ(ground->Records().size(), 500u);
    EXPECT_EQ(ground->currentDisplayedUnit, 502);
    Render();
    EXPECT_EQ(CrowdDraws(), std::make_pair(1, 500u));
    // Back to the menu and in again: still five hundred.
    GameSceneManager::Instance()->SceneTransition(SceneState::Barrack);
    Frames(3);
    GameSceneManager::Instance()->SceneTransition(SceneState::BarrackManager);
    Frames(3);
    // The earlier manager belonged to the scene that was left, so the one of the new scene is
    // looked up.
    manager = BarrackManager::Find(*scene);
    ASSERT_TRUE(manager && manager->Environment());
    EXPECT_EQ(manager->Environment()->Records().size(), 500u);
}

TEST_F(BarrackSceneTest, AtSixThousandSoldiersTheHiringPartGoesAndNobodyMoreIsRecruited) {
    // Gold, grain and residents would all allow a hire, so the count of 6000 is the one thing that
    // stops it.
    Rich("6000");
    BarrackEnvironment* ground = ToParadeGround();
    ASSERT_TRUE(ground);
    HireRewardCanvas* panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->hireButtonText->text, "Full");
    EXPECT_FLOAT_EQ(panel->hireCanvasGrp->alpha, 0.0f);
    EXPECT_FALSE(panel->hireButton->IsInteractable());
    const uint64_t commits = store->Writes();
    panel->HireButton_Clicked();  // even called directly it recruits nobody
    EXPECT_EQ(store->Writes(), commits);
    EXPECT_EQ(Saved("NumSoldier"), "6000");
    EXPECT_EQ(Saved("GoldCoin"), "12000");
    EXPECT_EQ(ground->currentDisplayedUnit, 6000);
}

TEST_F(BarrackSceneTest, NoSoldiersDrawNothingAndTheFirstRecruitStandsAtTheStart) {
    Rich("0");
    BarrackEnvironment* ground = ToParadeGround();
    ASSERT_TRUE(ground);
    Render();
    // With no records the crowd draw is left out altogether; an empty instanced draw would make
    // this 1.
    EXPECT_EQ(CrowdDraws().first, 0);
    Panel()->hireButton->Press();
    ASSERT_EQ(ground->Records().size(), 1u);
    const glm::vec3 at(ground->Records()[0].mat[3]);
    const glm::vec3 start = ground->spawnStartPosition->GetTransform().Position();
    EXPECT_NEAR(glm::distance(at, start), 0.0f, 1e-4f);
    Render();
    EXPECT_EQ(CrowdDraws(), std::make_pair(1, 1u));
}

TEST_F(BarrackSceneTest, TheRanksOffAndOnAgainAreDrawnFromTheirRecords) {
    Rich("30");
    BarrackEnvironment* ground = ToParadeGround();
    ASSERT_TRUE(ground);
    ground->GetObject().SetActive(false);
    // An inactive ground contributes no draw, yet its 30 records stay. They are drawn again once
    // it is active, and a recruit hired after that is added to them.
    Render();
    EXPECT_EQ(CrowdDraws().first, 0);
    EXPECT_EQ(ground->DrawnFigures(), 0u);
    ground->GetObject().SetActive(true);
    Render();
    EXPECT_EQ(CrowdDraws(), std::make_pair(1, 30u));
    Panel()->hireButton->Press();
    Render();
    EXPECT_EQ(CrowdDraws(), std::make_pair(1, 31u));
}

TEST_F(BarrackSceneTest, TheRewardIsFivePercentOfGoldAndGrainWithGrainInTheGemSlot) {
    Rich("3");
    ASSERT_TRUE(ToParadeGround());
    HireRewardCanvas* panel = Panel();
    ASSERT_TRUE(panel);
    // Five percent of 12000 gold is 600, yet the offer is 1000, so the plain share does not settle
    // the gold amount alone. For grain it does: 5% of 50000 is 2500.
    EXPECT_EQ(panel->reward_gold_amount, 1000);
    // The gem amount stays 0 while the gem slot's text shows the grain.
    EXPECT_EQ(panel->reward_gem_amount, 0);
    EXPECT_EQ(panel->reward_grain_amount, 2500);
    EXPECT_EQ(panel->reward_gem->text, "2500");
    EXPECT_EQ(panel->reward_gold->text, "1000");
    // A stored balance past 32 bits reads as the purse's cap: the most is offered.
    SetSaved("GoldCoin", "80000000000");
    // The balance was changed behind the panel's back, so the amounts have to be worked out again.
    panel->UpdateRewardAmount();
    // Five percent of 2147483647 is above 107 million, and the offer stops at 10000.
    EXPECT_EQ(panel->reward_gold_amount, 10000);
}

TEST_F(BarrackSceneTest, TheMenuAndTheTopBarLeadInAndBack) {
    Rich("10");
    Boot();
    GameSceneManager* scenes = GameSceneManager::Instance();
    scenes->SceneTransition(SceneState::MainMenu);
    Frames(3);
    scenes->SceneTransition(SceneState::Barrack);
    Frames(3);
    auto* menu = scene->FindObjectOfType<BarrackMenuCanvas>();
    ASSERT_TRUE(menu);
    menu->enterButton->Press();
    Frames(3);
    EXPECT_EQ(scenes->currentSceneState, SceneState::BarrackManager);
    auto* top = scene->FindObjectOfType<BarrackTopCanvas>();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->goldText->text, "12000");
    EXPECT_EQ(top->populationText->text, "3/8");
    BarrackEnvironment* ground = BarrackManager::Find(*scene)->Environment();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->cameraTransformIndex, 0);
    top->cameraButton->Press();
    EXPECT_EQ(ground->cameraTransformIndex, 1);
    const glm::vec3 view = ground->cameraTransformPoints[1]->GetTransform().Position();
    // The camera is at the second point right after the press, with no frame in between.
    EXPECT_NEAR(glm::distance(ground->cameraObject->GetTransform().Position(), view), 0.0f, 1e-4f);
    top->backButton->Press();
    Frames(3);
    EXPECT_EQ(scenes->currentSceneState, SceneState::Barrack);
    // Leaving the parade ground removes its manager. The menu is looked up again below because the
    // first one belonged to the scene closed on entering.
    EXPECT_FALSE(BarrackManager::Find(*scene));
    menu = scene->FindObjectOfType<BarrackMenuCanvas>();
    ASSERT_TRUE(menu);
    menu->returnButton->Press();
    Frames(3);
    EXPECT_EQ(scenes->currentSceneState, SceneState::MainMenu);
}

}  // namespace
}  // namespace game
