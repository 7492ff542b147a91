// The vertex-animation bake: frame counts by the next-power-of-two rule, textures named and
// sized as the crowds expect, the CPU bake against poses known without the sampler, one compute
// dispatch per clip with nothing read back, a clip per frame, and the bake's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "PresentationFixture.h"
#include "RecordingDevice.h"
#include "TestModels.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/presentation/AnimatorTextureBaker.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/PresentationCaches.h"

namespace game::testing {
namespace {

class AnimatorTextureBakerTest : public PresentationFixture {
protected:
    // A baker on an object named `name` with the arm model under a child skinned renderer.
    AnimatorTextureBaker* MakeBaker(const std::string& name,
                                    std::shared_ptr<engine::GltfModel> model) {
        engine::GameObject* root = scene.CreateObject(name);
        engine::GameObject* body = scene.CreateObject("Body", root);
        auto* renderer = body->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->model = ModelAssetOf(std::move(model), "Arm");
        return root->AddComponent<AnimatorTextureBaker>();
    }
    // Frames until the baker says it is done (at most `limit`).
    int FramesUntilDone(AnimatorTextureBaker* baker, int limit = 100) {
        int n = 0;
        while (!baker->IsDone() && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
};

TEST_F(AnimatorTextureBakerTest, FramesAreTheNextPowerOfTwoOfTheTwentiethsOfASecond) {
    // Lengths at and around the 0.05 s steps: floor(length / 0.05) samples at least, rounded up
    // to a power of two.
    const struct {
        const char* clip;
        float length;
        uint32_t frames;
    } cases[] = {
        {"Blink", 0.03f, 1},  {"Tick", 0.05f, 1},    {"Nod", 0.099f, 1},  {"Tap", 0.1f, 2},
        {"Wave", 0.15f, 4},   {"Hop", 0.2f, 4},      {"Kick", 0.25f, 8},  {"Jab", 0.4f, 8},
        {"Duck", 0.45f, 16},  {"Walk", 0.7f, 16},    {"Step", 0.75f, 16}, {"Run", 0.8f, 16},
        {"Trot", 0.85f, 32},  {"Cheer", 1.0f, 32},   {"Roll", 1.55f, 32}, {"Dance", 1.6f, 32},
        {"Climb", 1.65f, 64}, {"Sleep", 3.25f, 128},
    };
    std::vector<NamedLength> clips;
    for (const auto& c : cases)
        clips.push_back({c.clip, c.length});
    AnimatorTextureBaker* baker = MakeBaker("Arm", MakeArmModel(1.0f, clips));
    for (const auto& c : cases)
        baker->clips.push_back(c.clip);
    FramesUntilDone(baker);
    ASSERT_TRUE(baker->IsDone());
    ASSERT_EQ(baker->Baked().size(), std::size(cases));
    const BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        const BakedAnimation* bake = library.Find("Arm", c.clip);
        ASSERT_TRUE(bake);
        EXPECT_EQ(bake->frames, c.frames);
        EXPECT_FLOAT_EQ(bake->length, c.length);
        for (const char* kind : {".posTex", ".normTex"}) {
            const engine::TextureHandle t = library.Texture(std::string("Arm.") + c.clip + kind);
            ASSERT_TRUE(t) << kind;
            const engine::TextureDesc desc = device.GetTextureDesc(t);
            EXPECT_EQ(desc.width, 10);  // one texel per vertex
            EXPECT_EQ(desc.height, static_cast<int>(c.frames));
            EXPECT_EQ(desc.format, engine::TextureFormat::RGBA16F);
            EXPECT_TRUE(desc.storage);
        }
        const engine::TextureDesc pose = device.GetTextureDesc(bake->pose);
        EXPECT_EQ(pose.width, 10);
        EXPECT_EQ(pose.height, static_cast<int>(c.frames));
        EXPECT_EQ(pose.format, engine::TextureFormat::RGBA16UI);
        EXPECT_TRUE(pose.storage);
    }
}

TEST_F(AnimatorTextureBakerTest, TexelsHoldThePoseAtEachSample) {
    const float length = 1.0f;  // 32 samples
    auto model = MakeArmModel(length);
    AnimatorTextureBaker* baker = MakeBaker("Arm", model);
    FramesUntilDone(baker);
    const BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
    const struct {
        const char* clip;
        glm::vec3 (*pose)(const engine::GltfModel&, size_t, float, float);
        glm::vec3 normalFirst, normalSecond;  // the normal in the first and second half
    } clips[] = {
        {"Lift", &LiftPosition, {0, 0, 1}, {0, 0, 1}},
        {"Turn", &TurnPosition, {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.clip);
        const BakedAnimation* bake = library.Find("Arm", c.clip);
        ASSERT_TRUE(bake);
        ASSERT_EQ(bake->frames, 32u);
        ASSERT_FALSE(bake->cpuPosition.Empty());
        for (uint32_t f = 0; f < bake->frames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(bake->frames) * length;
            for (size_t v = 0; v < 10; ++v) {
                const glm::vec4 p = bake->cpuPosition.At(static_cast<int>(v), static_cast<int>(f));
                const glm::vec4 n = bake->cpuNormal.At(static_cast<int>(v), static_cast<int>(f));
                const glm::vec3 expected = c.pose(*model, v, t, length);
                // Half floats keep about three decimal digits.
                EXPECT_NEAR(p.x, expected.x, 2e-3f) << "frame " << f << " vertex " << v;
                EXPECT_NEAR(p.y, expected.y, 2e-3f) << "frame " << f << " vertex " << v;
                EXPECT_NEAR(p.z, expected.z, 2e-3f) << "frame " << f << " vertex " << v;
                EXPECT_EQ(p.w, 1.0f);
                const glm::vec3 normal = t < length / 2.0f ? c.normalFirst : c.normalSecond;
                EXPECT_NEAR(glm::distance(glm::vec3(n), normal), 0.0f, 2e-3f)
                    << "frame " << f << " vertex " << v;
                EXPECT_EQ(n.w, 0.0f);
                // The pose texel the crowd programs read: the same half floats, and the normal
                // within a degree once unfolded.
                const uint16_t* bits = &bake->cpuPose.texels[(static_cast<size_t>(f) * 10 + v) * 4];
                EXPECT_EQ(
                    glm::vec3(HalfToFloat(bits[0]), HalfToFloat(bits[1]), HalfToFloat(bits[2])),
                    glm::vec3(p))
                    << "frame " << f << " vertex " << v;
                EXPECT_GT(glm::dot(engine::NormalFromOctahedral(bits[3]), normal),
                          std::cos(glm::radians(1.0f)))
                    << "frame " << f << " vertex " << v;
            }
        }
    }
}

TEST_F(AnimatorTextureBakerTest, OneDispatchPerClipAndOneClipPerFrame) {
    auto model = MakeArmModel(0.7f, {{"Long", 1.65f}});
    AnimatorTextureBaker* baker = MakeBaker("Arm", model);
    baker->clips = {"Lift", "Long"};
    // The first clip is baked in the start of the first frame, the next one a frame later.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(baker->Baked().size(), 1u);
    EXPECT_FALSE(baker->IsDone());
    EXPECT_EQ(device.CurrentStats().dispatches, 1u);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(baker->Baked().size(), 2u);
    EXPECT_TRUE(baker->IsDone());
    EXPECT_EQ(device.CurrentStats().dispatches, 2u);
    // The record buffers were released again; only the textures stay.
    EXPECT_EQ(device.LiveBufferCount(), 0u);
    EXPECT_EQ(device.LiveTextureCount(), 6u);  // position, normal and pose of each clip
}

TEST(AnimatorTextureBakeDispatchTest, TheKernelGetsItsRecordsTexturesAndThreadGroups) {
    RecordingDevice device;
    std::string error;
    auto context = engine::RenderContext::Create(device, &error);
    ASSERT_TRUE(context) << error;
    engine::RenderContext::SetCurrent(context.get());
    auto model = MakeArmModel(0.7f, {{"Long", 1.65f}});
    BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
    const struct {
        const char* clip;
        uint32_t frames;
        glm::uvec3 groups;  // floor(V / 8) + 1 by floor(frames / 8) + 1, V = 10
    } cases[] = {{"Lift", 16, {2, 3, 1}}, {"Long", 64, {2, 9, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        const size_t before = device.dispatches.size();
        const BakedAnimation* bake = library.FromModel("Arm", *model, 0, c.clip, &error);
        ASSERT_TRUE(bake) << error;
        ASSERT_EQ(device.dispatches.size(), before + 1);
        const RecordingDevice::Dispatched& d = device.dispatches.back();
        EXPECT_EQ(d.program, CrowdPrograms::Get(CrowdProgram::Bake));
        EXPECT_EQ(d.groups, c.groups);
        EXPECT_EQ(d.vertCount, 10);
        EXPECT_EQ(d.outPosition, bake->position);
        EXPECT_EQ(d.outNormal, bake->normal);
        EXPECT_EQ(d.outPose, bake->pose);
        // Frame-major records: record f * V + v is vertex v at normalised time f / frames.
        ASSERT_EQ(d.records.size(), 10u * c.frames);
        const float length = model->FindClip(c.clip)->duration;
        for (uint32_t f : {0u, 5u, c.frames - 1}) {
            for (size_t v : {0u, 7u, 9u}) {
                const float t = static_cast<float>(f) / static_cast<float>(c.frames) * length;
                const glm::vec3 expected = LiftPosition(*model, v, t, length);
                EXPECT_LT(glm::distance(d.records[f * 10 + v].position, expected), 1e-5f)
                    << "frame " << f << " vertex " << v;
            }
        }
    }
    // Nothing was read back, and no record buffer is left.
    EXPECT_EQ(device.reads, 0);
    EXPECT_EQ(device.LiveBufferCount(), 0u);
    ClearPresentationCaches();
    engine::RenderContext::SetCurrent(nullptr);
}

TEST_F(AnimatorTextureBakerTest, ClipsFollowTheControllerWhenOneIsGiven) {
    AnimatorTextureBaker* baker = MakeBaker("Arm", MakeArmModel(0.5f, {{"Idle", 1.0f}}));
    const std::filesystem::path file = DataFolder() / "Arm.controller.json";
    {
        std::ofstream out(file);
        out << R"({"name": "Arm", "parameters": [{"name": "Go", "type": "trigger"}],
                   "defaultState": "Rest",
                   "states": [{"name": "Rest", "clip": "Idle"}, {"name": "Still"},
                              {"name": "Up", "clip": "Lift"}, {"name": "Again", "clip": "Idle"}],
                   "transitions": [{"from": "*", "to": "Up", "conditions": [{"trigger": "Go"}]}]})";
    }
    // A controller path is a content path; an absolute one is refused by the content folder,
    // so the test's file is reached through an overlay.
    engine::ContentFS fs(BULWARK_SHIPPED_CONTENT, DataFolder());
    engine::Services::Get().content = &fs;
    baker->controller = "Arm.controller.json";
    FramesUntilDone(baker);
    engine::Services::Get().content = nullptr;
    ASSERT_EQ(baker->Baked().size(), 2u);
    EXPECT_EQ(baker->Baked()[0]->clip, "Idle");
    EXPECT_EQ(baker->Baked()[1]->clip, "Lift");
}

TEST_F(AnimatorTextureBakerTest, ProblemsAreLoggedWithTheObjectAndWhatIsWrong) {
    const uint64_t since = engine::Log::NextIndex();
    engine::GameObject* bare = scene.CreateObject("Bare");
    auto* lonely = bare->AddComponent<AnimatorTextureBaker>();
    AnimatorTextureBaker* misspelt = MakeBaker("Arm", MakeArmModel(0.5f));
    misspelt->clips = {"Lfit", "Lift"};
    AnimatorTextureBaker* broken = MakeBaker("Other", MakeArmModel(0.5f));
    broken->infoTexGen = "shaders/NoSuchBake.comp";
    Frames(3);
    EXPECT_TRUE(lonely->IsDone());
    EXPECT_TRUE(engine::Log::Contains(
        "AnimatorTextureBaker on 'Bare': no skinned mesh renderer with a model", since));
    EXPECT_TRUE(misspelt->IsDone());
    EXPECT_TRUE(engine::Log::Contains(
        "AnimatorTextureBaker on 'Arm': the model has no clip \"Lfit\"", since));
    ASSERT_EQ(misspelt->Baked().size(), 1u);  // the clip that exists is baked all the same
    EXPECT_TRUE(broken->IsDone());
    EXPECT_TRUE(broken->Baked().empty());
    EXPECT_TRUE(engine::Log::Contains("shaders/NoSuchBake.comp", since));
}

}  // namespace
}  // namespace game::testing
