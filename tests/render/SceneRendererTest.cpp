// Scene components on the headless device: cameras, renderers, culling masks, property blocks,
// queued instanced draws, lights and fog settings reach the device as a window would get them.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"

namespace engine {
namespace {

// Renders small scenes through the real scene renderer into a headless device, then reads back
// what the device received: counters, draw list, light and fog. The fixture makes a render context
// current before it creates the shared mesh, the material and a main camera, since the scene code
// finds the context through that global. Tests add figures or queue draws, render a frame and
// compare the counts. Global state is touched too, so the current context is reset after each test
// and changed fog settings are put back by the test that sets them.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = RenderContext::Create(device, &error);
        ASSERT_TRUE(context) << error;
        RenderContext::SetCurrent(context.get());
        // The same size is passed to the renderer in Render. The projection test never renders,
        // and expects the screen centre at half of this, (270, 480).
        Input::Get().screenSize = {540, 960};
        cube = std::make_shared<Mesh>(MakeCube());
        red = std::make_shared<Material>(context->Programs().lit, "Red");
        GameObject* cam = scene.CreateObject("Camera");
        cam->tag = "MainCamera";
        // An unrotated camera looks along +z, so figures near the origin are 10 units in front of
        // it.
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override {
        // The scene is cleared while the context is still current, so that components go away
        // under the context they were created in.
        scene.Clear();
        RenderContext::SetCurrent(nullptr);
    }
    // Figures share one mesh and one material by default, which is what lets them be drawn
    // together. Tests that want separate calls change the returned renderer.
    MeshRenderer* Renderer(glm::vec3 at, int layer = 0) {
        GameObject* o = scene.CreateObject("Figure");
        o->layer = layer;
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = cube;
        r->sharedMaterial = red;
        return r;
    }
    // Returns a reference to the device's statistics, so a test should read its numbers before
    // rendering again.
    const FrameStats& Render() {
        SceneRenderer::RenderFrame(*context, scene, {540, 960});
        return device.Stats();
    }

    // Declaration order matters: members are destroyed in reverse, so the material, mesh and scene
    // go before the context, and the context before the device it was created on.
    HeadlessDevice device;
    std::unique_ptr<RenderContext> context;
    Scene scene;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> cube;
    std::shared_ptr<Material> red;
};

TEST_F(SceneRendererTest, RenderersOfOneMaterialShareACall) {
    for (int i = 0; i < 10; ++i)
        Renderer({static_cast<float>(i), 0, 0});
    const FrameStats& s = Render();
    EXPECT_EQ(s.drawCalls, 1u);
    EXPECT_EQ(s.instances, 10u);
    // A cube has 12 triangles, so 10 instances count as 120 although there is one call.
    EXPECT_EQ(s.triangles, 120u);
}

TEST_F(SceneRendererTest, PropertyBlockAndOwnMaterialSplitCalls) {
    for (int i = 0; i < 4; ++i)
        Renderer({static_cast<float>(i), 0, 0});
    MeshRenderer* hue = Renderer({0, 2, 0});
    // A property block leaves the shared material in place but gives this figure its own values,
    // so it cannot join the plain figures' call.
    hue->GetPropertyBlock().SetFloat("_HueShift", 20.0f);
    MeshRenderer* own = Renderer({0, 3, 0});
    // GetMaterial replaces the renderer's shared material with one of its own, so the colour set
    // here does not reach the other figures.
    own->GetMaterial().SetColor("_Color", {0, 1, 0, 1});
    EXPECT_NE(own->sharedMaterial.get(), red.get());
    // The fallback of -1 is returned only if the red material holds no "_Color", which shows the
    // write went elsewhere.
    EXPECT_EQ(red->GetVector("_Color", glm::vec4(-1)), glm::vec4(-1))
        << "the shared material is untouched";
    const FrameStats& s = Render();
    // One call for the four plain figures, one for the property block and one for the own
    // material: 3 calls, 6 instances.
    EXPECT_EQ(s.drawCalls, 3u);
    EXPECT_EQ(s.instances, 6u);
}

TEST_F(SceneRendererTest, CullingMaskAndActivityDecideWhatIsDrawn) {
    Renderer({0, 0, 0}, 0);
    Renderer({1, 0, 0}, 3);
    MeshRenderer* hidden = Renderer({2, 0, 0}, 0);
    hidden->GetObject().SetActive(false);
    // Clears bit 3 alone, so the layer 3 figure drops out. The inactive figure is on a visible
    // layer but is not drawn either, which leaves 1.
    camera->cullingMask = ~(1 << 3);
    EXPECT_EQ(Render().instances, 1u);
    // -1 has every bit set, so no layer is masked out and only inactivity still hides a figure.
    camera->cullingMask = -1;
    EXPECT_EQ(Render().instances, 2u);
    hidden->GetObject().SetActive(true);
    EXPECT_EQ(Render().instances, 3u);
}

TEST_F(SceneRendererTest, EveryCameraDrawsInDepthOrder) {
    Renderer({0, 0, 0});
    GameObject* second = scene.CreateObject("Overlay3D");
    Camera* top = second->AddComponent<Camera>();
    top->depth = 5;
    top->clearFlags = CameraClearFlags::Depth;
    // The masks do not overlap: this camera sees layer 4 and the main one, with mask 1, sees layer
    // 0. Two views with one figure each therefore make two calls.
    top->cullingMask = 1 << 4;
    Renderer({0, 1, 0}, 4);
    camera->cullingMask = 1;
    const FrameStats& s = Render();
    EXPECT_EQ(s.views, 2u);
    EXPECT_EQ(s.drawCalls, 2u);
}

TEST_F(SceneRendererTest, CamerasWithATargetDrawFirstThenByDepthInTheirOrderWhereEqual) {
    // Each camera sees one figure of its own layer, in a material of its own, so the draw list
    // tells which camera drew when. Made in the order: a (depth 2), b (target, depth 9), c (the
    // main camera, depth 0), d (depth 2, after a), e (target, depth 1).
    camera->cullingMask = 1 << 3;
    // Returns the id of the figure's material, which is how a draw record is traced back to its
    // camera. The layer must be unique per call, or a camera would also draw another's figure.
    auto make = [&](const char* name, float depth, bool target, int layer) {
        GameObject* o = scene.CreateObject(name);
        Camera* c = o->AddComponent<Camera>();
        c->depth = depth;
        c->cullingMask = 1 << layer;
        if (target) {
            c->targetTexture = device.CreateRenderTarget(64, 64, TextureFormat::RGBA8, true);
            c->targetSize = {64, 64};
        }
        MeshRenderer* r = Renderer({0, 0, 0}, layer);
        r->sharedMaterial = std::make_shared<Material>(context->Programs().lit, name);
        return r->sharedMaterial->Id();
    };
    const uint32_t a = make("a", 2, false, 1);
    const uint32_t b = make("b", 9, true, 2);
    MeshRenderer* main = Renderer({0, 0, 0}, 3);
    main->sharedMaterial = std::make_shared<Material>(context->Programs().lit, "c");
    const uint32_t d = make("d", 2, false, 4);
    const uint32_t e = make("e", 1, true, 5);
    for (int frame = 0; frame < 2; ++frame) {  // the order list is kept between frames
        Render();
        std::vector<uint32_t> order;
        for (const DrawRecord& r : device.LastDrawList())
            order.push_back(r.materialId);
        // Stops the test before the indexing below if a camera drew nothing or drew a figure meant
        // for another.
        ASSERT_EQ(order.size(), 5u);
        // Cameras with a target come first, sorted by depth among themselves: e (1), then b (9),
        // though 9 is the highest depth of all. The screen cameras follow: c (0), then a and d,
        // which tie at 2 and keep the order they were made in.
        EXPECT_EQ(order[0], e);
        EXPECT_EQ(order[1], b);
        EXPECT_EQ(order[2], main->sharedMaterial->Id());
        EXPECT_EQ(order[3], a);
        EXPECT_EQ(order[4], d);
    }
}

TEST_F(SceneRendererTest, QueuedCrowdDrawsAreDrawnOnceThenDropped) {
    Material crowd(context->Programs().crowd, "Crowd");
    IndirectArgs args;
    args.indexCount = 36;
    // The instance count travels in the argument buffer, not in the draw call, so the 400 in the
    // statistics has to be read from there.
    args.instanceCount = 400;
    BufferHandle a = device.CreateBuffer(BufferKind::IndirectArgs, sizeof(args), &args);
    // Each instance takes 68 bytes: a 4 x 4 float matrix of 64 and one extra float of 4, matching
    // the MatrixAndFloat layout.
    BufferHandle inst = device.CreateBuffer(BufferKind::Vertex, 68 * 400, nullptr);
    Graphics::DrawMeshInstancedIndirect(*cube, 0, crowd, inst, InstanceLayout::MatrixAndFloat(), a);
    const FrameStats& s = Render();
    EXPECT_EQ(s.indirectDraws, 1u);
    EXPECT_EQ(s.instances, 400u);
    EXPECT_EQ(Render().drawCalls, 0u) << "queued draws last one frame";
}

TEST_F(SceneRendererTest, RedrawingAFrameDrawsItsQueuedDrawsAgainUntilTheSceneMovesOn) {
    // A screenshot draws the presented frame again after its queue was rendered and emptied.
    Material crowd(context->Programs().crowd, "Crowd");
    // The Matrix layout has no extra float, so 30 instances take 64 bytes each.
    BufferHandle inst = device.CreateBuffer(BufferKind::Vertex, 64 * 30, nullptr);
    Renderer({0, 0, 0});
    Graphics::DrawMeshInstanced(*cube, 0, crowd, inst, InstanceLayout::Matrix(), 30);
    // 30 queued instances plus the one scene renderer. This render also empties the queue, which
    // sets up the redraws below.
    EXPECT_EQ(Render().instances, 31u);
    struct Case {
        bool sceneFrame;  // a scene frame runs before the redraw
        uint64_t instances;
        const char* what;
    };
    const Case cases[] = {
        {false, 31u, "the same frame: the crowd again"},
        {false, 31u, "and again"},
        {true, 1u, "a frame later: only the renderer"},
    };
    for (const Case& c : cases) {
        // Advancing the scene ends the life of the remembered draws, so the redraw after it finds
        // just the renderer's single instance.
        if (c.sceneFrame) scene.Frame(1.0f / 60.0f);
        SceneRenderer::RedrawFrame(*context, scene, {540, 960});
        EXPECT_EQ(device.Stats().instances, c.instances) << c.what;
    }
    EXPECT_EQ(Render().instances, 1u) << "a plain render after the redraws queues nothing anew";
}

TEST_F(SceneRendererTest, LightAndFogReachTheDevice) {
    GameObject* sun = scene.CreateObject("Sun");
    // The tiny z keeps the direction just off the vertical axis, and the tolerance of 1e-3 below
    // absorbs the tilt.
    sun->GetTransform().LookAt({0, -1, 0.0001f});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.7f;
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogMode = FogMode::Exponential;
    RenderSettings::Get().fogDensity = 0.05f;
    Render();
    // These settings are global, so they are put back to defaults before the checks. The device
    // keeps what it was given during the frame, so the expectations still see the fog.
    RenderSettings::Get() = RenderSettings{};
    EXPECT_NEAR(device.Light().direction.y, -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(device.Light().intensity, 0.7f);
    EXPECT_EQ(device.GetFog().mode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(device.GetFog().density, 0.05f);
}

TEST_F(SceneRendererTest, CameraProjectsAlongTheObjectsForward) {
    EXPECT_EQ(Camera::Main(), camera);
    camera->fieldOfView = 60.0f;
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    // The z of a screen point is its distance in front of the camera in world units: from -10 to 0
    // is 10.
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 270.0f) << "+x is to the right";
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, 480.0f) << "+y is up";
    // Half a turn about y makes the camera look along -z. The point at -20 is now 10 in front, and
    // the origin lies behind, which gives a negative z.
    camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, -20}).z, 10.0f, 1e-3f)
        << "turned round: now in front";
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, 0}).z, 0.0f) << "turned away: behind";
}

TEST_F(SceneRendererTest, SkinnedRendererBakesItsPoseOnTheCpu) {
    GameObject* o = scene.CreateObject("Zombie");
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    RenderMesh m = MakeCube();
    m.joints.assign(m.positions.size(), glm::u16vec4(0, 1, 0, 0));
    // Joints 0 and 1 each get half the weight, and the unused slots get zero so their joint index
    // does not count.
    m.weights.assign(m.positions.size(), glm::vec4(0.5f, 0.5f, 0, 0));
    r->mesh = std::make_shared<Mesh>(m);
    // The blend is half of (2, 0, 0) plus half of (0, 4, 0), so each vertex should move by (1, 2,
    // 0).
    r->jointMatrices = {glm::translate(glm::mat4(1.0f), {2, 0, 0}),
                        glm::translate(glm::mat4(1.0f), {0, 4, 0})};
    RenderMesh baked;
    r->BakeMesh(baked);
    ASSERT_EQ(baked.positions.size(), m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(baked.positions[i].x, m.positions[i].x + 1.0f, 1e-5f);
        EXPECT_NEAR(baked.positions[i].y, m.positions[i].y + 2.0f, 1e-5f);
    }
    // The skinned renderer must also be picked up by an ordinary frame, as one call.
    const FrameStats& s = Render();
    EXPECT_EQ(s.drawCalls, 1u);
}

TEST_F(SceneRendererTest, InvalidMeshIsLoggedAndSkipped) {
    MeshRenderer* r = Renderer({0, 0, 0});
    RenderMesh broken = MakeCube();
    // Index 1000 lies past the cube's vertices. The frame must carry on without the mesh, so the
    // expected result is zero draw calls.
    broken.indices[0] = 1000;
    r->mesh = std::make_shared<Mesh>(broken);
    EXPECT_EQ(Render().drawCalls, 0u);
}

}  // namespace
}  // namespace engine
