// The wall scene's camera: viewpoints in two lists, "Static" viewpoints without sway, the sway
// starting from its middle, the one-finger offset inside its box, and every shipped viewpoint
// framing the horde and the wall on a phone's portrait screen.
#include <algorithm>
#include <limits>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/battle/DefensiveWallEnvironment.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraPosOffset.h"
#include "tests/battle/BattleFixture.h"

namespace game {
namespace {

class CameraTest : public testing::BattleFixture {
protected:
    DefensiveWallEnvironment* Environment() {
        return battle->Environment()->GetComponent<DefensiveWallEnvironment>();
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

// The part of a portrait screen (0..1 from the bottom left) that the battle's bars leave free:
// the skill bar covers the lowest fifth, the top bar and the wave's title the top eighth.
constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr float kFreeBottom = 0.25f;
constexpr float kFreeTop = 0.86f;

bool InFreeBand(const glm::vec3& v) {
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= kFreeBottom && v.y <= kFreeTop;
}

// The world bounds of every mesh under an object (the wall).
engine::MeshBounds WorldBounds(engine::GameObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    engine::MeshBounds b{glm::vec3(std::numeric_limits<float>::max()),
                         glm::vec3(std::numeric_limits<float>::lowest())};
    for (engine::MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        const glm::mat4& m = r->GetTransform().LocalToWorld();
        for (const glm::vec3& p : r->mesh->Data().positions) {
            glm::vec3 w(m * glm::vec4(p, 1.0f));
            b.min = glm::min(b.min, w);
            b.max = glm::max(b.max, w);
        }
    }
    return b;
}

struct ViewpointCase {
    const char* list;  // which button's list
    bool second;
};

TEST_F(CameraTest, EveryShippedViewpointFramesTheHordeAndTheWallAtEverySwayAngle) {
    ASSERT_TRUE(ToBattle());
    Frames(1);
    DefensiveWallEnvironment* env = Environment();
    ASSERT_TRUE(env);
    ASSERT_TRUE(battle->creatureSpawnCenterPoint);
    ASSERT_TRUE(battle->Barrier());
    auto* sway = env->cameraObject->GetComponentInChildren<CameraController>(true);
    auto* camera = env->cameraObject->GetComponentInChildren<engine::Camera>(true);
    ASSERT_TRUE(sway && camera);
    const glm::vec3 horde = battle->creatureSpawnCenterPoint->GetTransform().Position();
    const engine::MeshBounds wall = WorldBounds(*battle->Barrier());
    ASSERT_LT(wall.min.x, wall.max.x) << "the wall has no mesh";
    const float wallZ = wall.Center().z;
    // The horde's first and last rows as well as its centre.
    std::vector<engine::GameObject*>& spawns = battle->creatureSpawnPoints;
    ASSERT_FALSE(spawns.empty());
    float nearZ = horde.z, farZ = horde.z;
    for (engine::GameObject* s : spawns) {
        nearZ = std::min(nearZ, s->GetTransform().Position().z);
        farZ = std::max(farZ, s->GetTransform().Position().z);
    }
    const std::vector<glm::vec3> hordePoints = {
        {horde.x, 0.0f, nearZ}, horde, {horde.x, 0.0f, farZ}};

    const ViewpointCase cases[] = {{"first", false}, {"second", true}};
    for (const ViewpointCase& c : cases) {
        const std::vector<engine::GameObject*>& points =
            c.second ? env->cameraTransformPoints_2 : env->cameraTransformPoints;
        ASSERT_FALSE(points.empty()) << c.list;
        for (size_t i = 0; i < points.size(); ++i) {
            c.second ? env->SetNextCameraTransform_2() : env->SetNextCameraTransform();
            const int32_t index =
                c.second ? env->cameraTransformIndex_2 : env->cameraTransformIndex;
            const std::string name = points[static_cast<size_t>(index)]->name;
            // A held ("Static") view keeps whatever angle the sway had, so every angle counts.
            for (float angle : {-sway->angle_y, 0.0f, sway->angle_y}) {
                sway->GetTransform().SetLocalEulerAngles({0.0f, angle, 0.0f});
                engine::RenderCamera rc = camera->ToRenderCamera();
                SCOPED_TRACE(std::string(c.list) + " list, " + name + ", sway " +
                             std::to_string(angle));
                for (const glm::vec3& p : hordePoints) {
                    glm::vec3 v = rc.WorldToViewport(p, kScreen);
                    EXPECT_TRUE(InFreeBand(v))
                        << "the horde at z " << p.z << " shows at (" << v.x << ", " << v.y << ")";
                }
                // The stretch of the wall whose top and foot both show between the bars.
                float visible = 0.0f;
                float topY = 0.0f;
                for (float x = wall.min.x; x <= wall.max.x; x += 0.5f) {
                    glm::vec3 top = rc.WorldToViewport({x, wall.max.y, wallZ}, kScreen);
                    glm::vec3 foot = rc.WorldToViewport({x, 0.0f, wallZ}, kScreen);
                    if (InFreeBand(top) && InFreeBand(foot)) {
                        visible += 0.5f;
                        topY = top.y;
                    }
                }
                EXPECT_GE(visible, 3.0f) << "only " << visible << " units of the wall show";
                // The horde stands beyond the wall: higher on the screen than its top.
                EXPECT_GT(rc.WorldToViewport(horde, kScreen).y, topY + 0.1f);
            }
        }
    }
}

}  // namespace
}  // namespace game
