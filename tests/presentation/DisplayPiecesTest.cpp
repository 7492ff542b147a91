// The small display pieces: the frame-rate text and its smoothing, the flickers' ping-pong on a
// canvas group and a text, and the free-flight camera's turn, flight, pan and keys.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/presentation/FPSDisplay.h"
#include "game/presentation/GameCameraController.h"
#include "game/presentation/UIFlicker.h"
#include "tests/presentation/PresentationFixture.h"

namespace game {
namespace {

class DisplayPiecesTest : public testing::PresentationFixture {};

TEST(FPSDisplayLabel, RoundsOneOverTheAverageHalvesToEven) {
    struct Case {
        float average;
        const char* text;
    };
    const Case cases[] = {
        {1.0f / 60.0f, "FPS: 60"}, {1.0f / 59.6f, "FPS: 60"}, {1.0f / 60.4f, "FPS: 60"},
        {0.1f, "FPS: 10"},         {2.0f, "FPS: 0"},  // half a frame a second: the half goes to the
                                                      // even 0, not up to 1
        {0.0f, "FPS: 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FPSDisplay::Label(c.average), c.text) << c.average;
}

TEST_F(DisplayPiecesTest, TheFrameRateIsSmoothedAndF12ShowsAndHidesIt) {
    engine::GameObject* holder = scene.CreateObject("FPS");
    engine::GameObject* label = scene.CreateObject("Text", holder);
    auto* text = label->AddComponent<engine::Text>();
    auto* fps = holder->AddComponent<FPSDisplay>();
    fps->fpsText = text;
    Frames(2);
    EXPECT_FALSE(label->ActiveSelf());
    // Frames of 1/60 s keep the average there.
    EXPECT_NEAR(fps->averageFrameTime, 1.0f / 60.0f, 1e-6f);
    engine::InputEvent key;
    key.kind = engine::InputEvent::Kind::Key;
    key.text = "F12";
    engine::Input::Get().Push(key);
    engine::Input::Get().BeginFrame();
    Frames(1);
    engine::Input::Get().BeginFrame();
    EXPECT_TRUE(fps->display);
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_EQ(text->text, "FPS: 60");
    engine::Input::Get().Push(key);
    engine::Input::Get().BeginFrame();
    Frames(1);
    engine::Input::Get().BeginFrame();
    EXPECT_FALSE(label->ActiveSelf());
}

TEST(UIFlickerAlpha, PingPongsBetweenClearAndOpaque) {
    struct Case {
        double time;
        float speed, alpha;
    };
    const Case cases[] = {{0, 1, 0}, {0.5, 1, 0.5f},  {1, 1, 1},       {1.5, 1, 0.5f},
                          {2, 1, 0}, {0.25, 2, 0.5f}, {0.75, 2, 0.5f}, {3.2, 0.5f, 0.4f}};
    for (const Case& c : cases)
        EXPECT_NEAR(FlickerAlpha(c.time, c.speed), c.alpha, 1e-5f) << c.time << " x " << c.speed;
}

TEST_F(DisplayPiecesTest, FlickersFadeTheirCanvasGroupAndTheirText) {
    engine::GameObject* panel = scene.CreateObject("Panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    panel->AddComponent<UICanvas_Flicker>()->speed = 1.0f;
    engine::GameObject* line = scene.CreateObject("Line");
    auto* text = line->AddComponent<engine::Text>();
    line->AddComponent<UITextEffect_Flicker>()->speed = 2.0f;
    Frames(30);  // half a second of game time
    const double t = scene.GetTime().time;
    EXPECT_NEAR(group->alpha, FlickerAlpha(t, 1.0f), 1e-5f);
    EXPECT_NEAR(text->color.a, FlickerAlpha(t, 2.0f), 1e-5f);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.7f);
}

TEST_F(DisplayPiecesTest, TheFreeCameraTurnsFliesPansAndMovesOnlyWhenAsked) {
    engine::GameObject* rig = scene.CreateObject("Rig");
    auto* free = rig->AddComponent<GameCameraController>();
    Frames(1);
    ASSERT_EQ(free->target, &camera->GetObject());
    engine::Transform& t = camera->GetObject().GetTransform();
    t.SetPosition({0, 0, 0});
    t.SetRotation(glm::quat(1, 0, 0, 0));
    free->angles = glm::vec3(0.0f);
    const float dt = 0.5f;
    using Frame = GameCameraController::Frame;

    // Mouse movement alone does nothing; the right button turns by rotateSpeed per unit.
    free->Step(Frame{.mouse = {0.25f, 0.0f}}, dt);
    EXPECT_NEAR(glm::length(t.Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    free->Step(Frame{.mouse = {0.75f, 0.0f}, .rightButton = true}, dt);  // 90 degrees right
    EXPECT_NEAR(glm::length(t.Forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(t.Position(), glm::vec3(0.0f));

    // The wheel flies along the view, half a unit per step.
    free->Step(Frame{.wheel = 4.0f}, dt);
    EXPECT_NEAR(glm::length(t.Position() - glm::vec3(2, 0, 0)), 0.0f, 1e-4f);
    // Keys: forward at moveSpeed per second; pan and move are spent each frame.
    free->Step(Frame{.moveKeys = true, .axes = {0.0f, 1.0f}}, dt);
    EXPECT_NEAR(glm::length(t.Position() - glm::vec3(4.5f, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(free->pan, glm::vec3(0.0f));
    EXPECT_EQ(free->move, glm::vec3(0.0f));
    // The middle button drags the view against the mouse.
    free->Step(Frame{.mouse = {0.0f, 0.4f}, .middleButton = true}, dt);
    EXPECT_NEAR(glm::length(t.Position() - glm::vec3(4.5f, -1.0f, 0)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game
