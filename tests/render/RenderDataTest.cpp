// CPU-side render data: mesh validation and shapes, image decoding errors, shader value lookup,
// fog factors and the vertex-animation bake sizes.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/Bitmap.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderMesh.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/VertexAnimation.h"

namespace engine {
namespace {

// Checks CPU-side render code by feeding it small hand-made inputs and comparing results with
// values that can be worked out on paper. Mesh faults run as a parameterised suite: a lambda
// damages a valid cube, and the validation message must then name both the mesh and the damage.
// Image tests write bytes into a temporary directory, made before each test and removed after it,
// and load them back by path. The remaining tests are plain tables or single calls that share no
// state, so they can run in any order.
struct MeshFault {
    const char* name;
    // Runs on a cube that has already passed validation, so it should introduce one fault and
    // leave the rest of the mesh valid.
    std::function<void(RenderMesh&)> breakIt;
    // A fragment of the message, matched as a substring, so the wording around it may change
    // without breaking the case.
    const char* expectedPart;
};

class MeshValidateTest : public ::testing::TestWithParam<MeshFault> {};

TEST_P(MeshValidateTest, NamesTheMeshAndTheFault) {
    RenderMesh m = MakeCube();
    m.name = "Zombie";
    // The untouched cube has to pass first, otherwise a message found later could come from the
    // cube itself and not from the injected fault.
    ASSERT_EQ(m.Validate(), "");
    GetParam().breakIt(m);
    const std::string e = m.Validate();
    EXPECT_NE(e.find("Zombie"), std::string::npos) << e;
    EXPECT_NE(e.find(GetParam().expectedPart), std::string::npos) << e;
}

// Test names in GoogleTest may not contain spaces, so the generator at the end builds them from
// the index (case0, case1 and so on) and not from the readable fault name.
INSTANTIATE_TEST_SUITE_P(
    Faults, MeshValidateTest,
    ::testing::Values(
        MeshFault{"short normals", [](RenderMesh& m) { m.normals.pop_back(); }, "normals"},
        MeshFault{"short uvs", [](RenderMesh& m) { m.uvs.resize(3); }, "uvs"},
        MeshFault{"joints without weights",
                  [](RenderMesh& m) { m.joints.assign(m.positions.size(), {}); }, "weights"},
        MeshFault{"index past the vertices", [](RenderMesh& m) { m.indices[4] = 999; },
                  "vertex 999"},
        MeshFault{"loose index", [](RenderMesh& m) { m.indices.push_back(0); }, "multiple of 3"},
        MeshFault{"sub-mesh past the end",
                  [](RenderMesh& m) {
                      // The cube has 36 indices. A range of 12 starting at 30 would end at 42, six
                      // past the last.
                      m.subMeshes = {{30, 12, 0}};
                  },
                  "sub-mesh 0"},
        MeshFault{"base vertex out of range",
                  [](RenderMesh& m) {
                      // The index range 0 to 36 is itself valid here. The fault appears only when
                      // the base vertex 20 is added to the indices, which pushes some beyond the
                      // vertex list.
                      m.subMeshes = {{0, 36, 20}};
                  },
                  "points at vertex"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RenderMeshTest, ShapesAreClosedAndFaceOutward) {
    for (const RenderMesh& m : {MakeCube(2.0f), MakeSphere(1.5f, 12, 8)}) {
        ASSERT_EQ(m.Validate(), "") << m.name;
        // Both shapes are convex, so the middle of their bounds lies inside them and serves as the
        // reference point for "outward".
        const glm::vec3 centre = m.ComputeBounds().Center();
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                            c = m.positions[m.indices[i + 2]];
            // The cross product follows the winding a, b, c, so this tests index order and not the
            // stored normals.
            const glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-6f) continue;  // degenerate at the sphere's poles
            // The vector from the centre to the triangle's centroid points outward. A positive dot
            // product means the winding agrees, and swapping two indices of a triangle would turn
            // it negative.
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f)
                << m.name << " triangle " << i / 3;
        }
    }
    // The argument of MakeCube is the full edge length, not half of it: 2 gives bounds of size 2.
    EXPECT_EQ(MakeCube(2.0f).ComputeBounds().Size(), glm::vec3(2.0f));
}

TEST(RenderMeshTest, RecalculatedNormalsMatchTheFaces) {
    RenderMesh cube = MakeCube(3.0f);
    const std::vector<glm::vec3> built = cube.normals;
    // Zeroing the normals first means a recalculation that skipped a vertex would give a dot
    // product of 0, not a leftover correct value.
    cube.normals.assign(cube.positions.size(), glm::vec3(0.0f));
    cube.RecalculateNormals();
    for (size_t i = 0; i < built.size(); ++i) {
        // For unit vectors a dot product of 1 means the same direction, so this compares whole
        // normals with one tolerance.
        EXPECT_NEAR(glm::dot(cube.normals[i], built[i]), 1.0f, 1e-5f) << "vertex " << i;
    }
}

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture do not share or delete
        // one another's files.
        dir =
            std::filesystem::temp_directory_path() /
            ("bulwark-image-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string p = (dir / name).string();
        // Binary mode keeps the \r\n inside a PNG signature unchanged on Windows. The temporary
        // stream closes at the end of the statement, so the bytes are on disk before the path is
        // returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::filesystem::path dir;
};

TEST_F(ImageFileTest, PngRoundTripKeepsPixels) {
    Bitmap img;
    img.width = 3;
    img.height = 2;
    // 3 x 2 pixels at 4 bytes each make 24 bytes, cleared to transparent black.
    img.pixels.assign(24, 0);
    img.Set(0, 0, {255, 0, 0, 255});
    // The far corner catches swapped width and height, and an alpha of 40 with unequal channels
    // shows up any reordering or premultiplying.
    img.Set(2, 1, {10, 20, 30, 40});
    const std::string p = (dir / "out.png").string();
    std::string error;
    ASSERT_TRUE(img.SavePng(p, &error)) << error;
    Bitmap back = Bitmap::Load(p, &error);
    ASSERT_FALSE(back.Empty()) << error;
    EXPECT_EQ(back.At(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(back.At(2, 1), glm::u8vec4(10, 20, 30, 40));
}

// The signature and header of a PNG of w x h pixels with no picture after it.
std::string PngClaiming(uint32_t w, uint32_t h) {
    // The explicit length of 16 is needed because the literal contains zero bytes, at which a
    // plain C string would end. It covers 8 signature bytes, a 4-byte chunk length of 13 and the
    // 4-letter chunk type.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h}) {
        // PNG stores integers with the highest byte first: 16000 is 0x3E80 and becomes 00 00 3E
        // 80.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA
    bytes += std::string(4, '\0');              // a checksum the decoder does not need
    return bytes;
}

TEST_F(ImageFileTest, BadFilesGiveErrorsNamingThem) {
    const struct {
        const char* file;
        std::string bytes;
        const char* part;
    } cases[] = {
        {"garbage.png", "this is not an image", "corrupt"},
        {"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "corrupt"},
        {"empty.png", "", "empty"},
        // A picture bigger than any texture is refused before its pixels are decoded.
        {"huge.png", PngClaiming(16000, 16000), "claims 16000x16000"},
        {"wide.png", PngClaiming(Bitmap::maxSide + 1, 4), "at most 8192 a side"},
        {"impossible.png", PngClaiming(60000, 60000), "corrupt"},
    };
    // Sizes of 16000 and of maxSide + 1 must get the loader's own size messages, while 60000 x
    // 60000, which would need 14.4 billion bytes as RGBA, must be reported as corrupt.
    for (const auto& c : cases) {
        // A fresh string per case keeps an earlier message from satisfying a later check.
        std::string error;
        const std::string p = Write(c.file, c.bytes);
        Bitmap img = Bitmap::Load(p, &error);
        EXPECT_TRUE(img.Empty()) << c.file;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.part), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(Bitmap::Load((dir / "absent.png").string(), &error).Empty());
    EXPECT_NE(error.find("absent.png"), std::string::npos);
}

TEST(ShaderValuesTest, LooksUpByTypeWithFallbacks) {
    Material m;
    m.SetFloat("_Length", 1.25f);
    m.SetInt("_HueShift", -12);
    m.SetColor("_Color", {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(m.GetFloat("_Length"), 1.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_HueShift"), -12.0f) << "ints read as floats";
    // The second argument is what a missing name returns.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_EQ(m.GetVector("_Color"), glm::vec4(1, 0, 0, 1));
    // The version has to grow on a set, even of a name that already exists. The test asks for an
    // increase, not for a step of exactly one.
    const uint64_t v = m.Version();
    m.SetFloat("_Length", 2.0f);
    EXPECT_GT(m.Version(), v);
    m.Remove("_Length");
    EXPECT_FALSE(m.Has("_Length"));
}

TEST(ShaderValuesTest, CopiedMaterialIsANewMaterial) {
    Material a(ProgramHandle{3}, "Creature");
    a.SetFloat("_Electric", 1.0f);
    // Copying takes the program and the values but gives a new id. Writing to the copy afterwards
    // must leave the source's value at 1.
    Material b = a;
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(b.program, a.program);
    b.SetFloat("_Electric", 0.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("_Electric"), 1.0f);
}

TEST(FogTest, FactorsByMode) {
    const struct {
        FogMode mode;
        float distance;
        float expected;
    } cases[] = {
        {FogMode::None, 500.0f, 1.0f},
        {FogMode::Linear, 5.0f, 1.0f},    // nearer than start
        {FogMode::Linear, 55.0f, 0.5f},   // half way from 10 to 100
        {FogMode::Linear, 150.0f, 0.0f},  // past end
        {FogMode::Exponential, 50.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 50.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 100.0f, std::exp(-4.0f)},
    };
    for (const auto& c : cases) {
        Fog f;
        f.mode = c.mode;
        f.start = 10.0f;
        f.end = 100.0f;
        // With these settings linear fog at 55 gives (100 - 55) / 90 = 0.5. Exponential at 50
        // gives exp(-0.02 * 50) = exp(-1), and squared at 100 gives exp(-(0.02 * 100)^2) =
        // exp(-4).
        f.density = 0.02f;
        EXPECT_NEAR(f.Factor(c.distance), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST(VertexAnimationTest, FrameCountIsNextPowerOfTwoOfTwentiethsOfASecond) {
    const struct {
        float length;
        uint32_t frames;
    } cases[] = {{1.0f, 32}, {0.7f, 16},  {0.05f, 1}, {0.0f, 1},
                 {0.8f, 16}, {0.85f, 32}, {3.2f, 64}, {3.25f, 128}};
    // A length of 0.7 s is 14 twentieths and rounds up to 16. Exact powers stay as they are (3.2 s
    // is 64), one twentieth more doubles the count (3.25 s is 65, so 128), and a length of zero
    // still gets one frame.
    for (const auto& c : cases)
        EXPECT_EQ(BakeFrameCount(c.length), c.frames) << c.length;
}

TEST(VertexAnimationTest, NormalsComeBackFromTheirOctahedronWithinADegree) {
    const glm::vec3 normals[] = {
        {0, 0, 1},
        {0, 0, -1},
        {1, 0, 0},
        {-1, 0, 0},
        {0, 1, 0},
        {0, -1, 0},
        {1, 1, 1},
        {-1, -1, -1},
        {0.3f, -0.8f, -0.5f},
        {-0.6f, 0.1f, -0.79f},
        {0.01f, 0.02f, -1},
        {0.7f, -0.7f, 0.1f},
        {2, 0, -2},
    };
    for (const glm::vec3& n : normals) {
        const glm::vec3 unit = glm::normalize(n);
        // Some inputs, such as (1, 1, 1) and (2, 0, -2), are not unit length, so the encoder must
        // depend on direction alone. The comparison is therefore made with the normalised input.
        const glm::vec3 back = NormalFromOctahedral(OctahedralNormal(n));
        EXPECT_NEAR(glm::length(back), 1.0f, 1e-5f) << n.x << " " << n.y << " " << n.z;
        EXPECT_GT(glm::dot(back, unit), std::cos(glm::radians(1.0f)))
            << n.x << " " << n.y << " " << n.z;
    }
    // The axes and the fold's corners land exactly on their bytes.
    const struct {
        glm::vec3 normal;
        // x sits in the low byte and y in the high byte, as signed values where 0x7F is 1 and 0x81
        // is -1. So -y encodes as 0x8100, and -z, folded out to a corner, as 0x7F7F.
        uint16_t bits;
    } exact[] = {{{0, 0, 1}, 0x0000},
                 {{1, 0, 0}, 0x007F},
                 {{0, -1, 0}, 0x8100},
                 {{0, 0, -1}, 0x7F7F},
                 {{0, 0, 0}, 0x0000}};
    // The zero vector has no direction, yet must encode to 0x0000, the same bits as +z, without a
    // division by zero leaking into the result.
    for (const auto& e : exact)
        EXPECT_EQ(OctahedralNormal(e.normal), e.bits) << e.normal.x << e.normal.y << e.normal.z;
    // At the corner |x| + |y| is 2, so z is 1 - 2 = -1 and the fold brings x and y back to exactly
    // 0.
    EXPECT_EQ(NormalFromOctahedral(0x7F7F), glm::vec3(0, 0, -1));
}

TEST(VertexAnimationTest, TextureNamesAndRecordChecks) {
    // Mesh name, clip name and a suffix are joined by dots. The suffix alone tells the two
    // textures of one clip apart.
    EXPECT_EQ(BakedPositionName("Zombie", "Run"), "Zombie.Run.posTex");
    EXPECT_EQ(BakedNormalName("Zombie", "Run"), "Zombie.Run.normTex");
}

}  // namespace
}  // namespace engine
