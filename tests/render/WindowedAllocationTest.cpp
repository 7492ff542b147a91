// The real GLES device under a virtual display must not touch the heap from frame to frame: a
// battle's frame is a hundred draws (merged crowds of one kind, instanced and indirect crowds,
// skinned soldiers, the interface's sprite batch), and each of them used to build a list of the
// attributes it turned on. Allocations are counted by replacing operator new, so what Mesa
// allocates with malloc is not counted: only our code and the C++ library it calls.
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/SdlWindow.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/gles/GlesDevice.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

TEST(WindowedAllocationTest, ABattleLikeFrameAllocatesNothingInTheDevice) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
    std::string error;
    WindowDesc desc;
    desc.vsync = false;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(desc, &error);
    ASSERT_TRUE(window) << error;
    std::unique_ptr<GlesDevice> device = GlesDevice::Create(&SdlWindow::GetProcAddress, &error);
    ASSERT_TRUE(device) << error;
    GlesDevice& d = *device;
    BuiltinPrograms programs;
    ASSERT_TRUE(ShaderLibrary::CreateBuiltins(d, programs, &error)) << error;
    const MeshHandle cube = d.CreateMesh(MakeCube(1.0f), &error);
    const MeshHandle ground = d.CreateMesh(MakePlane(40.0f, 40.0f, {0.3f, 0.6f, 0.3f, 1}), &error);
    ASSERT_TRUE(cube && ground) << error;
    Material lit(programs.lit, "Figures");
    Material litGround(programs.lit, "Ground");
    Material skinned(programs.skinned, "Soldier");

    // A crowd of one kind in an instance buffer, drawn by count and by indirect arguments.
    std::vector<glm::mat4> crowd;
    for (int i = 0; i < 64; ++i)
        crowd.push_back(glm::translate(glm::mat4(1.0f), {i % 8 - 4.0f, 0.5f, i / 8 * 1.0f}) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(0.4f)));
    const BufferHandle instances =
        d.CreateBuffer(BufferKind::Vertex, crowd.size() * sizeof(glm::mat4), crowd.data());
    IndirectArgs args;
    args.indexCount = d.MeshSubMesh(cube, 0).indexCount;
    args.instanceCount = static_cast<uint32_t>(crowd.size());
    const BufferHandle indirect = d.CreateBuffer(BufferKind::IndirectArgs, sizeof(args), &args);
    const TextureHandle white = d.CreateTexture({1, 1, TextureFormat::RGBA8}, "\xff\xff\xff\xff");
    std::unique_ptr<SpriteBatch> batch = SpriteBatch::Create(d, &error);
    ASSERT_TRUE(batch) << error;

    RenderView view;
    view.size = window->DrawableSize();
    d.SetBackBufferSize(view.size.x, view.size.y);
    view.camera.fieldOfView = 50.0f;
    view.camera.LookAt({0, 9, 14}, {0, 0, 0});
    RenderView overlay = view;
    overlay.clearColor = false;
    overlay.clearDepth = false;
    const glm::mat4 joints[2] = {glm::translate(glm::mat4(1.0f), {0, 1, 4}), glm::mat4(1.0f)};

    uint32_t merged = 0;
    auto frame = [&] {
        d.BeginFrame();
        DrawItem g;
        g.mesh = ground;
        g.material = &litGround;
        d.Submit(g);
        for (int i = 0; i < 40; ++i) {  // plain draws of one kind: merged into one call
            DrawItem c;
            c.mesh = cube;
            c.material = &lit;
            c.model = glm::translate(glm::mat4(1.0f), {i % 10 - 5.0f, 2.0f, i / 10 - 6.0f});
            d.Submit(c);
        }
        DrawItem counted;
        counted.mesh = cube;
        counted.material = &lit;
        counted.instanceBuffer = instances;
        counted.instanceCount = static_cast<uint32_t>(crowd.size());
        d.Submit(counted);
        DrawItem byArgs = counted;
        byArgs.indirectArgs = indirect;
        d.Submit(byArgs);
        for (int i = 0; i < 15; ++i) {  // soldiers, skinned one by one
            DrawItem s;
            s.mesh = cube;
            s.material = &skinned;
            s.model = glm::translate(glm::mat4(1.0f), {i - 7.0f, 0.0f, 3.0f});
            d.Submit(s, joints);
        }
        d.Render(view);
        batch->Begin();
        for (int i = 0; i < 30; ++i) {
            const glm::vec2 at{20.0f + i * 16.0f, 40.0f};
            batch->AddQuad(white, QuadKind::Image, at, at + glm::vec2(12.0f), {0, 0}, {1, 1},
                           {1, 1, 1, 1});
        }
        batch->Submit();
        d.Render(overlay);
        d.EndFrame();
        merged = d.Stats().mergedDraws;
        window->SwapBuffers();
    };
    for (int i = 0; i < 10; ++i)
        frame();  // warm-up: lists and streaming buffers grow to their size
    ASSERT_GT(merged, 1u) << "the plain cubes were not merged: the merged path went unused";
    const uint64_t before = support::AllocationCount();
    constexpr int kFrames = 60;
    for (int i = 0; i < kFrames; ++i)
        frame();
    const uint64_t allocations = support::AllocationCount() - before;
    EXPECT_EQ(allocations, 0u) << static_cast<double>(allocations) / kFrames
                               << " allocations per frame";
}

}  // namespace
}  // namespace engine
