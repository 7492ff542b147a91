// The crowd paths on OpenGL ES under a virtual display with Mesa's software renderer: the shader
// assets compile, the compute bake writes exactly what the CPU reference computes, and a baked
// figure drawn by the crowd program stands in the pose of its phase; the world map's planet layers
// compile and its held land glows.
#include <cstdlib>

#include <gtest/gtest.h>

#include "TestModels.h"
#include "engine/animation/GltfImport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/VertexAnimation.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/PlanetLayer.h"
#include "game/presentation/PresentationCaches.h"
#include "game/presentation/TextureReadback.h"

namespace game::testing {
namespace {

// Draws and bakes on a real OpenGL ES device and judges the results by reading textures and pixels
// back. One window, device and render context are made for the whole suite and shared through
// `gpu`; without a display that pointer stays null and the tests skip. Most drawing goes through
// DrawOneFigure, which renders one instance into its own target, after which a test probes pixels
// at projected world points. Tests share the presentation caches too, so these are cleared after
// each test and once more before the device goes. The members below are destroyed in reverse
// order: context, then device, then window, so each goes before what it was built on.
struct Gpu {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlesDevice> device;
    std::unique_ptr<engine::RenderContext> context;
};
// Null means no display was found. Non-null alone does not mean the set-up finished, so SetUp
// checks the context as well.
Gpu* gpu = nullptr;

class CrowdWindowTest : public ::testing::Test {
protected:
    // An ASSERT here only leaves this function. If a step fails, `gpu` stays set with a null
    // context, and SetUp then fails each test instead of skipping it.
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        gpu = new Gpu;
        std::string error;
        engine::WindowDesc desc;
        desc.title = "Bulwark crowd test";
        desc.vsync = false;
        gpu->window = engine::SdlWindow::Create(desc, &error);
        ASSERT_TRUE(gpu->window) << error;
        gpu->device = engine::GlesDevice::Create(&engine::SdlWindow::GetProcAddress, &error);
        ASSERT_TRUE(gpu->device) << error;
        gpu->context = engine::RenderContext::Create(*gpu->device, &error);
        ASSERT_TRUE(gpu->context) << error;
        // The current context is a global pointer into `gpu`, so TearDownTestSuite has to reset it
        // before deleting the object behind it.
        engine::RenderContext::SetCurrent(gpu->context.get());
    }
    // Runs after a skipped suite as well, where `gpu` is null and the delete does nothing. The
    // caches go first because the programs and baked textures they hold belong to the device about
    // to be destroyed.
    static void TearDownTestSuite() {
        ClearPresentationCaches();
        engine::RenderContext::SetCurrent(nullptr);
        delete gpu;
        gpu = nullptr;
    }
    void SetUp() override {
        // No display is a skip, while a display on which the set-up broke is a failure, caught by
        // the next line.
        if (!gpu) GTEST_SKIP() << "no display: run through tests/render/xvfb-run.sh";
        ASSERT_TRUE(gpu->context);
    }
    void TearDown() override {
        ClearPresentationCaches();
        // The library is a single shared object, so the flag set by the compute bake test would
        // otherwise carry over into the tests after it.
        BakedAnimationLibrary::Get().SetKeepCpuCopies(false);
    }
    // One figure of `mesh` drawn with `material` at `time`, its own offset into the clip
    // `offset`, into a fresh target of `size` seen by `camera`.
    static bool DrawOneFigure(engine::MeshHandle mesh, engine::Material& material, float offset,
                              float time, const engine::RenderCamera& camera, glm::ivec2 size,
                              engine::Bitmap& image, std::string* error) {
        engine::GlesDevice& device = *gpu->device;
        // The bytes of one instance as the MatrixAndFloat layout reads them: a 64-byte matrix
        // followed by a 4-byte offset, 68 bytes in all. Changing the order or adding a field here
        // needs a matching layout.
        struct Record {
            glm::mat4 mat;
            float offset;
        } record{glm::mat4(1.0f), offset};
        engine::BufferHandle instances =
            device.CreateBuffer(engine::BufferKind::Vertex, sizeof record, &record);
        engine::RenderTargetHandle target =
            device.CreateRenderTarget(size.x, size.y, engine::TextureFormat::RGBA8, true);
        // The time is set by the caller and not taken from a clock, so the phase drawn is the same
        // on each run.
        device.SetTime(time);
        device.BeginFrame();
        engine::DrawItem item;
        item.mesh = mesh;
        item.material = &material;
        item.instanceBuffer = instances;
        item.instanceLayout = engine::InstanceLayout::MatrixAndFloat();
        item.instanceCount = 1;
        device.Submit(item);
        engine::RenderView view;
        view.camera = camera;
        view.target = target;
        view.size = size;
        view.clearColorValue = {0, 0, 0, 1};
        device.Render(view);
        device.EndFrame();
        // The result is kept rather than returned at once, so that the buffer and target are
        // destroyed on failure too. The read has to come before the target is destroyed.
        const bool read = device.ReadPixels(target, image, error);
        device.Destroy(instances);
        device.Destroy(target);
        return read;
    }
};

// Goes through the same cache the game code asks, so a compile error surfaces here with its
// message instead of as an empty picture in a later test.
TEST_F(CrowdWindowTest, EveryCrowdProgramCompiles) {
    for (CrowdProgram which :
         {CrowdProgram::Creature, CrowdProgram::Crowd, CrowdProgram::Snow, CrowdProgram::Bake}) {
        std::string error;
        EXPECT_TRUE(CrowdPrograms::Get(which, &error)) << error;
    }
    // The group size comes from the compiled program itself, so this also shows that the Bake
    // entry is a compute program with 8 x 8 groups.
    EXPECT_EQ(gpu->device->ComputeGroupSize(CrowdPrograms::Get(CrowdProgram::Bake)),
              glm::uvec3(8, 8, 1));
}

TEST_F(CrowdWindowTest, TheComputeBakeWritesWhatTheCpuComputes) {
    BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
    // Must come before FromModel: the comparison below needs the CPU texels that are kept beside a
    // bake only while this is on.
    library.SetKeepCpuCopies(true);
    struct Source {
        std::string object;
        std::shared_ptr<engine::GltfModel> model;
    };
    // Two kinds of input: a tiny strip whose poses are easy to reason about, and a shipped
    // creature with real skinning and clips.
    std::vector<Source> sources = {{"Arm", MakeArmModel(0.7f)}};
    auto zombie = std::make_shared<engine::GltfModel>();
    std::string error;
    ASSERT_TRUE(engine::LoadGltfModel(
        std::string(BULWARK_SHIPPED_CONTENT) + "/models/creatures/M_Zombie_01.glb", *zombie, error))
        << error;
    sources.push_back({"M_Zombie_01", zombie});
    for (const Source& s : sources) {
        for (const engine::SkinnedClip& clip : s.model->clips) {
            // Names the object and clip in a failure message, since the same checks run for each
            // clip of both models.
            SCOPED_TRACE(s.object + "." + clip.name);
            const BakedAnimation* bake =
                library.FromModel(s.object, *s.model, 0, clip.name, &error);
            ASSERT_TRUE(bake) << error;
            // Position and normal textures hold the same kind of texel, so one loop body checks
            // both.
            for (auto [texture, cpu] : {std::pair{bake->position, &bake->cpuPosition},
                                        std::pair{bake->normal, &bake->cpuNormal}}) {
                HalfTexture gpuTexels;
                ASSERT_TRUE(ReadHalfTexture(*gpu->device, texture, gpuTexels, &error)) << error;
                // The sizes are asserted before the texel loop, which indexes the GPU texels by
                // the CPU count and would otherwise run past the end.
                ASSERT_EQ(gpuTexels.width, cpu->width);
                ASSERT_EQ(gpuTexels.height, cpu->height);
                // The CPU rounds to the nearest half; Mesa's software renderer rounds toward zero
                // when it stores half floats. Within the last bit they agree.
                int differing = 0;
                for (size_t i = 0; i < cpu->texels.size(); ++i) {
                    // The texels are compared as 16-bit patterns, not as numbers. Neighbouring
                    // half floats of one sign have neighbouring patterns: 1.0 is 0x3C00 and the
                    // next value up is 0x3C01, a difference of 1, which passes.
                    const int d = std::abs(static_cast<int>(gpuTexels.texels[i]) -
                                           static_cast<int>(cpu->texels[i]));
                    // Mismatches are counted and checked once after the loop, so a bad bake gives
                    // one failure line instead of one for each texel.
                    if (d > 1) ++differing;
                }
                EXPECT_EQ(differing, 0);
            }
            // The pose texture: the same half floats (within the last bit) and the normal's
            // two signed bytes within one step each (the octahedron's rounding).
            HalfTexture gpuPose;
            ASSERT_TRUE(ReadHalfTexture(*gpu->device, bake->pose, gpuPose, &error)) << error;
            ASSERT_EQ(gpuPose.texels.size(), bake->cpuPose.texels.size());
            int differing = 0;
            for (size_t i = 0; i < gpuPose.texels.size(); ++i) {
                const int g = gpuPose.texels[i];
                const int c = bake->cpuPose.texels[i];
                // A pose texel has four 16-bit values: three half floats for the position, then
                // one value holding the two normal bytes. Indices 0, 1 and 2 of each four take the
                // half-float check, and index 3 is split into bytes.
                if (i % 4 < 3) {
                    if (std::abs(g - c) > 1) ++differing;
                } else {
                    for (int shift : {0, 8}) {
                        // Going through uint8_t to int8_t keeps the low eight bits and then reads
                        // them as signed. A stored 0xFF becomes -1, so it lies one step from 0x00
                        // and not 255.
                        const auto gb = static_cast<int8_t>(static_cast<uint8_t>(g >> shift));
                        const auto cb = static_cast<int8_t>(static_cast<uint8_t>(c >> shift));
                        if (std::abs(gb - cb) > 1) ++differing;
                    }
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(CrowdWindowTest, ABakedFigureStandsInThePoseOfItsPhase) {
    engine::GlesDevice& device = *gpu->device;
    // The clip "Lift" raises the arm joint from y = 0 to y = 2, so at phase 0.5 the hand stands at
    // y = 1. That is where the raised probe below looks.
    auto model = MakeArmModel(1.0f);
    std::string error;
    const BakedAnimation* bake =
        BakedAnimationLibrary::Get().FromModel("Arm", *model, 0, "Lift", &error);
    ASSERT_TRUE(bake) << error;
    engine::Material material(CrowdPrograms::Get(CrowdProgram::Crowd), "Arm");
    // The strip is flat, so culling is off to keep it visible whichever side faces the camera.
    material.state.cull = engine::CullMode::None;
    // The texture belongs to the library's bake; the test only borrows it and destroys nothing but
    // its own mesh.
    material.SetTexture("_PoseTex", bake->pose);
    material.SetFloat("_Length", bake->length);
    material.SetColor("_Color", {1, 0.2f, 0.1f, 1});
    engine::RenderMesh mesh = engine::Mesh::FromImported(model->meshes[0]);
    engine::MeshHandle handle = device.CreateMesh(mesh, &error);
    ASSERT_TRUE(handle) << error;
    engine::RenderCamera camera;
    camera.orthographic = true;
    camera.orthographicSize = 2.0f;
    camera.LookAt({1, 1, 5}, {1, 1, 0});
    const glm::ivec2 size(200, 200);
    // Where the tip of the arm is raised to, y = 2 x phase, on screen.
    auto pixelOf = [&](glm::vec3 world) {
        const glm::vec3 p = camera.WorldToScreen(world, glm::vec2(size));
        return glm::ivec2(static_cast<int>(p.x), size.y - 1 - static_cast<int>(p.y));
    };
    // Time is 0 in both draws, so the phase comes from the figure's own offset alone.
    for (float phase : {0.0f, 0.5f}) {
        SCOPED_TRACE(phase);
        engine::Bitmap image;
        ASSERT_TRUE(DrawOneFigure(handle, material, phase, 0.0f, camera, size, image, &error))
            << error;
        const glm::ivec2 raised = pixelOf({1.9f, 1.0f, 0.0f});
        const glm::ivec2 resting = pixelOf({1.9f, 0.0f, 0.0f});
        const glm::ivec2 root = pixelOf({0.25f, 0.0f, 0.0f});
        // The first part of the strip is bound to the root joint, which "Lift" does not move, so
        // this point is lit at both phases. It also shows that a dark probe elsewhere is not
        // simply an empty picture.
        EXPECT_GT(image.At(root.x, root.y).r, 60) << "the root part stays";
        // Both places are probed at both phases: the hand has to be at one and gone from the
        // other. The gap between 20 and 60 keeps shading differences from deciding the result.
        if (phase == 0.0f) {
            EXPECT_GT(image.At(resting.x, resting.y).r, 60);
            EXPECT_LT(image.At(raised.x, raised.y).r, 20);
        } else {
            EXPECT_LT(image.At(resting.x, resting.y).r, 20);
            EXPECT_GT(image.At(raised.x, raised.y).r, 60);
        }
    }
    device.Destroy(handle);
}

TEST_F(CrowdWindowTest, CreaturesPlayRunAttackOrDeathByTheirValues) {
    // Three creatures of one kind, one instanced call: one running (its z above _AttackPos), one
    // at the wall (below), one dead. Each clip holds the hand at its own height.
    const auto model = MakeHeldArmModel({{"Run", 0.0f}, {"Attack", 2.0f}, {"Die", -1.5f}});
    auto kind = std::make_shared<engine::Material>(gpu->context->Programs().lit, "Arm");
    kind->state.cull = engine::CullMode::None;
    kind->SetColor("_Color", {1, 0.25f, 0.1f, 1});
    engine::Scene scene;
    engine::GameObject* cam = scene.CreateObject("Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 9.0f;
    camera->backgroundColor = {0, 0, 0, 1};
    cam->GetTransform().SetPosition({4, 0.5f, -10});
    // The figures all stand at z = 5. An _AttackPos of 0 lies below that, so the first runs; 10
    // lies above, so the second attacks. The third has 0 as well and would run, but its death time
    // takes precedence. `hand` is the height at which the expected clip holds the hand.
    const struct {
        float x, attackPos, deathTime, hand;
    } figures[] = {{0.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 10.0f, 0.0f, 2.0f}, {6.0f, 0.0f, 0.01f, -1.5f}};
    const auto asset = ModelAssetOf(model, "HeldArm");
    for (const auto& f : figures) {
        engine::GameObject* o = scene.CreateObject("Creature");
        // The object is inactive while the model, material and values are filled in, so the
        // renderer first becomes active with its settings complete.
        o->SetActive(false);
        o->GetTransform().SetPosition({f.x, 0, 5});
        auto* r = o->AddComponent<BakedAnimationRenderer>();
        r->model = asset;
        r->sharedMaterial = kind;
        r->GetPropertyBlock().SetFloat("_AttackPos", f.attackPos);
        // A death time is written only for the dead figure; the living ones leave the property
        // unset.
        if (f.deathTime > 0) r->GetPropertyBlock().SetFloat("_DeathTime", f.deathTime);
        o->SetActive(true);
    }
    const glm::ivec2 size = gpu->window->DrawableSize();
    engine::Input::Get().screenSize = glm::vec2(size);
    scene.Frame(1.0f / 60.0f);
    engine::SceneRenderer::RenderFrame(*gpu->context, scene, size);
    // The three have different property values and play different clips, yet must share one call.
    // A change that splits them by clip or by property block fails here even if the picture is
    // right.
    EXPECT_EQ(gpu->device->Stats().drawCalls, 1u);
    engine::Bitmap image;
    std::string error;
    // The empty target handle stands for the window's own picture, which is why the size above is
    // the window's drawable size.
    ASSERT_TRUE(gpu->device->ReadPixels({}, image, &error)) << error;
    auto lit = [&](glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        const glm::u8vec4 c = image.At(static_cast<int>(p.x), size.y - 1 - static_cast<int>(p.y));
        return c.r > 60;
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.x);
        EXPECT_TRUE(lit({f.x + 0.2f, 0.0f, 5.0f})) << "the root part stays";
        // Each figure is probed at all three hand heights, and only its own may be lit. The exact
        // float comparison is sound because both sides come from the same literals.
        for (float height : {0.0f, 2.0f, -1.5f}) {
            EXPECT_EQ(lit({f.x + 1.85f, height, 5.0f}), height == f.hand) << "hand at " << height;
        }
    }
    scene.Clear();
}

TEST_F(CrowdWindowTest, CrowdFiguresPlayThePhaseOfTheirTime) {
    // A square whose baked clip slides it one unit along x per sample, eight samples: where the
    // square stands tells the sample played, and so the phase. Both crowd programs, the engine's
    // built-in one and the crowd asset, play (time - _StartTime - _TimeOffset) / _Length plus the
    // figure's own offset, wrapped into one loop.
    engine::GlesDevice& device = *gpu->device;
    constexpr uint32_t kFrames = 8;
    const engine::RenderMesh quad = engine::MakeQuad(0.5f, 0.5f);
    const auto vertices = static_cast<uint32_t>(quad.VertexCount());
    std::vector<engine::VertInfo> records;
    // Records are laid out frame by frame, all vertices of one sample before the next, so vertex v
    // of sample f is at index f x vertices + v.
    for (uint32_t f = 0; f < kFrames; ++f) {
        for (uint32_t v = 0; v < vertices; ++v)
            records.push_back(
                {quad.positions[v] + glm::vec3(static_cast<float>(f), 0, 0), {0, 0, 1}});
    }
    std::string error;
    const engine::BakedClip clip = engine::BakeVertexAnimation(
        device, gpu->context->Programs().bake, records, vertices, kFrames, &error);
    ASSERT_TRUE(clip.position) << error;
    engine::MeshHandle mesh = device.CreateMesh(quad, &error);
    ASSERT_TRUE(mesh) << error;
    engine::RenderCamera camera;
    // The view is centred on x = 3.5, midway between the first square at 0 and the last at 7, so
    // the eight places are all in the picture.
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    camera.LookAt({3.5f, 0, 5}, {3.5f, 0, 0});
    const glm::ivec2 size(200, 200);

    // One row of settings and the sample expected from them. The phase is wrapped into one loop
    // before it is multiplied by eight.
    struct Case {
        float time, startTime, timeOffset, length, figureOffset;
        int sample;  // (phase mod 1) x 8
    };
    // The values land on whole samples, so no rounding rule decides a case. The fifth gives (4.5 -
    // 1 - 0.5) / 2 = 1.5, wrapped to 0.5, sample 4. The last gives (0.25 - 0 - 0.75) / 4 = -0.125,
    // which wraps up to 0.875, sample 7, and not to a negative phase.
    const Case cases[] = {
        {1.5f, 1.0f, 0.5f, 2.0f, 0.0f, 0},    // the offset holds the figure back to its start
        {2.5f, 1.0f, 0.5f, 2.0f, 0.0f, 4},    // half a loop later
        {3.0f, 1.0f, 0.5f, 2.0f, 0.0f, 6},    // three quarters
        {2.0f, 1.0f, 0.5f, 2.0f, 0.25f, 4},   // a quarter of its own on top of a quarter
        {4.5f, 1.0f, 0.5f, 2.0f, 0.0f, 4},    // one and a half loops: wrapped
        {1.25f, 1.0f, 0.0f, 2.0f, 0.0f, 1},   // no offset: an eighth
        {1.25f, 0.0f, 0.25f, 4.0f, 0.0f, 2},  // a longer loop, a quarter through
        {0.25f, 0.0f, 0.75f, 4.0f, 0.0f, 7},  // held back past the start: the loop's end
    };
    // Both programs run the same table, so a change to the timing in one that is not made in the
    // other shows up here.
    const struct {
        const char* name;
        engine::ProgramHandle program;
    } programs[] = {{"built-in Crowd", gpu->context->Programs().crowd},
                    {"crowd asset", CrowdPrograms::Get(CrowdProgram::Crowd)}};
    for (const auto& p : programs) {
        ASSERT_TRUE(p.program) << p.name;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(c.time) + " s, offset " +
                         std::to_string(c.timeOffset));
            // A new material for each case, so no value set for one case can linger into the next.
            engine::Material material(p.program, "Square");
            material.state.cull = engine::CullMode::None;
            material.SetTexture("_PoseTex", clip.pose);
            material.SetFloat("_Length", c.length);
            material.SetFloat("_StartTime", c.startTime);
            material.SetFloat("_TimeOffset", c.timeOffset);
            material.SetColor("_Color", {1, 0.2f, 0.1f, 1});
            engine::Bitmap image;
            ASSERT_TRUE(
                DrawOneFigure(mesh, material, c.figureOffset, c.time, camera, size, image, &error))
                << error;
            // All eight places are probed, not just the expected one, so a square drawn at two
            // samples or smeared between them fails as well.
            for (int k = 0; k < static_cast<int>(kFrames); ++k) {
                const glm::vec3 at =
                    camera.WorldToScreen({static_cast<float>(k), 0, 0}, glm::vec2(size));
                const int x = static_cast<int>(at.x);
                const int y = size.y - 1 - static_cast<int>(at.y);
                EXPECT_EQ(image.At(x, y).r > 60, k == c.sample) << "sample " << k;
            }
        }
    }
    // This bake was made directly on the device and not through the library, so no cache owns its
    // textures and the test releases them itself.
    device.Destroy(mesh);
    device.Destroy(clip.position);
    device.Destroy(clip.normal);
    device.Destroy(clip.pose);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The world map's three layers compile on the real renderer and the held land glows: the same
// view drawn with an all-dark and an all-lit area mask, the lit one warmer across the planet.
TEST_F(CrowdWindowTest, TheWorldMapsLayersCompileAndHeldLandGlows) {
    engine::Scene scene;
    // Builds one layer and returns its renderer. Awake is called by hand once the shader and
    // texture names are set, because no scene frame runs in this test and the material is read
    // straight afterwards.
    auto layer = [&](const char* name, const char* fragment, const char* texture) {
        engine::GameObject* o = scene.CreateObject(name);
        o->AddComponent<engine::MeshRenderer>();
        auto* l = o->AddComponent<PlanetLayer>();
        l->fragmentShader = fragment;
        l->texture = texture;
        l->Awake();
        return o->GetComponent<engine::MeshRenderer>();
    };
    engine::MeshRenderer* planet =
        layer("Planet", "shaders/Planet.frag", "worldmap/Planet_Surface.png");
    engine::MeshRenderer* clouds =
        layer("Clouds", "shaders/Clouds.frag", "worldmap/Planet_Clouds.png");
    engine::MeshRenderer* sky = layer("Sky", "shaders/Stars.frag", "");
    // A layer whose shader did not compile has no valid program handle, so checking the handle is
    // the compile test.
    for (engine::MeshRenderer* r : {planet, clouds, sky})
        EXPECT_TRUE(r->GetMaterial().program) << r->GetObject().name;

    engine::GlesDevice& device = *gpu->device;
    engine::Material& m = planet->GetMaterial();
    m.SetFloat("_RotationX", 48.0f);
    m.SetFloat("_RotationY", 244.0f);
    engine::TextureDesc desc;
    desc.width = desc.height = 64;
    desc.filter = engine::TextureFilter::Nearest;
    // Draws the planet once under a uniform mask and returns the mean red of the picture. The two
    // calls differ only in the mask, so a difference in the result comes from the mask alone.
    auto redOver = [&](uint8_t maskValue) {
        // All four channels get the same value, so the result does not depend on which channel the
        // shader reads.
        std::vector<uint8_t> px(64 * 64 * 4, maskValue);
        engine::TextureHandle mask = device.CreateTexture(desc, px.data());
        m.SetTexture("_AreaMask", mask);
        const glm::ivec2 size(90, 160);
        engine::RenderTargetHandle target =
            device.CreateRenderTarget(size.x, size.y, engine::TextureFormat::RGBA8, true);
        device.BeginFrame();
        engine::DrawItem item;
        // The planet's mesh is submitted directly instead of rendering the scene, so clouds and
        // sky add nothing to the measured red.
        item.mesh = planet->mesh->Handle();
        item.material = &m;
        device.Submit(item);
        engine::RenderView view;
        view.camera.fieldOfView = 21.0f;
        view.camera.LookAt({0, 0, -55}, {0, 0, 0});
        view.target = target;
        view.size = size;
        view.clearColorValue = {0, 0, 0, 1};
        device.Render(view);
        device.EndFrame();
        engine::Bitmap image;
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // returns a number.
        EXPECT_TRUE(device.ReadPixels(target, image, &error)) << error;
        device.Destroy(target);
        // The mask may go only now: the draw samples it during Render, and the material still
        // names it until the next call sets another.
        device.Destroy(mask);
        double red = 0;
        // The pixels are four bytes each with red first, so a step of four visits the red bytes.
        // The mean covers all 90 x 160 = 14400 pixels, black background included.
        for (size_t i = 0; i < image.pixels.size(); i += 4)
            red += image.pixels[i];
        return red / (image.pixels.size() / 4);
    };
    const double dark = redOver(0), lit = redOver(255);
    EXPECT_GT(dark, 5.0);  // the planet is drawn at all
    // A ratio is used because the background lowers both means alike. With the dark view above 5,
    // the lit one has to exceed 6.5 at the very least.
    EXPECT_GT(lit, dark * 1.3) << "held land does not glow";
}

}  // namespace
}  // namespace game::testing
