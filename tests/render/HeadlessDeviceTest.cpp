// The headless renderer counts and lists draws exactly as a GPU device would: merging of equal
// plain draws, sorting by material, instanced and indirect counts, passes, and resources.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/VertexAnimation.h"

namespace engine {
namespace {

// Submits small sets of draws to the headless device and checks its counters and draw list, then
// its buffers, programs, bakes and error paths. Draw tests go through RenderFrame, which opens a
// frame, lets the test submit, renders the one view and closes the frame, so the results describe
// that frame alone. Draw items point to materials, property blocks and buffers owned by the test,
// which have to live until the view is rendered. The cube, with its 12 triangles, is the mesh
// behind the triangle counts.
class HeadlessDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ShaderLibrary::CreateBuiltins(device, programs, &error)) << error;
        cube = device.CreateMesh(MakeCube(), &error);
        ASSERT_TRUE(cube) << error;
        view.size = {540, 960};
        view.camera.LookAt({0, 5, 10}, {0, 0, 0});
    }

    // Builds a draw with no instance buffer, the kind the device may merge. The fourth column of a
    // glm matrix is the translation. The item keeps the material's address, so the material has to
    // outlive the frame.
    DrawItem Plain(const Material& m, glm::vec3 at = glm::vec3(0.0f)) {
        DrawItem d;
        d.mesh = cube;
        d.material = &m;
        d.model[3] = glm::vec4(at, 1.0f);
        return d;
    }

    // The index count is taken from the cube's own submesh, so an indirect draw yields the same 12
    // triangles per instance as a direct one.
    BufferHandle Args(uint32_t instances) {
        IndirectArgs a;
        a.indexCount = device.MeshSubMesh(cube, 0).indexCount;
        a.instanceCount = instances;
        return device.CreateBuffer(BufferKind::IndirectArgs, sizeof(a), &a);
    }

    // Submissions have to come before Render, since a view draws what is pending at that moment.
    // The returned counters are the device's own and change with the next frame.
    const FrameStats& RenderFrame(const std::function<void()>& submit) {
        device.BeginFrame();
        submit();
        device.Render(view);
        device.EndFrame();
        return device.Stats();
    }

    HeadlessDevice device;
    BuiltinPrograms programs;
    MeshHandle cube;
    RenderView view;
};

// One row of the merge table. The triangle count is not listed because it is always 12 per
// submitted draw, merged or not.
struct MergeCase {
    const char* name;
    int draws;
    bool withBlocks;  // every draw has its own property block
    bool skinnedProgram;
    uint32_t expectedCalls;
    uint64_t expectedInstances;
};

class DrawMergeTest : public HeadlessDeviceTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(DrawMergeTest, CountsCallsInstancesAndTriangles) {
    const MergeCase& c = GetParam();
    Material m(c.skinnedProgram ? programs.skinned : programs.lit, "M");
    // Sized up front because the draws keep pointers into this vector; growing it while submitting
    // would move the blocks. It lives outside the lambda so the blocks still exist when the view
    // is rendered.
    std::vector<PropertyBlock> blocks(static_cast<size_t>(c.draws));
    const FrameStats& s = RenderFrame([&] {
        for (int i = 0; i < c.draws; ++i) {
            DrawItem d = Plain(m, {static_cast<float>(i), 0, 0});
            if (c.withBlocks) {
                // Each block gets a different value, so these draws really do differ from one
                // another.
                blocks[static_cast<size_t>(i)].SetFloat("_HueShift", static_cast<float>(i));
                d.properties = &blocks[static_cast<size_t>(i)];
            }
            device.Submit(d);
        }
    });
    EXPECT_EQ(s.drawCalls, c.expectedCalls) << c.name;
    EXPECT_EQ(s.instances, c.expectedInstances) << c.name;
    EXPECT_EQ(s.triangles, 12u * static_cast<uint64_t>(c.draws)) << c.name;
}

// The 2500 draws split into 1024 + 1024 + 452, hence three calls that still add up to 2500
// instances. Tests are named by index because the row names contain spaces, which GoogleTest does
// not accept in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawMergeTest,
    ::testing::Values(MergeCase{"one plain draw", 1, false, false, 1, 1},
                      MergeCase{"equal plain draws merge", 50, false, false, 1, 50},
                      MergeCase{"merging stops at 1024 per call", 2500, false, false, 3, 2500},
                      MergeCase{"property blocks keep draws apart", 20, true, false, 20, 20},
                      MergeCase{"a program without i_model never merges", 7, false, true, 7, 7},
                      MergeCase{"no draws", 0, false, false, 0, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HeadlessDeviceTest, SortsOpaqueDrawsByMaterial) {
    Material a(programs.lit, "A"), b(programs.lit, "B");
    const FrameStats& s = RenderFrame([&] {
        for (int i = 0; i < 6; ++i)
            device.Submit(Plain(i % 2 ? b : a, {static_cast<float>(i), 0, 0}));
    });
    // A, B, A, B, ... becomes A A A then B B B: one call and one material change each.
    EXPECT_EQ(s.drawCalls, 2u);
    EXPECT_EQ(s.materialChanges, 2u);
    // Both materials use the lit program, so changing from one to the other does not change the
    // program.
    EXPECT_EQ(s.programChanges, 1u);
    ASSERT_EQ(device.LastDrawList().size(), 2u);
    EXPECT_EQ(device.LastDrawList()[0].merged, 3u);
    EXPECT_NE(device.LastDrawList()[0].materialId, device.LastDrawList()[1].materialId);
}

// Submission order is deliberately mixed. The camera stands at (0, 5, 10), so the near glass is 1
// unit away and the far glass about 50; the near one is submitted first and must still be drawn
// second. The second overlay material is submitted before the first, which a sort by material
// could turn round.
TEST_F(HeadlessDeviceTest, PassesRunOpaqueThenTransparentFarToNearThenOverlayInOrder) {
    Material opaque(programs.lit, "Opaque");
    Material nearGlass(programs.unlit, "NearGlass"), farGlass(programs.unlit, "FarGlass");
    nearGlass.pass = farGlass.pass = RenderPass::Transparent;
    Material ui1(programs.sprite, "Ui1"), ui2(programs.sprite, "Ui2");
    ui1.pass = ui2.pass = RenderPass::Overlay;
    RenderFrame([&] {
        device.Submit(Plain(ui2));
        device.Submit(Plain(nearGlass, {0, 5, 9}));
        device.Submit(Plain(opaque));
        device.Submit(Plain(farGlass, {0, 0, -40}));
        device.Submit(Plain(ui1));
    });
    const auto& list = device.LastDrawList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].pass, RenderPass::Opaque);
    EXPECT_EQ(list[1].materialId, farGlass.Id()) << "transparent draws run far to near";
    EXPECT_EQ(list[2].materialId, nearGlass.Id());
    EXPECT_EQ(list[3].materialId, ui2.Id());  // overlay keeps submission order
    EXPECT_EQ(list[4].materialId, ui1.Id());
    EXPECT_EQ(device.Stats().drawCalls, 5u);
}

// Additive colours are summed, so their order among themselves does not change the picture and
// they can share a call. Blended draws depend on order and keep theirs.
TEST_F(HeadlessDeviceTest, AdditiveDrawsOfOneMaterialMergeWhateverStandsBetweenThem) {
    // Fires and smoke of several explosions at staggered distances: the smoke (blended) keeps
    // far to near; the fire (additive) is one call however its pieces interleave with it.
    Material smoke(programs.lit, "Smoke"), fire(programs.unlit, "Fire");
    smoke.pass = fire.pass = RenderPass::Transparent;
    smoke.state.blend = BlendMode::Alpha;
    fire.state.blend = BlendMode::Additive;
    Material nearSmoke(programs.lit, "NearSmoke");
    nearSmoke.pass = RenderPass::Transparent;
    nearSmoke.state.blend = BlendMode::Alpha;
    RenderFrame([&] {
        // Fires stand at z = 0, -10 and so on to -50, each with a smoke half a unit nearer the
        // camera. The nearest smoke has its own material, so the smokes form two runs: five far
        // ones and one near.
        for (int i = 0; i < 6; ++i) {
            const float z = -10.0f * static_cast<float>(i);
            device.Submit(Plain(fire, {0, 0, z}));
            device.Submit(Plain(i == 0 ? nearSmoke : smoke, {0, 0, z + 0.5f}));
        }
    });
    const auto& list = device.LastDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].materialId, smoke.Id()) << "the far smoke first";
    EXPECT_EQ(list[0].merged, 5u);
    EXPECT_EQ(list[1].materialId, nearSmoke.Id()) << "then the near";
    EXPECT_EQ(list[2].materialId, fire.Id()) << "the fire over them, in one call";
    // All six fires are in the one call, although a smoke was submitted after each.
    EXPECT_EQ(list[2].instances, 6u);
}

TEST_F(HeadlessDeviceTest, InstancedAndIndirectDrawsAreOneCallEach) {
    Material crowd(programs.crowd, "Crowd");
    std::vector<glm::mat4> mats(300, glm::mat4(1.0f));
    // 64 is the size of one 4 x 4 float matrix, so the buffer holds 300 instances.
    BufferHandle instances = device.CreateBuffer(BufferKind::Vertex, mats.size() * 64, mats.data());
    BufferHandle args = Args(300);
    const FrameStats& s = RenderFrame([&] {
        DrawItem inst = Plain(crowd);
        inst.instanceBuffer = instances;
        // Fewer than the buffer holds: a direct draw counts what the item asks for. The indirect
        // one takes 300 from its argument buffer, which gives 120 + 300 = 420.
        inst.instanceCount = 120;
        device.Submit(inst);
        DrawItem indirect = Plain(crowd);
        indirect.instanceBuffer = instances;
        indirect.indirectArgs = args;
        device.Submit(indirect);
    });
    EXPECT_EQ(s.drawCalls, 2u);
    EXPECT_EQ(s.indirectDraws, 1u);
    EXPECT_EQ(s.instances, 420u);
    EXPECT_EQ(s.triangles, 12u * 420u);
}

TEST_F(HeadlessDeviceTest, IndirectCountFollowsArgumentUpdates) {
    Material crowd(programs.crowd, "Crowd");
    BufferHandle instances = device.CreateBuffer(BufferKind::Vertex, 64 * 10, nullptr);
    BufferHandle args = Args(10);
    // This lambda returns the counters by value, so each result is a copy that a later frame
    // cannot change.
    auto frame = [&] {
        return RenderFrame([&] {
            DrawItem d = Plain(crowd);
            d.instanceBuffer = instances;
            d.indirectArgs = args;
            device.Submit(d);
        });
    };
    EXPECT_EQ(frame().instances, 10u);
    const uint32_t none = 0;
    // Overwrites just the four bytes of the instance count and leaves the index count beside it
    // alone. The next frame has to pick up the new value with nothing else rebuilt.
    ASSERT_TRUE(device.UpdateBuffer(args, offsetof(IndirectArgs, instanceCount), 4, &none));
    const FrameStats& s = frame();
    EXPECT_EQ(s.instances, 0u);
    EXPECT_EQ(s.drawCalls, 1u);  // the GPU reads the count; the call is still made
}

// The counterpart of the indirect case above: here the count is known on the CPU, so the draw is
// dropped before a call is made or listed.
TEST_F(HeadlessDeviceTest, ZeroInstancesWithoutIndirectDrawNothing) {
    Material crowd(programs.crowd, "Crowd");
    BufferHandle instances = device.CreateBuffer(BufferKind::Vertex, 0, nullptr);
    const FrameStats& s = RenderFrame([&] {
        DrawItem d = Plain(crowd);
        d.instanceBuffer = instances;
        d.instanceCount = 0;
        device.Submit(d);
    });
    EXPECT_EQ(s.drawCalls, 0u);
    EXPECT_TRUE(device.LastDrawList().empty());
}

TEST_F(HeadlessDeviceTest, CountersStartAfreshEachFrame) {
    Material m(programs.lit);
    EXPECT_EQ(RenderFrame([&] { device.Submit(Plain(m)); }).drawCalls, 1u);
    // An empty frame still renders its view, so both the counters and the draw list have to be
    // reset and not left from the frame before.
    EXPECT_EQ(RenderFrame([] {}).drawCalls, 0u);
    EXPECT_TRUE(device.LastDrawList().empty());
}

// Covers two separate reasons to drop a draw: a valid material with a mesh handle that has been
// destroyed, and a live mesh with a material that never had a program. Neither may reach the
// counters.
TEST_F(HeadlessDeviceTest, DestroyedMeshOrMissingProgramDrawsNothing) {
    Material good(programs.lit), noProgram;
    std::string error;
    MeshHandle temp = device.CreateMesh(MakeCube(), &error);
    device.Destroy(temp);
    const FrameStats& s = RenderFrame([&] {
        DrawItem d = Plain(good);
        d.mesh = temp;
        device.Submit(d);
        device.Submit(Plain(noProgram));
    });
    EXPECT_EQ(s.drawCalls, 0u);
}

// The two draws share mesh and material and differ in their joints, so they have to stay two
// calls.
TEST_F(HeadlessDeviceTest, SkinnedDrawsCarryTheirJoints) {
    Material m(programs.skinned);
    std::vector<glm::mat4> joints(80, glm::mat4(1.0f));
    const FrameStats& s = RenderFrame([&] {
        device.Submit(Plain(m), joints);  // more than 64 are cut to 64
        device.Submit(Plain(m), std::span(joints).first(3));
    });
    EXPECT_EQ(s.drawCalls, 2u);
}

TEST_F(HeadlessDeviceTest, BuffersKeepTheirBytes) {
    std::vector<float> data = {1, 2, 3, 4, 5, 6};
    BufferHandle b = device.CreateBuffer(BufferKind::Storage, data.size() * 4, data.data());
    const float patch[2] = {9, 8};
    // Offset 8 is the third float, so the patch replaces 3 and 4 and leaves its neighbours alone.
    ASSERT_TRUE(device.UpdateBuffer(b, 8, 8, patch));
    std::vector<float> back(6);
    ASSERT_TRUE(device.ReadBuffer(b, 0, 24, back.data()));
    EXPECT_EQ(back, (std::vector<float>{1, 2, 9, 8, 5, 6}));
    // The buffer is 24 bytes long. Writing 8 bytes at offset 20 would end at 28, so the whole
    // write is refused even though its first four bytes would fit.
    EXPECT_FALSE(device.UpdateBuffer(b, 20, 8, patch)) << "writes past the end are refused";
    EXPECT_FALSE(device.ReadBuffer(b, 0, 28, back.data()));
    const size_t live = device.LiveBufferCount();
    device.Destroy(b);
    EXPECT_EQ(device.LiveBufferCount(), live - 1);
    // The handle still has its old value, but the device no longer knows it and the read fails.
    EXPECT_FALSE(device.ReadBuffer(b, 0, 4, back.data()));
}

TEST_F(HeadlessDeviceTest, ProgramErrorsNameTheProgram) {
    std::string error;
    ShaderSource broken{"BrokenCrowd", "", "void main() {}", true};
    EXPECT_FALSE(device.CreateProgram(broken, &error));
    // The message has to carry the program's name, so that a failure among many programs can be
    // traced to its source.
    EXPECT_NE(error.find("BrokenCrowd"), std::string::npos) << error;
}

TEST_F(HeadlessDeviceTest, ComputeGroupSizeAndBakeDispatch) {
    EXPECT_EQ(device.ComputeGroupSize(programs.bake), glm::uvec3(8, 8, 1));
    // 24 vertices over 32 samples make 768 records. The bake gives each vertex a column and each
    // sample a row, which is why the textures below are 24 wide and 32 high.
    std::vector<VertInfo> records(24 * 32, VertInfo{{1, 2, 3}, {0, 1, 0}});
    std::string error;
    device.BeginFrame();
    const size_t buffersBefore = device.LiveBufferCount();
    BakedClip clip = BakeVertexAnimation(device, programs.bake, records, 24, 32, &error);
    ASSERT_TRUE(clip.position && clip.normal && clip.pose) << error;
    // The frame is still open here, so the count is read from the running counters and not from
    // those of a finished frame.
    EXPECT_EQ(device.CurrentStats().dispatches, 1u);
    EXPECT_EQ(device.LiveBufferCount(), buffersBefore) << "the record buffer is released";
    const TextureDesc d = device.GetTextureDesc(clip.position);
    EXPECT_EQ(d.width, 24);
    EXPECT_EQ(d.height, 32);
    EXPECT_EQ(d.format, TextureFormat::RGBA16F);
    EXPECT_TRUE(d.storage);
    const TextureDesc pose = device.GetTextureDesc(clip.pose);
    EXPECT_EQ(pose.width, 24);
    EXPECT_EQ(pose.height, 32);
    // The pose is an integer format, unlike the position's half floats, because its texels carry
    // packed bit patterns.
    EXPECT_EQ(pose.format, TextureFormat::RGBA16UI);
    EXPECT_TRUE(pose.storage);
    device.EndFrame();
}

// With no pixels to give, the device has to fail and say why instead of handing back an empty
// picture as a success.
TEST_F(HeadlessDeviceTest, ScreenshotIsRefusedWithAReason) {
    Bitmap img;
    std::string error;
    EXPECT_FALSE(device.ReadPixels({}, img, &error));
    EXPECT_NE(error.find("headless"), std::string::npos);
}

TEST_F(HeadlessDeviceTest, DrawsAfterTheLastViewAreDroppedWithAWarning) {
    Material m(programs.lit);
    // Marks the place in the log before the frame, so an earlier warning with the same text cannot
    // satisfy the check.
    const uint64_t since = Log::NextIndex();
    device.BeginFrame();
    device.Submit(Plain(m));
    // No view was rendered in this frame, so EndFrame finds the draw still pending. It has to drop
    // it; a draw carried over would appear in the next frame with pointers that may no longer be
    // valid.
    device.EndFrame();
    EXPECT_TRUE(Log::Contains("submitted after the last view", since));
    EXPECT_EQ(device.PendingDraws(), 0u);
}

}  // namespace
}  // namespace engine
