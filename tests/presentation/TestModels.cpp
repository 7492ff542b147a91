/*
 * Builds a small skinned strip in code and gives formulas for where its vertices stand, so tests
 * can compare a sampler or bake with values worked out independently. The mesh, skeleton and clips
 * are tied together by index: channels name skeleton nodes, and vertices name joints. The position
 * formulas rely on those same numbers, so a change to the strip, the bindings or the keys must be
 * carried over to them.
 */
#include "TestModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/scene/Mesh.h"

namespace game::testing {

namespace {

// The keys replace the hand's whole translation, so both repeat its rest offset x = 1; leaving it
// out would pull the hand back to the root.
engine::AnimationChannel Lift(float length) {
    engine::AnimationChannel c;
    c.node = 1;
    c.path = engine::ChannelPath::Translation;
    c.times = {0.0f, length};
    c.values = {glm::vec4(1, 0, 0, 0), glm::vec4(1, 2, 0, 0)};
    return c;
}

}  // namespace

std::shared_ptr<engine::GltfModel> MakeArmModel(float liftLength,
                                                const std::vector<NamedLength>& extraClips) {
    auto model = std::make_shared<engine::GltfModel>();
    model->source = "arm.glb";
    engine::MeshData mesh;
    mesh.name = "Arm_Mesh";
    // Five columns at x = 0, 0.5, 1, 1.5 and 2, each with a lower and an upper vertex, so column k
    // owns vertices 2k and 2k + 1.
    for (int k = 0; k < 5; ++k) {
        for (float y : {-0.1f, 0.1f}) {
            const float x = 0.5f * static_cast<float>(k);
            mesh.positions.push_back({x, y, 0.0f});
            mesh.normals.push_back({0.0f, 0.0f, 1.0f});
            mesh.joints.push_back({x < 1.5f ? 0 : 1, 0, 0, 0});
            // The full weight on one joint means no blending, which is what lets the position
            // formulas look at a single joint.
            mesh.weights.push_back({1.0f, 0.0f, 0.0f, 0.0f});
        }
    }
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t a = 2 * k;
        // Two triangles per quad, both wound counter-clockwise seen from +z to match the normals:
        // quad 0 gives 0, 2, 1 and 1, 2, 3.
        mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    mesh.subMeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size()), -1});
    model->meshes.push_back(mesh);

    engine::Skeleton skeleton;
    skeleton.name = "Arm";
    skeleton.nodes.push_back({"Root", -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
    skeleton.nodes.push_back(
        {"Hand", 0, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
    skeleton.joints = {0, 1};
    // The second matrix undoes the hand's rest offset, so the rest pose leaves the vertices where
    // they were built. Lifted by 2, the vertex at (1.5, 0.1) goes to (1.5, 2.1).
    skeleton.inverseBindMatrices = {glm::mat4(1.0f),
                                    glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0))};
    model->skeletons.push_back(skeleton);
    model->meshNodes.push_back({"Arm_Mesh", 0, 0, 0, glm::mat4(1.0f)});

    engine::SkinnedClip lift;
    lift.name = "Lift";
    lift.duration = liftLength;
    lift.channels.push_back(Lift(liftLength));
    model->clips.push_back(lift);

    engine::SkinnedClip turn;
    turn.name = "Turn";
    turn.duration = liftLength;
    engine::AnimationChannel c;
    c.node = 0;
    c.path = engine::ChannelPath::Rotation;
    c.interpolation = engine::KeyInterpolation::Step;
    c.times = {0.0f, liftLength / 2.0f, liftLength};
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Channel values are stored x, y, z, w while glm's constructor takes w first; hence the
    // identity is (0, 0, 0, 1) below and quat(1, 0, 0, 0) above.
    const glm::vec4 q(quarter.x, quarter.y, quarter.z, quarter.w);
    c.values = {glm::vec4(0, 0, 0, 1), q, q};
    turn.channels.push_back(c);
    model->clips.push_back(turn);

    for (const NamedLength& extra : extraClips) {
        engine::SkinnedClip clip;
        clip.name = extra.name;
        clip.duration = extra.length;
        clip.channels.push_back(Lift(extra.length));
        model->clips.push_back(clip);
    }
    return model;
}

std::shared_ptr<engine::GltfModel> MakeHeldArmModel(const std::vector<NamedLength>& heights) {
    auto model = MakeArmModel(1.0f);
    // Drops "Lift" and "Turn", so the length passed above has no influence on the result.
    model->clips.clear();
    for (const NamedLength& h : heights) {
        engine::SkinnedClip clip;
        clip.name = h.name;
        clip.duration = 0.5f;
        engine::AnimationChannel c;
        c.node = 1;
        c.path = engine::ChannelPath::Translation;
        c.times = {0.0f, 0.5f};
        c.values = {glm::vec4(1, h.length, 0, 0), glm::vec4(1, h.length, 0, 0)};
        clip.channels.push_back(c);
        model->clips.push_back(clip);
    }
    return model;
}

std::shared_ptr<const engine::Asset> ModelAssetOf(std::shared_ptr<engine::GltfModel> model,
                                                  const std::string& name) {
    auto data = std::make_shared<engine::ModelAsset>();
    // The model is shared with the caller, whereas the meshes are converted here; a later change
    // to the model's mesh data doesn't reach them.
    data->model = model;
    for (const engine::MeshData& m : model->meshes)
        data->meshes.push_back(std::make_shared<engine::Mesh>(engine::Mesh::FromImported(m)));
    auto asset = std::make_shared<engine::Asset>();
    asset->name = name;
    asset->kind = "model";
    asset->path = "models/test/" + name + ".glb";
    asset->data = data;
    return asset;
}

glm::vec3 LiftPosition(const engine::GltfModel& model, size_t v, float t, float length) {
    const engine::MeshData& mesh = model.meshes[0];
    glm::vec3 p = mesh.positions[v];
    // Expects t within 0..length and doesn't clamp it. At t = 0.1 of a 0.4 s clip the hand's
    // vertices stand 0.5 higher.
    if (mesh.joints[v][0] == 1) p.y += 2.0f * t / length;
    return p;
}

glm::vec3 TurnPosition(const engine::GltfModel& model, size_t v, float t, float length) {
    const glm::vec3 p = model.meshes[0].positions[v];
    // At exactly half the length the turn has already happened, as with the step key: (2, 0.1, 0)
    // becomes (0, 0.1, -2).
    if (t < length / 2.0f) return p;
    // A quarter turn about +y takes x to -z.
    return {p.z, p.y, -p.x};
}

}  // namespace game::testing
