// Every character and creature model shipped under content/models loads, its clips agree with
// its events file, and every clip samples and skins to finite, sensibly placed vertices.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/GltfImport.h"
#include "engine/animation/PoseSampler.h"
#include "engine/animation/Skinning.h"

namespace engine {
namespace {

// BULWARK_CONTENT_DIR must be defined by the build as a string literal; the tests read the shipped
// files from there and not copies.
const std::filesystem::path kModels = std::filesystem::path(BULWARK_CONTENT_DIR) / "models";

// Lists the .glb files directly inside the two folders, without descending into subfolders.
// Directory order is unspecified, so the list is sorted to make runs and their failure output
// repeatable.
std::vector<std::filesystem::path> AnimatedModels() {
    std::vector<std::filesystem::path> models;
    for (const char* folder : {"characters", "creatures"}) {
        // With an error code a missing folder gives an empty iteration instead of an exception.
        // The tests therefore assert that the list is not empty, or they would pass having checked
        // nothing.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(kModels / folder, ec)) {
            if (entry.path().extension() == ".glb") models.push_back(entry.path());
        }
    }
    std::sort(models.begin(), models.end());
    return models;
}

bool IsFinite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

// Largest distance of a vertex from the origin.
float Reach(const std::vector<glm::vec3>& points) {
    // Starting from 0 means that an empty list gives 0, which the caller refuses for the rest
    // pose.
    float reach = 0.0f;
    for (const glm::vec3& p : points)
        reach = std::max(reach, glm::length(p));
    return reach;
}

TEST(ContentModelsTest, EveryAnimatedModelLoadsAndSamples) {
    const std::vector<std::filesystem::path> models = AnimatedModels();
    ASSERT_FALSE(models.empty()) << "no character or creature models under " << kModels;

    // One sampler and one set of buffers serve all the models, so sampling and skinning must
    // replace what the previous figure left in them.
    PoseSampler sampler;
    std::vector<glm::mat4> joints;
    std::vector<glm::vec3> positions, normals;
    for (const std::filesystem::path& path : models) {
        SCOPED_TRACE(path.filename().string());
        GltfModel model;
        std::string error;
        ASSERT_TRUE(LoadGltfModel(path, model, error)) << error;
        ASSERT_FALSE(model.skeletons.empty()) << "an animated model needs a skin";
        ASSERT_FALSE(model.clips.empty()) << "an animated model needs clips";

        ClipLibrary events;
        ASSERT_TRUE(LoadClipEvents(ClipEventsPathFor(path), events, error)) << error;
        // Together with the loop over model.clips below, this makes the names agree both ways: no
        // event entry without a clip and no clip without an entry. Lengths may differ by 0.05 s,
        // so 1.00 against 1.04 passes.
        for (const AnimationClip& clip : events.Clips()) {
            const SkinnedClip* skinned = model.FindClip(clip.name);
            ASSERT_NE(skinned, nullptr)
                << "events name clip " << clip.name << ", which the model does not have";
            EXPECT_NEAR(skinned->duration, clip.length, 0.05f) << clip.name;
        }
        for (const SkinnedClip& clip : model.clips) {
            EXPECT_NE(events.Find(clip.name), nullptr)
                << "clip " << clip.name << " has no entry in the events file";
        }

        for (const MeshNode& node : model.meshNodes) {
            // A negative index marks a node without a skin, which has no skeleton to look up.
            if (node.skin < 0) continue;
            const Skeleton& skeleton = model.skeletons[node.skin];
            const MeshData& mesh = model.meshes[node.mesh];
            ASSERT_TRUE(mesh.HasSkinning()) << "skinned node " << node.name << " has no weights";
            // Sampling without a clip gives the pose that serves as the measure of the figure's
            // size.
            sampler.Sample(skeleton, nullptr, 0.0f, joints);
            SkinMesh(mesh, joints, positions, normals);
            // The bound for every clip comes from this: a rest reach of 2 allows poses up to 2 * 4
            // + 1 = 9. A reach of 0 would make the bound meaningless, hence the check that
            // follows.
            const float restReach = Reach(positions);
            ASSERT_GT(restReach, 0.0f);

            for (const SkinnedClip& clip : model.clips) {
                // Takes both ends and two points between: a 2 s clip is sampled at 0, 0.74, 1 and
                // 2. The exact end is where a search for the next key could run past the last one.
                for (float t : {0.0f, clip.duration * 0.37f, clip.duration * 0.5f, clip.duration}) {
                    SCOPED_TRACE(clip.name + " at " + std::to_string(t));
                    sampler.Sample(skeleton, &clip, t, joints);
                    ASSERT_EQ(joints.size(), skeleton.joints.size());
                    for (const glm::mat4& m : joints)
                        ASSERT_TRUE(IsFinite(m));
                    SkinMesh(mesh, joints, positions, normals);
                    // A pose may lie the figure down or stretch it, but never fling vertices far
                    // beyond the figure's own size.
                    EXPECT_LT(Reach(positions), restReach * 4.0f + 1.0f);
                    // Normals are checked apart from positions, since normalising a vector of zero
                    // length yields NaN even where the positions are sound.
                    for (const glm::vec3& n : normals) {
                        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
                    }
                }
            }
        }
    }
}

// A weapon hung from a node is placed from that node's chain alone: on every shipped figure, the
// chain sampled by itself gives exactly the transforms the whole pose gives, whatever the sampler
// sampled before.
TEST(ContentModelsTest, AChainSampledAloneMatchesTheWholePose) {
    const std::vector<std::filesystem::path> models = AnimatedModels();
    ASSERT_FALSE(models.empty());
    // Counts the skeletons that have the weapon node, so the check at the end can tell whether the
    // case the test is about ever came up.
    int weapons = 0;
    std::vector<glm::mat4> joints;
    for (const std::filesystem::path& path : models) {
        SCOPED_TRACE(path.filename().string());
        GltfModel model;
        std::string error;
        ASSERT_TRUE(LoadGltfModel(path, model, error)) << error;
        for (const Skeleton& skeleton : model.skeletons) {
            const int weapon = skeleton.FindNode("WeaponContainer");
            weapons += weapon >= 0 ? 1 : 0;
            const int last = static_cast<int>(skeleton.nodes.size()) - 1;
            // A skeleton without the weapon node still takes part, with its last node as the
            // target.
            const std::vector<int> targets =
                weapon >= 0 ? std::vector<int>{weapon} : std::vector<int>{last};
            const NodeSet set = NodeSet::WithAncestors(skeleton, targets);
            // Follows the parents from the target up to the root, whose parent is negative. A
            // node's transform builds on its ancestors, so one missing from the set would leave
            // the chain wrong.
            for (int node = targets[0]; node >= 0; node = skeleton.nodes[node].parent)
                ASSERT_TRUE(set.member[static_cast<size_t>(node)]) << "ancestor " << node;
            ASSERT_TRUE(std::is_sorted(set.nodes.begin(), set.nodes.end()));

            PoseSampler whole, chain;
            for (size_t c = 0; c < model.clips.size(); ++c) {
                const SkinnedClip& clip = model.clips[c];
                // The chain sampler last held another clip's whole pose.
                const SkinnedClip& before = model.clips[(c + 1) % model.clips.size()];
                for (float t : {0.0f, clip.duration * 0.37f, clip.duration}) {
                    SCOPED_TRACE(clip.name + " at " + std::to_string(t));
                    // Fills the chain sampler with another pose first, so a node of the set that
                    // SampleNodes failed to renew would keep a stale transform and show up below.
                    chain.Sample(skeleton, &before, before.duration * 0.5f, joints);
                    chain.SampleNodes(skeleton, &clip, t, set);
                    whole.Sample(skeleton, &clip, t, joints);
                    // Only nodes of the set are compared, as SampleNodes is asked for no others.
                    // The comparison is byte for byte, without tolerance, so both paths must do
                    // the same arithmetic in the same order.
                    for (int node : set.nodes) {
                        const size_t i = static_cast<size_t>(node);
                        ASSERT_EQ(std::memcmp(&chain.NodeTransforms()[i],
                                              &whole.NodeTransforms()[i], sizeof(glm::mat4)),
                                  0)
                            << "node " << skeleton.nodes[i].name;
                    }
                }
            }
        }
    }
    EXPECT_GT(weapons, 0) << "no figure holds a weapon node";
}

}  // namespace
}  // namespace engine
