// The world map as a player opens it: the lit areas for the stored count, a count or a pixel
// beyond the mask, a broken area list with the way home still open, captures at the last area,
// the top bar's figures and its alternating panels, and the areas the victories earn.
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "game/preparation/WorldmapManager.h"
#include "game/preparation/WorldmapTopCanvas.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

class WorldmapScreenTest : public testing::FrontlineFixture {
protected:
    // A headless renderer, so the mask and the planet's layers get their textures.
    void SetUp() override {
        FrontlineFixture::SetUp();
        std::string error;
        context_ = engine::RenderContext::Create(device_, &error);
        ASSERT_TRUE(context_) << error;
        engine::RenderContext::SetCurrent(context_.get());
    }
    ~WorldmapScreenTest() override {
        if (engine::RenderContext::Current() == context_.get())
            engine::RenderContext::SetCurrent(nullptr);
    }
    // Boots with `areaList` laid over the shipped one (none: the shipped list), stores `saved`
    // and opens the map.
    WorldmapManager* Open(const char* areaList,
                          std::initializer_list<std::pair<const char*, const char*>> saved = {}) {
        if (areaList) Overlay("worldmap/AreaList.txt", areaList);
        Boot();
        for (const auto& [key, value] : saved)
            SetSaved(key, value);
        GameSceneManager::Instance()->SceneTransition(SceneState::MainMenu);
        Frames(3);
        GameSceneManager::Instance()->SceneTransition(SceneState::WorldMap);
        Frames(3);
        return Find<WorldmapManager>();
    }
    static int LinesWith(std::string_view part, uint64_t since) {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::LinesSince(since))
            n += line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    static constexpr const char* kFive = "1,1\n2,1\n3,1\n4,1\n5,1\n";

private:
    engine::HeadlessDevice device_;
    std::unique_ptr<engine::RenderContext> context_;
};

TEST_F(WorldmapScreenTest, LightsTheAreasOfTheStoredCountAndAreaZeroAlways) {
    struct Case {
        const char* stored;
        int32_t lit;
    };
    const Case cases[] = {{"0", 1}, {"1", 1}, {"3", 3}, {"5", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        MakeFolder("worldmap");
        WorldmapManager* map = Open(kFive, {{"CapturedAreaIndex", c.stored}});
        ASSERT_TRUE(map && map->Ready());
        EXPECT_EQ(map->maxNumOfArea, 5);
        EXPECT_EQ(map->litAreaCount, c.lit);
        EXPECT_EQ(map->firstDarkArea, c.lit);
        for (int x = 1; x <= 5; ++x)
            EXPECT_EQ(map->Mask().IsLit({x, 1}), x <= c.lit) << x;
        EXPECT_FALSE(map->Mask().IsLit({0, 0}));
    }
}

TEST_F(WorldmapScreenTest, StartsAtItsRotationAndZoomWithTheMaskBound) {
    WorldmapManager* map = Open(nullptr);
    ASSERT_TRUE(map && map->Ready());
    EXPECT_EQ(map->maxNumOfArea, 92382);
    EXPECT_TRUE(engine::Log::Contains("MaxNumOfArea: 92382"));
    for (engine::MeshRenderer* r : {map->planetMaterial, map->cloudMaterial}) {
        ASSERT_TRUE(r);
        EXPECT_FLOAT_EQ(r->GetMaterial().GetFloat("_RotationX"), 48.0f);
        EXPECT_FLOAT_EQ(r->GetMaterial().GetFloat("_RotationY"), 244.0f);
    }
    EXPECT_TRUE(map->planetMaterial->GetMaterial().GetTexture("_AreaMask"));
    EXPECT_FLOAT_EQ(map->zoomCamera->fieldOfView, 21.0f);
    EXPECT_EQ(map->Mask().Width(), 512);
    EXPECT_EQ(map->litAreaCount, 1);
}

TEST_F(WorldmapScreenTest, TheMouseWheelZoomsAsAPinchDoes) {
    WorldmapManager* map = Open(nullptr);
    ASSERT_TRUE(map && map->Ready());
    startInputFrames = true;
    auto wheel = [&](float steps) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Wheel;
        e.amount = steps;
        engine::Input::Get().Push(e);
        Frames(1);
    };
    // One step away from the user is a frame of a pinch 150 px wider: 1/60 x 150 x 10 x 0.05.
    wheel(1.0f);
    EXPECT_NEAR(map->zoomCamera->fieldOfView, 21.0f - 1.25f, 1e-3f);
    wheel(-2.0f);
    EXPECT_NEAR(map->zoomCamera->fieldOfView, 21.0f + 1.25f, 1e-3f);
    for (int i = 0; i < 20; ++i)
        wheel(-3.0f);
    EXPECT_FLOAT_EQ(map->zoomCamera->fieldOfView, 30.0f);
    // The wheel turns nothing.
    EXPECT_FLOAT_EQ(map->planetRotationX, 48.0f);
}

TEST_F(WorldmapScreenTest, ACountOrAPixelBeyondTheMaskIsClampedAndLoggedOnce) {
    const uint64_t since = engine::Log::NextIndex();
    WorldmapManager* map =
        Open("1,1\n900,3\n-2,4\n3,1\n", {{"CapturedAreaIndex", "40"}, {"SavedPopulation", "0"}});
    ASSERT_TRUE(map && map->Ready());
    // Areas 0 and 3 are in the mask; 1 and 2 lie outside it and stay dark.
    EXPECT_EQ(map->litAreaCount, 2);
    EXPECT_EQ(map->firstDarkArea, 1);
    EXPECT_EQ(LinesWith("lies outside the 512 x 512 area mask", since), 1);
    EXPECT_EQ(LinesWith("stored CapturedAreaIndex 40", since), 1);
    map->AreaCaptured();
    map->AreaCaptured();
    EXPECT_EQ(Saved("CapturedAreaIndex"), "3");
    EXPECT_EQ(LinesWith("lies outside the 512 x 512 area mask", since), 1);
    EXPECT_EQ(LinesWith("stored CapturedAreaIndex", since), 1);
}

TEST_F(WorldmapScreenTest, ABrokenAreaListStopsTheMapButTheWayHomeStaysOpen) {
    struct Case {
        const char* name;
        const char* list;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "worldmap/AreaList.txt line 1: the list holds no area"},
        {"malformed", "1,2\n3,4\nfive,6\n", "worldmap/AreaList.txt line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        MakeFolder("worldmap");
        WorldmapManager* map = Open(c.list, {{"CapturedAreaIndex", "2"}});
        ASSERT_TRUE(map);
        EXPECT_FALSE(map->Ready());
        EXPECT_EQ(map->maxNumOfArea, 0);
        EXPECT_NE(map->areaListError.find(c.error), std::string::npos) << map->areaListError;
        EXPECT_TRUE(engine::Log::Contains(c.error));
        map->AreaCaptured();  // nothing to capture: no division by zero, nothing stored
        EXPECT_EQ(Saved("CapturedAreaIndex"), "2");
        auto* bar = Find<WorldmapTopCanvas>();
        ASSERT_TRUE(bar);
        EXPECT_EQ(TextOf(bar->landCapturedPercent), bar->areaCapturedWord + ": 0%");
        Press(bar->backButton);
        Frames(3);
        EXPECT_EQ(GameSceneManager::Instance()->currentSceneState, SceneState::MainMenu);
        EXPECT_FALSE(Find<WorldmapManager>());
    }
}

TEST_F(WorldmapScreenTest, TheLastAreaKeepsItsIndexAndStillRescuesWithinTheCap) {
    WorldmapManager* map =
        Open(kFive, {{"CapturedAreaIndex", "4"}, {"SavedPopulation", "2147480000"}});
    ASSERT_TRUE(map && map->Ready());
    EXPECT_FALSE(map->Mask().IsLit({5, 1}));
    map->AreaCaptured();
    EXPECT_TRUE(map->Mask().IsLit({5, 1}));
    EXPECT_EQ(map->litAreaCount, 5);
    EXPECT_EQ(Saved("CapturedAreaIndex"), "4");
    // A capture at the end rescues up to 200 000; the balance stops at the 32-bit cap.
    const int64_t after = std::stoll(Saved("SavedPopulation"));
    EXPECT_GT(after, 2147480000);
    EXPECT_LE(after, 2147483647);
    map->AreaCaptured();
    map->AreaCaptured();
    EXPECT_EQ(Saved("SavedPopulation"), "2147483647");
    EXPECT_EQ(Saved("CapturedAreaIndex"), "4");
}

TEST_F(WorldmapScreenTest, TheTopBarShowsTheFiguresAndTurnsItsPanelsEveryFiveSeconds) {
    WorldmapManager* map = Open(nullptr, {{"SavedPopulation", "1234567"},
                                          {"CapturedAreaIndex", "0"},
                                          {"NumSoldier", "5"},
                                          {"NumSoldier_Injured", "2"},
                                          {"GoldCoin", "123456"}});
    ASSERT_TRUE(map);
    auto* bar = Find<WorldmapTopCanvas>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(TextOf(bar->savedPopulation), bar->survivedPopulationWord + ": 1,234,567");
    EXPECT_EQ(TextOf(bar->landCapturedPercent), bar->areaCapturedWord + ": 0.0011%");
    EXPECT_EQ(TextOf(bar->soldierNumberText), "3 / 5");
    EXPECT_EQ(TextOf(bar->goldText), "123456");
    // The land panel is the first the player sees, then they take turns every 5 s.
    EXPECT_TRUE(bar->landCapturedUI->ActiveSelf());
    EXPECT_FALSE(bar->savedPopulationUI->ActiveSelf());
    Seconds(5.1f);
    EXPECT_FALSE(bar->landCapturedUI->ActiveSelf());
    EXPECT_TRUE(bar->savedPopulationUI->ActiveSelf());
    Seconds(5.0f);
    EXPECT_TRUE(bar->landCapturedUI->ActiveSelf());
    // A capture shows on the bar at once.
    map->AreaCaptured();
    Frames(1);
    EXPECT_NE(TextOf(bar->savedPopulation), bar->survivedPopulationWord + ": 1,234,567");
    EXPECT_EQ(TextOf(bar->landCapturedPercent), bar->areaCapturedWord + ": 0.0022%");
}

TEST_F(WorldmapScreenTest, VictoriesSinceTheLastVisitLightUpWhileThePlayerWatches) {
    // Two won waves (next level 3) earn 24 + 30 areas.
    WorldmapManager* map =
        Open(nullptr, {{"NextLevel", "3"}, {"CapturedAreaIndex", "0"}, {"SavedPopulation", "0"}});
    ASSERT_TRUE(map && map->Ready());
    EXPECT_EQ(map->capturesOwed, 54);
    EXPECT_EQ(map->litAreaCount, 1);
    Seconds(4.0f);
    EXPECT_EQ(map->capturesOwed, 0);
    EXPECT_EQ(Saved("CapturedAreaIndex"), "54");
    EXPECT_EQ(Saved("VictoryCaptures"), "54");
    EXPECT_EQ(map->litAreaCount, 54);  // the first capture paints area 0 again
    EXPECT_GT(std::stoll(Saved("SavedPopulation")), 0);
    // The next visit owes nothing more.
    GameSceneManager::Instance()->SceneTransition(SceneState::MainMenu);
    Frames(3);
    GameSceneManager::Instance()->SceneTransition(SceneState::WorldMap);
    Frames(3);
    map = Find<WorldmapManager>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->capturesOwed, 0);
    EXPECT_EQ(map->litAreaCount, 54);
}

TEST_F(WorldmapScreenTest, VictoriesPastTheWholeListStillRescueAtTheLastArea) {
    // Two won waves earn 54 captures; 52 are made and the list of five is held but its last.
    WorldmapManager* map = Open(kFive, {{"NextLevel", "3"},
                                        {"CapturedAreaIndex", "4"},
                                        {"VictoryCaptures", "52"},
                                        {"SavedPopulation", "100"}});
    ASSERT_TRUE(map && map->Ready());
    EXPECT_EQ(map->capturesOwed, 2);
    Seconds(2.0f);
    EXPECT_EQ(map->capturesOwed, 0);
    EXPECT_EQ(Saved("CapturedAreaIndex"), "4");
    EXPECT_EQ(Saved("VictoryCaptures"), "54");
    EXPECT_TRUE(map->Mask().IsLit({5, 1}));
    // Each capture rescues 1 to 200 000 survivors.
    const int64_t saved = std::stoll(Saved("SavedPopulation"));
    EXPECT_GE(saved, 100 + 2);
    EXPECT_LE(saved, 100 + 2 * 200000);
}

TEST_F(WorldmapScreenTest, AnUnreadableVictoryCountOwesNothing) {
    WorldmapManager* map =
        Open(kFive, {{"NextLevel", "3"}, {"CapturedAreaIndex", "1"}, {"VictoryCaptures", "lots"}});
    ASSERT_TRUE(map && map->Ready());
    EXPECT_EQ(map->capturesOwed, 0);
    EXPECT_TRUE(engine::Log::Contains("stored VictoryCaptures \"lots\""));
    Seconds(2.0f);
    EXPECT_EQ(Saved("CapturedAreaIndex"), "1");
}

}  // namespace
}  // namespace game
