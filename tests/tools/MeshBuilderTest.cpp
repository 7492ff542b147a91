// Flat-shaded mesh building: outward normals, face counts and skin bindings.
#include <gtest/gtest.h>

#include "MeshBuilder.h"
#include "Palette.h"

namespace modelgen {
namespace {

// Every face normal points away from the solid's centre.
void ExpectOutward(const MeshBuilder& m, glm::vec3 centre) {
    for (const auto& [key, prim] : m.Primitives())
        for (size_t i = 0; i + 2 < prim.indices.size(); i += 3) {
            const MeshVertex& a = prim.vertices[prim.indices[i]];
            const MeshVertex& b = prim.vertices[prim.indices[i + 1]];
            const MeshVertex& c = prim.vertices[prim.indices[i + 2]];
            // The centre of the triangle stands for the whole face. On a convex solid the line
            // from an inside point to any face leans the same way as its outward normal; on other
            // shapes this need not hold.
            glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
            // Follows the index order by the right-hand rule, so it can disagree with the stored
            // normal; both are checked because either can be wrong alone.
            glm::vec3 wound = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(glm::dot(a.normal, mid - centre), 0.0f) << "normal points inward";
            EXPECT_GT(glm::dot(wound, a.normal), 0.0f) << "winding disagrees with the normal";
        }
}

// Signed volume of a closed mesh: positive when every face is wound outward.
float Volume(const MeshBuilder& m) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
    // For a closed mesh the parts outside the solid cancel, wherever the origin lies.
    float v = 0;
    for (const auto& [key, prim] : m.Primitives())
        for (size_t i = 0; i + 2 < prim.indices.size(); i += 3)
            v += glm::dot(prim.vertices[prim.indices[i]].position,
                          glm::cross(prim.vertices[prim.indices[i + 1]].position,
                                     prim.vertices[prim.indices[i + 2]].position)) /
                 6.0f;
    return v;
}

struct SolidCase {
    const char* what;
    std::function<void(MeshBuilder&)> build;
    size_t triangles;
    float volumeMin, volumeMax;  // a closed solid encloses this volume
    // Set only when the outward check from the origin is valid for the shape.
    bool convex;
};

void PrintTo(const SolidCase& c, std::ostream* os) {
    *os << c.what;
}

class Solids : public ::testing::TestWithParam<SolidCase> {};

// Triangle count, volume and direction catch different mistakes: a missing face, a flipped or
// misplaced one, and a bad normal.
TEST_P(Solids, AreClosedAndFaceOutward) {
    MeshBuilder m(1);
    GetParam().build(m);
    EXPECT_EQ(m.TriangleCount(), GetParam().triangles);
    float v = Volume(m);
    EXPECT_GE(v, GetParam().volumeMin);
    EXPECT_LE(v, GetParam().volumeMax);
    if (GetParam().convex) ExpectOutward(m, {0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    MeshBuilder, Solids,
    ::testing::Values(
        SolidCase{"box",
                  [](MeshBuilder& m) {
                      // Six faces of two triangles make 12, and 1 * 2 * 3 gives a volume of 6.
                      m.Box(At({0, 0, 0}), {1, 2, 3}, 0x808080);
                  },
                  12, 5.99f, 6.01f, true},
        SolidCase{"tapered box",
                  [](MeshBuilder& m) {
                      // The end shrinks to half size each way, so the volume is (1 + 0.25 + 0.5) /
                      // 3 = 0.583.
                      m.Frustum(At({0, 0, 0}), {1, 1, 1}, 0.5f, 0.5f, 0x808080);
                  },
                  12, 0.58f, 0.59f, true},
        SolidCase{"cylinder",
                  [](MeshBuilder& m) {
                      // Eight sides take 16 triangles and each eight-cornered cap takes 6. The
                      // octagon's area of 2.828 times the length 2 gives 5.657, less than a true
                      // cylinder's 6.283.
                      m.Cylinder(At({0, 0, 0}), 1, 1, 2, 8, 0x808080);
                  },
                  8 * 2 + 6 * 2, 5.64f, 5.67f, true},
        SolidCase{"cone",
                  [](MeshBuilder& m) {
                      // A zero end radius leaves one triangle per side and a single cap of 4. The
                      // volume is 2.598 * 2 / 3 = 1.732.
                      m.Cylinder(At({0, 0, 0}), 1, 0, 2, 6, 0x808080);
                  },
                  6 + 4, 1.72f, 1.74f, true},
        SolidCase{"sphere",
                  [](MeshBuilder& m) {
                      // Two pole rings of 8 triangles and two middle bands of 16 make 48. The
                      // upper limit is the volume of a true unit sphere, 4.19.
                      m.Sphere(At({0, 0, 0}), {1, 1, 1}, 8, 4, 0x808080);
                  },
                  8 * 2 + 8 * 2 * 2, 2.5f, 4.19f, true},
        SolidCase{"dome",
                  [](MeshBuilder& m) {
                      // The count is 6 for the base, 32 for two bands and 8 at the tip. Half a
                      // unit sphere, 2.094, sets the upper limit.
                      m.Dome(At({0, 0, 0}), {1, 1, 1}, 8, 3, 0x808080);
                  },
                  6 + 8 * 2 * 2 + 8, 1.3f, 2.1f, false},
        SolidCase{"extruded L",
                  [](MeshBuilder& m) {
                      // The outline covers 1.0 + 0.75 = 1.75, times the depth 0.5 gives 0.875. The
                      // origin falls in the notch, outside the solid, so the outward check cannot
                      // apply.
                      m.Extrude(
                          At({0, 0, 0}),
                          {{-1, -1}, {1, -1}, {1, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}},
                          0.5f, 0x808080);
                  },
                  4 * 2 + 6 * 2, 0.874f, 0.876f, false}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(MeshBuilderBinding, RigidBindingGoesToEveryVertex) {
    MeshBuilder m(1);
    // The binding is set before the box, as it applies to geometry added afterwards; 7 is used so
    // that an untouched zero would be noticed.
    m.BindRigid(7);
    m.Box(At({0, 0, 0}), {1, 1, 1}, 0x808080);
    for (const auto& [key, prim] : m.Primitives())
        for (const MeshVertex& v : prim.vertices) {
            EXPECT_EQ(v.binding.joints[0], 7);
            EXPECT_FLOAT_EQ(v.binding.weights[0], 1.0f);
        }
}

TEST(MeshBuilderSurfaces, GlowGetsItsOwnEmissiveMaterial) {
    MeshBuilder m(1);
    m.Box(At({0, 0, 0}), {1, 1, 1}, 0x808080);
    m.SetSurface(Surface::Glow, content::palette::LampOrange);
    m.Box(At({2, 0, 0}), {1, 1, 1}, content::palette::LampOrange);
    ASSERT_EQ(m.Primitives().size(), 2u);
    // The key joins the surface name and the colour in hex, so changing LampOrange changes this
    // key too, and at() throws if it is absent.
    const Primitive& glow = m.Primitives().at("Glow_ffa040");
    EXPECT_GT(glow.emissive.r, 0.9f);
    EXPECT_EQ(m.Primitives().at("Body").emissive, glm::vec3(0.0f));
}

TEST(MeshBuilderColour, JitterStaysNearTheColourAndRepeatsWithTheSeed) {
    // Returns the vertices by value, because the builder is gone once the lambda ends.
    auto build = [](uint64_t seed) {
        MeshBuilder m(seed);
        m.SetJitter(0.1f);
        m.Box(At({0, 0, 0}), {1, 1, 1}, 0x808080);
        return m.Primitives().at("Body").vertices;
    };
    auto a = build(5), b = build(5), c = build(6);
    float base = content::palette::Linear(0x808080).r;
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].color, b[i].color);
        // The margin is 10% of the base, matching SetJitter(0.1f), plus a little for rounding.
        EXPECT_NEAR(a[i].color.r, base, base * 0.1f + 1e-4f);
        // One differing vertex is enough, since single shades may coincide.
        differs = differs || a[i].color != c[i].color;
    }
    EXPECT_TRUE(differs) << "another seed gives other shades";
}

}  // namespace
}  // namespace modelgen
