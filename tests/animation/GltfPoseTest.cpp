// A two-joint model built here with tinygltf: an "Armature" node moved 1 along x, a "Root" joint
// under it and a "Child" joint one unit above the root. The clip "Bend" turns Root about z from 0
// to 90 degrees (linear, over one second) and snaps Child to 90 degrees about x at 0.5 s (step).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/GltfImport.h"
#include "engine/animation/PoseSampler.h"
#include "engine/animation/Skinning.h"
#include "tests/support/TempPath.h"

namespace engine {
namespace {

// A quarter turn in radians, the unit glm::angleAxis expects.
constexpr float kQuarterTurn = 1.57079632679f;

// Collects a glTF model whose binary data all sits in one buffer. Callers add data through
// Accessor, which returns the index to store in skins, primitives and samplers, fill in the rest
// of the model directly, and call Bytes last to get the finished file.
class GlbBuilder {
public:
    // Accessor writes to buffer 0, so that buffer has to exist from the start.
    GlbBuilder() { model.buffers.emplace_back(); }

    // Appends the values to the buffer, describes them with a new view and a new accessor, and
    // returns the accessor's index. T must match componentType, because the values are copied byte
    // for byte. The values are a flat list: nine floats read as VEC3 make three elements.
    template <typename T>
    int Accessor(const std::vector<T>& values, int componentType, int type, bool normalized = false,
                 int target = 0) {
        // glTF wants data aligned to its component size, so each block starts on a multiple of 4.
        // The three 16-bit indices take 6 bytes, for example, and the key times added after them
        // need 2 bytes of padding.
        std::vector<unsigned char>& buffer = model.buffers[0].data;
        while (buffer.size() % 4 != 0)
            buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Read after the padding and before the insert, so it is the place where the new bytes
        // will start.
        view.byteOffset = buffer.size();
        view.byteLength = values.size() * sizeof(T);
        view.target = target;
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        buffer.insert(buffer.end(), bytes, bytes + view.byteLength);
        model.bufferViews.push_back(view);

        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.normalized = normalized;
        // The count is in elements, not bytes or components: 36 bytes of VEC3 floats give 36 / (4
        // * 3) = 3.
        accessor.count = view.byteLength / (tinygltf::GetComponentSizeInBytes(componentType) *
                                            tinygltf::GetNumComponentsInType(type));
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    // Writes the model in the binary form, without pretty printing. The string is only a byte
    // container here; it keeps its length, so zero bytes in the data do not cut it short.
    std::vector<unsigned char> Bytes() {
        std::ostringstream out;
        tinygltf::TinyGLTF writer;
        writer.WriteGltfSceneToStream(&model, out, false, true);
        const std::string text = out.str();
        return {text.begin(), text.end()};
    }

    tinygltf::Model model;
};

glm::quat AboutZ(float angle) {
    return glm::angleAxis(angle, glm::vec3(0, 0, 1));
}
glm::quat AboutX(float angle) {
    return glm::angleAxis(angle, glm::vec3(1, 0, 0));
}

struct TestModel {
    // Breaks a part of the model on purpose, for the error cases.
    enum class Fault { None, JointBeyondSkin, IndexBeyondVertices, TruncatedPositions, TwoParents };

    // Builds the model as file bytes. Each fault changes one detail and leaves the rest valid, so
    // that a load error can be traced to that detail.
    static std::vector<unsigned char> Build(Fault fault = Fault::None) {
        GlbBuilder b;
        tinygltf::Model& m = b.model;
        m.asset.version = "2.0";

        // Returns the node's index, not a pointer, because adding further nodes may move the
        // vector's contents. An empty translation leaves the node at its parent's origin.
        auto node = [&](const char* name, std::vector<double> translation) {
            tinygltf::Node n;
            n.name = name;
            n.translation = std::move(translation);
            m.nodes.push_back(n);
            return static_cast<int>(m.nodes.size()) - 1;
        };
        const int armature = node("Armature", {1, 0, 0});
        const int root = node("Root", {});
        const int child = node("Child", {0, 1, 0});
        const int body = node("Body", {});
        // Body hangs under Armature and so also stands 1 along x, though it has no translation of
        // its own.
        m.nodes[armature].children = {root, body};
        m.nodes[root].children = {child};
        // Child is then listed under both Root and Body, which breaks the rule that glTF nodes
        // form trees.
        if (fault == Fault::TwoParents) m.nodes[body].children = {child};

        // Inverse bind matrices: the inverse of each joint's world transform at rest.
        const glm::mat4 rootWorld = glm::translate(glm::mat4(1), {1, 0, 0});
        const glm::mat4 childWorld = rootWorld * glm::translate(glm::mat4(1), {0, 1, 0});
        // Room for two matrices of 16 floats. glm and glTF both store matrices column by column,
        // so 64 bytes can be copied for each without transposing.
        std::vector<float> inverseBind(32);
        std::memcpy(inverseBind.data(), &glm::inverse(rootWorld)[0][0], 64);
        std::memcpy(inverseBind.data() + 16, &glm::inverse(childWorld)[0][0], 64);
        tinygltf::Skin skin;
        skin.name = "Rig";
        // Vertex joint numbers are positions in this list, not node indices: 0 is Root and 1 is
        // Child. The inverse bind matrices must be in the same order.
        skin.joints = {root, child};
        skin.inverseBindMatrices =
            b.Accessor(inverseBind, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);
        m.skins.push_back(skin);

        // Three vertices: on the root, on the child's tip, and at the child joint shared half
        // and half.
        std::vector<float> positions = {1, 0, 0, 1, 2, 0, 1, 1, 0};
        // Keeps six floats, enough for two vertices out of three.
        if (fault == Fault::TruncatedPositions) positions.resize(6);
        const std::vector<float> normals = {0, 0, 1, 0, 1, 0, 1, 0, 0};
        // One RGBA colour per vertex. The bytes are stored as normalized values, so the second
        // vertex's alpha of 128 is read as 128 / 255, about 0.502.
        const std::vector<uint8_t> colours = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
        // Four joint numbers per vertex. The fault gives the third vertex joint 2 in a skin whose
        // joints are 0 and 1; that entry has weight 0.5, so it is not an unused slot.
        const std::vector<uint8_t> joints = {
            0, 0, 0, 0, 1, 0, 0, 0, static_cast<uint8_t>(fault == Fault::JointBeyondSkin ? 2 : 0),
            1, 0, 0};
        // Each vertex's weights add up to 1, which keeps a blend of joint matrices from scaling
        // the vertex.
        const std::vector<float> weights = {1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0};
        const std::vector<uint16_t> indices = {
            0, 1, static_cast<uint16_t>(fault == Fault::IndexBeyondVertices ? 7 : 2), 0, 0};
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        // The model has no materials list. The loader is expected to pass the number on as it is,
        // which the geometry test checks.
        primitive.material = 3;
        primitive.attributes["POSITION"] =
            b.Accessor(positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
        if (fault == Fault::TruncatedPositions) {
            // Three positions need 36 bytes but the view holds 24. The normals follow in the same
            // buffer, so the overrun leaves the view but not the buffer, and a check against the
            // buffer's size alone would miss it.
            m.accessors[primitive.attributes["POSITION"]].count = 3;  // claims more than it holds
        }
        primitive.attributes["NORMAL"] =
            b.Accessor(normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
        primitive.attributes["COLOR_0"] =
            b.Accessor(colours, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
        primitive.attributes["JOINTS_0"] =
            b.Accessor(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4);
        primitive.attributes["WEIGHTS_0"] =
            b.Accessor(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
        // Only the first three indices form the triangle; the other entries of the list are not
        // written.
        const std::vector<uint16_t> triangle(indices.begin(), indices.begin() + 3);
        primitive.indices =
            b.Accessor(triangle, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
        tinygltf::Mesh mesh;
        mesh.name = "BodyMesh";
        mesh.primitives.push_back(primitive);
        m.meshes.push_back(mesh);
        m.nodes[body].mesh = 0;
        m.nodes[body].skin = 0;

        // The clip.
        tinygltf::Animation animation;
        animation.name = "Bend";
        // Adds one rotation track for a node. The values are quaternions in glTF's order x, y, z,
        // w, four floats for each key time, so two times need eight values. Sampler and channel
        // are added together, which lets the channel refer to the last sampler.
        auto channel = [&](int target, std::vector<float> times, std::vector<float> values,
                           const char* interpolation) {
            tinygltf::AnimationSampler sampler;
            sampler.input = b.Accessor(times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR);
            sampler.output = b.Accessor(values, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
            sampler.interpolation = interpolation;
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel c;
            c.sampler = static_cast<int>(animation.samplers.size()) - 1;
            c.target_node = target;
            c.target_path = "rotation";
            animation.channels.push_back(c);
        };
        const glm::quat z90 = AboutZ(kQuarterTurn);
        const glm::quat x90 = AboutX(kQuarterTurn);
        // Both tracks start from no rotation, 0, 0, 0, 1. Root's last key is at 1 s and Child's at
        // 0.5 s, so the clip's length comes from Root.
        channel(root, {0, 1}, {0, 0, 0, 1, z90.x, z90.y, z90.z, z90.w}, "LINEAR");
        channel(child, {0, 0.5f}, {0, 0, 0, 1, x90.x, x90.y, x90.z, x90.w}, "STEP");
        m.animations.push_back(animation);

        tinygltf::Scene scene;
        // Only the top node is listed; the others are reached through its children.
        scene.nodes = {armature};
        m.scenes.push_back(scene);
        m.defaultScene = 0;
        return b.Bytes();
    }
};

// The joint matrices the clip must give at time t, worked out from the rig above.
std::vector<glm::mat4> ExpectedJointMatrices(float t) {
    const glm::mat4 armature = glm::translate(glm::mat4(1), {1, 0, 0});
    // Beyond the last key the turn stays at 90 degrees. Times before 0 are not handled here, so
    // callers must pass 0 or more.
    const glm::mat4 rootTurn = glm::mat4_cast(AboutZ(kQuarterTurn * std::min(t, 1.0f)));
    // A step key holds from its own time on, so 0.5 itself already gives the full turn.
    const glm::mat4 childTurn = glm::mat4_cast(AboutX(t >= 0.5f ? kQuarterTurn : 0.0f));
    const glm::mat4 up = glm::translate(glm::mat4(1), {0, 1, 0});
    // Parents multiply from the left, so Child takes on Root's turn and swings about Root before
    // its own turn applies.
    const glm::mat4 rootWorld = armature * rootTurn;
    const glm::mat4 childWorld = rootWorld * up * childTurn;
    // Each result first takes a vertex from its rest place into the joint's space and then to the
    // joint's new place. Both come out as the identity when no joint has turned.
    return {rootWorld * glm::inverse(armature), childWorld * glm::inverse(armature * up)};
}

// Compares element by element and names the failing column and row; glm indexes the column first.
void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "column " << c << " row " << r;
        }
    }
}

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Writes the intact model to a temporary file and loads it again, so each test starts from a model
// that has been through the real file path.
class GltfPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<unsigned char> bytes = TestModel::Build();
        path = bulwark::test::TempPath("TwoJoints.glb");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded. Binary mode keeps newline bytes from being changed on Windows.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::string error;
        ASSERT_TRUE(LoadGltfModel(path, model, error)) << error;
    }

    std::filesystem::path path;
    GltfModel model;
};

TEST_F(GltfPoseTest, LoadsHierarchySkinAndClip) {
    ASSERT_EQ(model.skeletons.size(), 1u);
    const Skeleton& skeleton = model.skeletons[0];
    EXPECT_EQ(skeleton.name, "Rig");
    ASSERT_EQ(skeleton.nodes.size(), 4u);
    ASSERT_EQ(skeleton.joints.size(), 2u);
    EXPECT_EQ(skeleton.nodes[skeleton.joints[0]].name, "Root");
    EXPECT_EQ(skeleton.nodes[skeleton.joints[1]].name, "Child");
    // FindJoint gives a position in the joint list, the number that vertices use. Armature is one
    // of the four nodes but not a joint, so it gives -1.
    EXPECT_EQ(skeleton.FindJoint("Child"), 1);
    EXPECT_EQ(skeleton.FindJoint("Armature"), -1);
    for (size_t i = 0; i < skeleton.nodes.size(); ++i) {
        // With parents first, world transforms can be worked out in one forward pass. For node 0
        // the check also demands a negative parent.
        EXPECT_LT(skeleton.nodes[i].parent, static_cast<int>(i)) << "parents come first";
    }
    EXPECT_EQ(skeleton.nodes[skeleton.nodes[skeleton.joints[1]].parent].name, "Root");

    ASSERT_EQ(model.clips.size(), 1u);
    const SkinnedClip* bend = model.FindClip("Bend");
    ASSERT_NE(bend, nullptr);
    EXPECT_FLOAT_EQ(bend->duration, 1.0f);
    ASSERT_EQ(bend->channels.size(), 2u);
    // Channels keep the file's order, so the second is Child's step track.
    EXPECT_EQ(bend->channels[1].interpolation, KeyInterpolation::Step);

    ASSERT_EQ(model.meshNodes.size(), 1u);
    EXPECT_EQ(model.meshNodes[0].name, "Body");
    EXPECT_EQ(model.meshNodes[0].skin, 0);
    // The offset comes from Armature alone, since Body itself was given no translation.
    ExpectMatrixNear(model.meshNodes[0].worldTransform, glm::translate(glm::mat4(1), {1, 0, 0}));
}

TEST_F(GltfPoseTest, LoadsMeshGeometry) {
    ASSERT_EQ(model.meshes.size(), 1u);
    const MeshData& mesh = model.meshes[0];
    EXPECT_EQ(mesh.name, "BodyMesh");
    ASSERT_EQ(mesh.VertexCount(), 3u);
    ExpectVecNear(mesh.positions[1], {1, 2, 0});
    ExpectVecNear(mesh.normals[2], {1, 0, 0});
    ASSERT_EQ(mesh.colors.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.colors[0].r, 1.0f);
    EXPECT_NEAR(mesh.colors[1].a, 128.0f / 255.0f, 1e-6f);
    ASSERT_TRUE(mesh.HasSkinning());
    // Joint numbers were written as bytes and indices as 16-bit values; the loader widens them to
    // 16 and 32 bits without changing the numbers.
    EXPECT_EQ(mesh.joints[2], glm::u16vec4(0, 1, 0, 0));
    EXPECT_FLOAT_EQ(mesh.weights[2].y, 0.5f);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
    ASSERT_EQ(mesh.subMeshes.size(), 1u);
    EXPECT_EQ(mesh.subMeshes[0].indexCount, 3u);
    EXPECT_EQ(mesh.subMeshes[0].material, 3);
}

TEST_F(GltfPoseTest, SamplesKnownJointMatrices) {
    const SkinnedClip& bend = *model.FindClip("Bend");
    PoseSampler sampler;
    std::vector<glm::mat4> joints;
    // Before, at and after the step key, beyond the end, and before the start.
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 3.0f, -1.0f}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        sampler.Sample(model.skeletons[0], &bend, t, joints);
        // Before the first key the clip holds its first pose, so -1 is compared with the pose at
        // 0. At 3 the last pose is held.
        const std::vector<glm::mat4> expected = ExpectedJointMatrices(std::max(t, 0.0f));
        ASSERT_EQ(joints.size(), 2u);
        ExpectMatrixNear(joints[0], expected[0]);
        ExpectMatrixNear(joints[1], expected[1]);
    }
    // The rest pose gives identity skinning matrices.
    sampler.Sample(model.skeletons[0], nullptr, 0.0f, joints);
    ExpectMatrixNear(joints[0], glm::mat4(1));
    ExpectMatrixNear(joints[1], glm::mat4(1));
}

TEST_F(GltfPoseTest, SkinsVerticesToKnownPlaces) {
    std::vector<glm::mat4> joints;
    SamplePose(model.skeletons[0], *model.FindClip("Bend"), 1.0f, joints);
    std::vector<glm::vec3> positions, normals;
    SkinMesh(model.meshes[0], joints, positions, normals);
    ASSERT_EQ(positions.size(), 3u);
    // Root turned a quarter about z around (1, 0, 0): the child joint swings to the origin; the
    // child's quarter turn about x points its tip (and the up-facing normal) along +z.
    ExpectVecNear(positions[0], {1, 0, 0});
    // The tip starts one unit above the child joint. The quarter turn about x sends that unit from
    // y to z, and the root's turn about z leaves z alone. Body's own offset must not be added: a
    // skinned mesh is placed by its joints only, so the first vertex stays at x = 1 and does not
    // move to 2.
    ExpectVecNear(positions[1], {0, 0, 1});
    // This vertex sits on the child joint, so both of its joint matrices bring it to the origin
    // and the half and half blend does as well.
    ExpectVecNear(positions[2], {0, 0, 0});
    ExpectVecNear(normals[0], {0, 0, 1});
    ExpectVecNear(normals[1], {0, 0, 1});
    ExpectVecNear(normals[2], {0, 1, 0});

    // Halfway: the root at 45 degrees, the child already snapped.
    SamplePose(model.skeletons[0], *model.FindClip("Bend"), 0.5f, joints);
    SkinMesh(model.meshes[0], joints, positions, normals);
    const float h = std::sqrt(0.5f);
    // At 45 degrees the child joint is at (1 - h, h, 0), about (0.293, 0.707, 0), and the tip
    // stands one unit along z from it.
    ExpectVecNear(positions[1], {1 - h, h, 1});
}

TEST(GltfImportErrorTest, ReportsWhatIsWrong) {
    struct Case {
        const char* name;
        TestModel::Fault fault;
        const char* errorPart;
    };
    const Case cases[] = {
        {"joint index beyond the skin", TestModel::Fault::JointBeyondSkin,
         "uses joint 2 but skin 0 has 2"},
        {"index beyond the vertices", TestModel::Fault::IndexBeyondVertices,
         "index 7 is beyond its 3 vertices"},
        {"accessor past its data", TestModel::Fault::TruncatedPositions, "POSITION"},
        {"node with two parents", TestModel::Fault::TwoParents, "has two parents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = TestModel::Build(c.fault);
        GltfModel model;
        // A marker that a failed load must leave in place, showing that the caller's model is not
        // filled in part.
        model.source = "untouched";
        std::string error;
        EXPECT_FALSE(LoadGltfModelFromMemory(bytes, true, "Broken.glb", model, error));
        EXPECT_NE(error.find("Broken.glb"), std::string::npos) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(model.source, "untouched");
    }
}

TEST(GltfImportErrorTest, MissingAndCorruptFiles) {
    GltfModel model;
    std::string error;
    EXPECT_FALSE(LoadGltfModel("/nonexistent/Zombie.glb", model, error));
    EXPECT_NE(error.find("Zombie.glb: file not found"), std::string::npos) << error;

    // The data opens with the glTF letters but ends after twelve bytes, so the loader cannot judge
    // a file by its first letters.
    const std::vector<unsigned char> garbage = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 99, 0, 0, 0};
    EXPECT_FALSE(LoadGltfModelFromMemory(garbage, true, "Garbage.glb", model, error));
    EXPECT_NE(error.find("Garbage.glb: not a readable glTF model"), std::string::npos) << error;

    std::vector<unsigned char> truncated = TestModel::Build();
    // The opening bytes are still those of a valid file, while the data they announce is cut off.
    // Only the file name is expected in the error.
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(LoadGltfModelFromMemory(truncated, true, "Half.glb", model, error));
    EXPECT_NE(error.find("Half.glb"), std::string::npos) << error;
}

TEST(SampleChannelTest, InterpolationModes) {
    AnimationChannel channel;
    channel.path = ChannelPath::Translation;
    channel.times = {1.0f, 3.0f};
    channel.values = {{0, 0, 0, 0}, {4, 8, 0, 0}};
    struct Case {
        KeyInterpolation interpolation;
        float time;
        float expectedX;
    };
    // The keys are at 1 s and 3 s with x at 0 and 4. Linear at 2.5 is three quarters of the way,
    // which gives 3, and times outside the keys hold the nearest key's value. Step keeps 0 at 2.9
    // and changes at 3.0 exactly.
    const Case cases[] = {
        {KeyInterpolation::Linear, 0.0f, 0.0f}, {KeyInterpolation::Linear, 2.0f, 2.0f},
        {KeyInterpolation::Linear, 2.5f, 3.0f}, {KeyInterpolation::Linear, 9.0f, 4.0f},
        {KeyInterpolation::Step, 2.9f, 0.0f},   {KeyInterpolation::Step, 3.0f, 4.0f},
    };
    for (const Case& c : cases) {
        channel.interpolation = c.interpolation;
        EXPECT_FLOAT_EQ(SampleChannel(channel, c.time).x, c.expectedX) << c.time;
    }
    // A cubic spline with zero tangents eases: halfway between keys it is halfway, a quarter of
    // the way it is at 5/32 of the rise (3u^2 - 2u^3).
    channel.interpolation = KeyInterpolation::CubicSpline;
    // A cubic track stores three entries per key, the incoming tangent, the value and the outgoing
    // tangent, so two keys need six. The 4 is the second key's value. At 1.5 s u is 0.25, and 3/16
    // - 2/64 = 5/32 of 4 gives 0.625.
    channel.values = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                      {0, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_NEAR(SampleChannel(channel, 2.0f).x, 2.0f, 1e-6f);
    EXPECT_NEAR(SampleChannel(channel, 1.5f).x, 4.0f * 5.0f / 32.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
