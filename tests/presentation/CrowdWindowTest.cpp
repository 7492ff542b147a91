// The crowd paths on OpenGL ES under a virtual display with Mesa's software renderer: the shader
// assets compile, the compute bake writes exactly what the CPU reference computes, and a baked
// figure drawn by the crowd program stands in the pose of its phase.
#include <dlfcn.h>
#include <cstdlib>

#include <gtest/gtest.h>

#include "TestModels.h"
#include "engine/animation/GltfImport.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/PresentationCaches.h"
#include "game/presentation/TextureReadback.h"

namespace game::testing {
namespace {

struct Gpu {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlesDevice> device;
    std::unique_ptr<engine::RenderContext> context;
};
Gpu* gpu = nullptr;

class CrowdWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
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
        engine::RenderContext::SetCurrent(gpu->context.get());
    }
    static void TearDownTestSuite() {
        ClearPresentationCaches();
        engine::RenderContext::SetCurrent(nullptr);
        delete gpu;
        gpu = nullptr;
    }
    void SetUp() override {
        if (!gpu) GTEST_SKIP() << "no display: run through tests/render/xvfb-run.sh";
        ASSERT_TRUE(gpu->context);
    }
    void TearDown() override {
        BakedAnimationLibrary::Get().Clear();
        BakedAnimationLibrary::Get().SetKeepCpuCopies(false);
    }
};

TEST_F(CrowdWindowTest, EveryCrowdProgramCompiles) {
    for (CrowdProgram which :
         {CrowdProgram::Creature, CrowdProgram::Crowd, CrowdProgram::Snow, CrowdProgram::Bake}) {
        std::string error;
        EXPECT_TRUE(CrowdPrograms::Get(which, &error)) << error;
    }
    EXPECT_EQ(gpu->device->ComputeGroupSize(CrowdPrograms::Get(CrowdProgram::Bake)),
              glm::uvec3(8, 8, 1));
}

TEST_F(CrowdWindowTest, TheComputeBakeWritesWhatTheCpuComputes) {
    BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
    library.SetKeepCpuCopies(true);
    struct Source {
        std::string object;
        std::shared_ptr<engine::GltfModel> model;
    };
    std::vector<Source> sources = {{"Arm", MakeArmModel(0.7f)}};
    auto zombie = std::make_shared<engine::GltfModel>();
    std::string error;
    ASSERT_TRUE(engine::LoadGltfModel(
        std::string(BULWARK_SHIPPED_CONTENT) + "/models/creatures/M_Zombie_01.glb", *zombie, error))
        << error;
    sources.push_back({"M_Zombie_01", zombie});
    for (const Source& s : sources) {
        for (const engine::SkinnedClip& clip : s.model->clips) {
            SCOPED_TRACE(s.object + "." + clip.name);
            const BakedAnimation* bake =
                library.FromModel(s.object, *s.model, 0, clip.name, &error);
            ASSERT_TRUE(bake) << error;
            for (auto [texture, cpu] : {std::pair{bake->position, &bake->cpuPosition},
                                        std::pair{bake->normal, &bake->cpuNormal}}) {
                HalfTexture gpuTexels;
                ASSERT_TRUE(ReadHalfTexture(*gpu->device, texture, gpuTexels, &error)) << error;
                ASSERT_EQ(gpuTexels.width, cpu->width);
                ASSERT_EQ(gpuTexels.height, cpu->height);
                // The CPU rounds to the nearest half; Mesa's software renderer rounds toward zero
                // when it stores half floats. Within the last bit they agree.
                int differing = 0;
                for (size_t i = 0; i < cpu->texels.size(); ++i) {
                    const int d = std::abs(static_cast<int>(gpuTexels.texels[i]) -
                                           static_cast<int>(cpu->texels[i]));
                    if (d > 1) ++differing;
                }
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

TEST_F(CrowdWindowTest, ABakedFigureStandsInThePoseOfItsPhase) {
    engine::GlesDevice& device = *gpu->device;
    auto model = MakeArmModel(1.0f);
    std::string error;
    const BakedAnimation* bake =
        BakedAnimationLibrary::Get().FromModel("Arm", *model, 0, "Lift", &error);
    ASSERT_TRUE(bake) << error;
    engine::Material material(CrowdPrograms::Get(CrowdProgram::Crowd), "Arm");
    material.state.cull = engine::CullMode::None;
    material.SetTexture("_PosTex", bake->position);
    material.SetTexture("_NormTex", bake->normal);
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
    for (float phase : {0.0f, 0.5f}) {
        SCOPED_TRACE(phase);
        struct Record {
            glm::mat4 mat;
            float offset;
        } record{glm::mat4(1.0f), phase};
        engine::BufferHandle instances =
            device.CreateBuffer(engine::BufferKind::Vertex, sizeof record, &record);
        engine::RenderTargetHandle target =
            device.CreateRenderTarget(size.x, size.y, engine::TextureFormat::RGBA8, true);
        device.SetTime(0.0f);
        device.BeginFrame();
        engine::DrawItem item;
        item.mesh = handle;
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
        engine::Bitmap image;
        ASSERT_TRUE(device.ReadPixels(target, image, &error)) << error;
        const glm::ivec2 raised = pixelOf({1.9f, 1.0f, 0.0f});
        const glm::ivec2 resting = pixelOf({1.9f, 0.0f, 0.0f});
        const glm::ivec2 root = pixelOf({0.25f, 0.0f, 0.0f});
        EXPECT_GT(image.At(root.x, root.y).r, 60) << "the root part stays";
        if (phase == 0.0f) {
            EXPECT_GT(image.At(resting.x, resting.y).r, 60);
            EXPECT_LT(image.At(raised.x, raised.y).r, 20);
        } else {
            EXPECT_LT(image.At(resting.x, resting.y).r, 20);
            EXPECT_GT(image.At(raised.x, raised.y).r, 60);
        }
        device.Destroy(instances);
        device.Destroy(target);
    }
    device.Destroy(handle);
}

}  // namespace
}  // namespace game::testing
