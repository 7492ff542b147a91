// The animator with and without something that reads its pose: clip events fire at the same
// times and states change alike whether the model is drawn, hung with a bone attachment or read
// by nothing; the pose is sampled only when a reader asks, and then it is the current one. A
// figure drawn from its baked clips (BakedSkinnedRenderer) shows the pose the skinned figure
// would, in one draw with the others of its model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "TestModels.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/PoseSampler.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/AnimationEventReceiver.h"
#include "game/presentation/Animator.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/BakedSkinnedRenderer.h"
#include "game/presentation/CreatureBatches.h"

namespace game::testing {
namespace {

constexpr const char* kClips = R"({"clips": {
    "Lift": {"length": 0.5, "loop": true,
             "events": [{"time": 0.1, "function": "Shoot"}, {"time": 0.4, "function": "Reload"}]},
    "Turn": {"length": 0.5, "loop": false, "events": [{"time": 0.5, "function": "Done"}]}
}})";

constexpr const char* kController = R"({
  "parameters": [{"name": "Shoot", "type": "trigger"}, {"name": "Grenade", "type": "trigger"}],
  "defaultState": "Shoot",
  "states": [{"name": "Shoot", "clip": "Lift"}, {"name": "Grenade", "clip": "Turn"}],
  "transitions": [
    {"from": "*", "to": "Grenade", "conditions": [{"trigger": "Grenade"}]},
    {"from": "Grenade", "to": "Shoot", "exitTime": 1.0}
  ]
})";

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrames = 150;
constexpr int kGrenadeFrame = 47;  // the trigger set before this frame runs

// What the animator did on a frame: the events it fired and the state it ended in.
struct FrameRecord {
    std::vector<std::string> events;
    std::string state;
    bool operator==(const FrameRecord&) const = default;
};

class Recorder : public engine::Component, public AnimationEventReceiver {
public:
    std::vector<std::string>* events = nullptr;
    void OnAnimationEvent(std::string_view functionName) override {
        if (events) events->emplace_back(functionName);
    }
};

bool SameMatrices(const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::mat4)) == 0;
}

class AnimatorPoseTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        std::ofstream(DataFolder() / "Arm.events.json") << kClips;
        std::ofstream(DataFolder() / "Arm.controller.json") << kController;
        // The test's clips over the shipped content (the baked figures' shaders).
        content_ = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT, DataFolder());
        engine::Services::Get().content = content_.get();
        model = MakeArmModel(0.5f);
        asset = ModelAssetOf(model, "Arm");
    }
    void TearDown() override {
        PresentationFixture::TearDown();
        engine::Services::Get().content = nullptr;
    }

    // A figure with the arm model and the recorder; hidden from the camera unless `drawn`;
    // drawn from its baked clips when `baked`.
    Animator* MakeFigure(bool drawn, bool attached, bool baked = false) {
        engine::GameObject* o = scene.CreateObject("Figure");
        o->SetActive(false);
        if (!drawn) o->layer = 30;
        camera->cullingMask = ~(1 << 30);
        if (baked) {
            skin = o->AddComponent<BakedSkinnedRenderer>();
        } else {
            skin = o->AddComponent<engine::SkinnedMeshRenderer>();
        }
        skin->model = asset;
        o->AddComponent<Recorder>()->events = &current_.events;
        if (attached) {
            engine::GameObject* hand = scene.CreateObject("WeaponContainer", o);
            hand->AddComponent<BoneAttachment>()->node = "Hand";
            weapon = &hand->GetTransform();
        }
        auto* animator = o->AddComponent<Animator>();
        animator->clips = "Arm.events.json";
        animator->controller = "Arm.controller.json";
        o->SetActive(true);
        return animator;
    }

    // Runs the figure's frames, rendering them when `render`; the record of each frame.
    std::vector<FrameRecord> Play(Animator* animator, bool render) {
        std::vector<FrameRecord> records;
        for (int f = 0; f < kFrames; ++f) {
            if (f == kGrenadeFrame) animator->SetTrigger("Grenade");
            current_ = {};
            if (render) {
                Frame();
            } else {
                scene.Frame(kStep);
            }
            current_.state = std::string(animator->CurrentStateName());
            records.push_back(current_);
        }
        return records;
    }

    // The same frames on a bare runtime: what the animator must do whatever reads it.
    std::vector<FrameRecord> Expected() {
        engine::ClipLibrary clips;
        auto controller = std::make_shared<engine::AnimatorController>();
        std::string error;
        EXPECT_TRUE(engine::ParseClipEvents(kClips, "Arm.events.json", clips, error)) << error;
        EXPECT_TRUE(
            engine::ParseAnimatorController(kController, "Arm.controller.json", *controller, error))
            << error;
        engine::AnimatorRuntime runtime;
        EXPECT_TRUE(runtime.Initialize(controller, clips, error)) << error;
        FrameRecord record;
        runtime.SetEventCallback([&](std::string_view name) { record.events.emplace_back(name); });
        std::vector<FrameRecord> records;
        for (int f = 0; f < kFrames; ++f) {
            if (f == kGrenadeFrame) runtime.SetTrigger("Grenade");
            record = {};
            runtime.Update(kStep);
            record.state = std::string(runtime.CurrentStateName());
            records.push_back(record);
        }
        return records;
    }

    // The whole pose the animator's current clip and time give.
    engine::PoseSampler FreshPose(const Animator& animator, std::vector<glm::mat4>& joints) {
        engine::PoseSampler sampler;
        const engine::AnimationClip* playing = animator.CurrentClip();
        sampler.Sample(model->skeletons[0], playing ? model->FindClip(playing->name) : nullptr,
                       animator.CurrentClipTime(), joints);
        return sampler;
    }

    std::shared_ptr<engine::GltfModel> model;
    std::shared_ptr<const engine::Asset> asset;
    engine::SkinnedMeshRenderer* skin = nullptr;
    engine::Transform* weapon = nullptr;

private:
    std::unique_ptr<engine::ContentFS> content_;
    FrameRecord current_;
};

TEST_F(AnimatorPoseTest, EventsAndStatesDoNotDependOnWhatReadsThePose) {
    struct Case {
        const char* name;
        bool drawn;
        bool attached;
        bool render;
        bool baked = false;
    };
    const std::vector<FrameRecord> expected = Expected();
    int fired = 0;
    for (const FrameRecord& r : expected)
        fired += static_cast<int>(r.events.size());
    ASSERT_GT(fired, 8);  // both clips' events, over several loops
    ASSERT_EQ(expected.back().state, "Shoot");
    for (const Case& c :
         {Case{"headless, nothing reads", false, false, false},
          Case{"rendered, but off the camera", false, false, true},
          Case{"drawn", true, false, true},
          Case{"a weapon in the hand, headless", false, true, false},
          Case{"drawn from its bake, a weapon in the hand", true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        Animator* animator = MakeFigure(c.drawn, c.attached, c.baked);
        EXPECT_EQ(Play(animator, c.render), expected);
        scene.Destroy(&animator->GetObject());
        scene.Frame(kStep);
    }
}

TEST_F(AnimatorPoseTest, APoseIsSampledOnlyWhenAReaderAsks) {
    Animator* animator = MakeFigure(false, false);
    Play(animator, false);
    EXPECT_TRUE(skin->jointMatrices.empty()) << "nothing read the pose, yet it was sampled";

    std::vector<glm::mat4> joints;
    FreshPose(*animator, joints);
    skin->RefreshPose();
    EXPECT_TRUE(SameMatrices(skin->jointMatrices, joints));

    // The next frames move the arm; the renderer sees the new pose as soon as it asks.
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_TRUE(SameMatrices(skin->jointMatrices, joints)) << "posed without being asked";
    FreshPose(*animator, joints);
    skin->RefreshPose();
    EXPECT_TRUE(SameMatrices(skin->jointMatrices, joints));
}

TEST_F(AnimatorPoseTest, ADrawnFigureIsPosedAsItIsDrawn) {
    Animator* animator = MakeFigure(true, false);
    std::vector<glm::mat4> joints;
    for (int f = 0; f < 20; ++f) {
        Frame();
        FreshPose(*animator, joints);
        ASSERT_TRUE(SameMatrices(skin->jointMatrices, joints)) << "frame " << f;
    }
}

TEST_F(AnimatorPoseTest, ABoneAttachmentFollowsItsNodeEveryFrameWithNothingDrawn) {
    Animator* animator = MakeFigure(false, true);
    std::vector<glm::mat4> joints;
    const int hand = model->skeletons[0].FindNode("Hand");
    for (int f = 0; f < 40; ++f) {
        scene.Frame(kStep);
        const engine::PoseSampler pose = FreshPose(*animator, joints);
        const glm::mat4& m = pose.NodeTransforms()[static_cast<size_t>(hand)];
        ASSERT_EQ(weapon->LocalPosition(), glm::vec3(m[3])) << "frame " << f;
    }
    EXPECT_GT(weapon->LocalPosition().y, 0.0f);  // the lift raised the hand
}

TEST_F(AnimatorPoseTest, ARendererOutlivingItsAnimatorKeepsItsLastPose) {
    Animator* animator = MakeFigure(true, false);
    Frames(10);
    const std::vector<glm::mat4> last = skin->jointMatrices;
    ASSERT_FALSE(last.empty());
    scene.Destroy(animator);
    Frames(3);
    EXPECT_EQ(skin->poser, nullptr);
    EXPECT_TRUE(SameMatrices(skin->jointMatrices, last));
}

// Where vertex v stands in a baked clip as the Soldier program reads it: rows from `firstRow`,
// the sample at normalised time phase * frames, wrapping to the first or holding the last.
glm::vec3 BakedPosition(const HalfTexture& positions, const glm::vec4& look, int v) {
    const int firstRow = static_cast<int>(look.x);
    const int frames = static_cast<int>(look.y);
    const bool loop = look.w > 0.5f;
    float f = loop ? (look.z - std::floor(look.z)) * static_cast<float>(frames)
                   : std::min(std::clamp(look.z, 0.0f, 1.0f) * static_cast<float>(frames),
                              static_cast<float>(frames) - 1.0f);
    const int f0 = static_cast<int>(std::floor(f)) % frames;
    const int f1 = loop ? (f0 + 1) % frames : std::min(f0 + 1, frames - 1);
    const float t = f - std::floor(f);
    return glm::mix(glm::vec3(positions.At(v, firstRow + f0)),
                    glm::vec3(positions.At(v, firstRow + f1)), t);
}

TEST_F(AnimatorPoseTest, ABakedFigureShowsTheSkinnedPoseOfItsClipAndTime) {
    BakedAnimationLibrary::Get().SetKeepCpuCopies(true);
    Animator* animator = MakeFigure(true, true, true);
    const BakedAnimation* bake = BakedAnimationLibrary::Get().Find("Arm", "Lift+Turn");
    ASSERT_TRUE(bake) << "both clips of the model, stacked in one bake";
    ASSERT_EQ(bake->sections.size(), 2u);
    const std::vector<glm::mat4> none;
    const int hand = model->skeletons[0].FindNode("Hand");
    std::vector<glm::mat4> joints;
    bool turned = false;
    for (int f = 0; f < kFrames; ++f) {
        if (f == kGrenadeFrame) animator->SetTrigger("Grenade");
        const engine::FrameStats& stats = Frame();
        SCOPED_TRACE("frame " + std::to_string(f) + ", " +
                     std::string(animator->CurrentStateName()));
        ASSERT_EQ(stats.drawCalls, 1u);
        const auto* records =
            CreatureBatches::LastRecords(skin->mesh.get(), skin->sharedMaterial.get());
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 1u);
        EXPECT_TRUE(skin->jointMatrices.empty()) << "the baked figure's joints were sampled";
        const glm::vec4 look = records->front().look;
        const float t = animator->CurrentClipTime();
        const bool lifting = animator->CurrentStateName() == "Shoot";
        for (int v : {0, 7, 9}) {
            const glm::vec3 want = lifting ? LiftPosition(*model, static_cast<size_t>(v), t, 0.5f)
                                           : TurnPosition(*model, static_cast<size_t>(v), t, 0.5f);
            // The turn's step keys fall between two samples, and a loop's last sample blends
            // into its first (the bake of a loop holds no end sample: the game's loops end
            // where they start, this lift does not); elsewhere the pose is exact to the
            // bake's half floats.
            if (!lifting && std::abs(t - 0.25f) < 0.5f / 16.0f) continue;
            if (lifting && t > 0.5f * 15.0f / 16.0f) continue;
            turned = turned || (!lifting && t > 0.3f);
            EXPECT_NEAR(glm::distance(BakedPosition(bake->cpuPosition, look, v), want), 0.0f, 0.01f)
                << "vertex " << v << " at clip time " << t;
        }
        // The weapon still hangs from the hand.
        const engine::PoseSampler pose = FreshPose(*animator, joints);
        EXPECT_EQ(weapon->LocalPosition(),
                  glm::vec3(pose.NodeTransforms()[static_cast<size_t>(hand)][3]));
    }
    EXPECT_TRUE(turned) << "the turn was never compared after its step";
    BakedAnimationLibrary::Get().SetKeepCpuCopies(false);
}

TEST_F(AnimatorPoseTest, BakedFiguresOfOneModelAreOneDrawWhateverTheirClips) {
    std::vector<Animator*> animators;
    for (int i = 0; i < 6; ++i)
        animators.push_back(MakeFigure(true, false, true));
    Frames(3);
    animators[1]->SetTrigger("Grenade");
    animators[4]->SetTrigger("Grenade");
    const engine::FrameStats& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.instances, 6u);
    const auto* records =
        CreatureBatches::LastRecords(skin->mesh.get(), skin->sharedMaterial.get());
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 6u);
    const auto& sections = static_cast<BakedSkinnedRenderer*>(skin)->Sections();
    ASSERT_EQ(sections.size(), 2u);
    int turning = 0;
    for (const CreatureBatches::Record& r : *records) {
        const bool turn = r.look.x == static_cast<float>(sections[1].firstRow);
        turning += turn ? 1 : 0;
        EXPECT_EQ(r.look.y, static_cast<float>(turn ? sections[1].frames : sections[0].frames));
        EXPECT_EQ(r.look.w, turn ? 0.0f : 1.0f) << "the turn holds its end, the lift loops";
    }
    EXPECT_EQ(turning, 2);
    // A figure put away leaves the draw.
    animators[0]->GetObject().SetActive(false);
    EXPECT_EQ(Frame().instances, 5u);
}

}  // namespace
}  // namespace game::testing
