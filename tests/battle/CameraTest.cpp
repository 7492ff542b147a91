// The wall scene's camera: viewpoints in two lists, "Static" viewpoints without sway, the sway
// starting from its middle, and the one-finger offset inside its box.
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Light.h"
#include "game/battle/DefensiveWallEnvironment.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraPosOffset.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class CameraTest : public testing::BattleFixture {
protected:
    DefensiveWallEnvironment* Environment() {
        return battle->environment_current->GetComponent<DefensiveWallEnvironment>();
    }
};

TEST_F(CameraTest, ViewpointsStepThroughTwoListsAndStaticOnesHoldTheSway) {
    uint64_t since = engine::Log::NextIndex();
    ASSERT_TRUE(ToBattle());
    Frames(1);
    DefensiveWallEnvironment* env = Environment();
    ASSERT_TRUE(env);
    EXPECT_TRUE(engine::Log::Contains("cameraTransformIndex: 0", since));
    EXPECT_EQ(env->cameraTransformIndex, 0);
    EXPECT_TRUE(engine::RenderSettings::Get().fog);
    EXPECT_EQ(engine::RenderSettings::Get().fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Get().fogEndDistance, env->fogEndDistance);
    auto* sway = env->cameraObject->GetComponentInChildren<CameraController>();
    ASSERT_TRUE(sway);
    const size_t n = env->cameraTransformPoints.size();
    ASSERT_GE(n, 2u);
    for (size_t step = 1; step <= n; ++step) {
        env->cameraPosOffset->GetTransform().SetLocalPosition({2, 0, 1});
        env->SetNextCameraTransform();
        size_t index = step % n;
        engine::GameObject* view = env->cameraTransformPoints[index];
        EXPECT_EQ(env->cameraTransformIndex, static_cast<int>(index));
        EXPECT_EQ(env->cameraObject->GetTransform().Position(), view->GetTransform().Position());
        EXPECT_EQ(sway->activated, view->name.find("Static") == std::string::npos) << view->name;
        EXPECT_EQ(env->cameraPosOffset->GetTransform().LocalPosition(), glm::vec3(0.0f));
    }
    // Past the end the log shows the count before wrapping; the second list keeps its own.
    EXPECT_TRUE(engine::Log::Contains("cameraTransformIndex: " + std::to_string(n), since));
    env->SetNextCameraTransform_2();
    EXPECT_EQ(env->cameraTransformIndex_2, 0);
    EXPECT_EQ(env->cameraTransformIndex, 0);
}

TEST_F(CameraTest, TheSwayRestartsFromTheMiddleOfItsCurve) {
    ASSERT_TRUE(ToBattle());
    Frames(1);
    auto* sway = Environment()->cameraObject->GetComponentInChildren<CameraController>();
    sway->Activate(true);
    EXPECT_FLOAT_EQ(sway->timeCounter * sway->speed, 0.5f);
    Frames(1);
    glm::vec3 euler = glm::degrees(glm::eulerAngles(sway->GetTransform().LocalRotation()));
    EXPECT_NEAR(euler.y, sway->rotCurve_y.Evaluate(0.5f) * sway->angle_y, 1e-3f);
    sway->Activate(false);
    glm::quat held = sway->GetTransform().LocalRotation();
    Seconds(1.0f);
    EXPECT_EQ(sway->GetTransform().LocalRotation(), held);
}

TEST_F(CameraTest, TheOffsetFollowsADragInsideItsBoxAndNotWhilePaused) {
    ASSERT_TRUE(ToBattle());
    Frames(1);
    CameraPosOffset* offset = Environment()->cameraPosOffset;
    auto drag = [&](glm::vec2 from, glm::vec2 to, int frames) {
        engine::Input::Get().Push({engine::InputEvent::Kind::PointerDown, 0, from, {}});
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            engine::Input::Get().Push({engine::InputEvent::Kind::PointerMove, 0, to, {}});
            Frames(1);
        }
        engine::Input::Get().Push({engine::InputEvent::Kind::PointerUp, 0, to, {}});
        Frames(1);
    };
    drag({200, 400}, {220, 410}, 30);  // under 30 pixels
    EXPECT_EQ(offset->GetTransform().LocalPosition(), glm::vec3(0.0f));
    drag({200, 400}, {400, 400}, 20);  // to the right: the view moves left
    glm::vec3 p = offset->GetTransform().LocalPosition();
    EXPECT_LT(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    drag({200, 400}, {900, 1500}, 600);  // held far for long: it stops at the box
    p = offset->GetTransform().LocalPosition();
    EXPECT_GE(p.x, offset->xMin - 1e-4f);
    EXPECT_GE(p.z, offset->zMin - 1e-4f);
    EXPECT_NEAR(p.x, offset->xMin, 0.05f);
    scene->GetTime().timeScale = 0.0f;
    drag({200, 400}, {100, 100}, 20);
    EXPECT_EQ(offset->GetTransform().LocalPosition(), p);
}

}  // namespace
}  // namespace game
