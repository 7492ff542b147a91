// What the generators hand to the writers: repeatable builds, clip tables and designs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Characters.h"
#include "ClipEvents.h"
#include "Creatures.h"
#include "Effects.h"
#include "Loudness.h"
#include "WeaponDesigns.h"

namespace modelgen {
namespace {

// Compares exact floats, not near values, so unseeded randomness or a result that depends on
// earlier builds would fail here.
TEST(CharacterBuild, IsTheSameEveryTime) {
    ModelSpec a = BuildCharacter("Engineer"), b = BuildCharacter("Engineer");
    // Has to be an ASSERT, since the loops below index both builds with the sizes of the first.
    ASSERT_EQ(a.mesh.VertexCount(), b.mesh.VertexCount());
    for (const auto& [key, prim] : a.mesh.Primitives()) {
        const auto& other = b.mesh.Primitives().at(key);
        for (size_t i = 0; i < prim.vertices.size(); ++i) {
            ASSERT_EQ(prim.vertices[i].position, other.vertices[i].position);
            ASSERT_EQ(prim.vertices[i].color, other.vertices[i].color);
        }
    }
    for (size_t c = 0; c < a.clips.size(); ++c)
        for (float t : {0.0f, 0.37f}) {
            Pose pa = a.clips[c].sample(t), pb = b.clips[c].sample(t);
            for (size_t j = 0; j < pa.rotations.size(); ++j)
                ASSERT_EQ(pa.rotations[j], pb.rotations[j]);
        }
}

TEST(CharacterClipsLoop, EndWhereTheyStart) {
    ModelSpec soldier = BuildCharacter("Soldier");
    for (const Clip& clip : soldier.clips) {
        if (!clip.loop) continue;
        Pose start = clip.sample(0.0f), end = clip.sample(clip.length);
        // A quaternion and its negative are the same rotation, hence the fabs. A dot product of
        // 0.9995 allows a difference of about 3.6 degrees.
        for (size_t j = 0; j < start.rotations.size(); ++j)
            EXPECT_GT(std::fabs(glm::dot(start.rotations[j], end.rotations[j])), 0.9995f)
                << clip.name << " joint " << j;
        EXPECT_LT(glm::length(start.rootOffset - end.rootOffset), 1e-3f) << clip.name;
    }
}

TEST(CharacterBuild, UnknownNameIsAnError) {
    EXPECT_THROW(BuildCharacter("Pirate"), std::runtime_error);
}

TEST(CreatureBuild, UnknownKindIsAnError) {
    EXPECT_THROW(BuildCreature("M_Zombie_99"), std::runtime_error);
}

TEST(ClipEventFile, ListsClipsInOrderWithTheirEvents) {
    Clip a{"Attack", 1.2f, true, {{0.6f, "Hit"}}, {}};
    Clip b{"Die", 1.5f, false, {}, {}};
    // ordered_json keeps keys in the order they were written, so begin() is the first clip in the
    // text.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(ClipEventsJson({a, b}));
    auto it = j["clips"].begin();
    EXPECT_EQ(it.key(), "Attack");
    EXPECT_EQ(j["clips"]["Attack"]["events"][0]["function"], "Hit");
    // The time starts as a float, and 0.6f widened to double is about 0.60000002, which would
    // fail; the text must carry the short form 0.6.
    EXPECT_DOUBLE_EQ(j["clips"]["Attack"]["events"][0]["time"].get<double>(), 0.6);
    EXPECT_FALSE(j["clips"]["Die"]["loop"].get<bool>());
    EXPECT_TRUE(j["clips"]["Die"]["events"].empty());
}

TEST(WeaponDesigns, MuzzleLeadsEveryDesign) {
    const auto& designs = content::AllWeaponDesigns();
    ASSERT_EQ(designs.size(), 29u);
    for (const auto& d : designs) {
        // Lies far behind any part, so the first one measured replaces it.
        float front = -1e9f;
        for (const auto& p : d.parts) {
            // Profile outlines run forward along x, while other parts give a centre and size along
            // z: a centre at 0.3 with a depth of 0.2 reaches 0.4.
            if (p.kind == content::WeaponPart::Kind::Profile)
                for (const auto& q : p.profile)
                    front = std::max(front, q.x);
            else
                front = std::max(front, p.center.z + p.size.z * 0.5f);
        }
        // The muzzle may sit up to 0.09 behind the foremost point.
        EXPECT_GE(d.muzzle.z, front - 0.09f) << d.name;
        EXPECT_GT(d.foregrip.z, -0.05f)
            << d.name << ": the support hand holds in front of the grip";
        EXPECT_LT(d.foregrip.z, d.muzzle.z) << d.name;
    }
}

}  // namespace
}  // namespace modelgen

namespace soundgen {
namespace {

// Runs every recipe through the same target lookup and normalising step, one after another; an
// empty sound ends the test at once.
TEST(EffectRecipes, EveryClipReachesItsLevel) {
    for (const Recipe& r : EffectRecipes()) {
        Sound s = r.make();
        ASSERT_GT(s.Frames(), 0u) << r.name;
        LoudnessTarget t = TargetFor(r.group);
        Level l = Normalise(s, t.rmsDb, t.ceilingDb, t.window);
        EXPECT_LE(l.peakDb, t.ceilingDb + 0.01f) << r.name;
        // Transients may stay under the RMS target; nothing may end up near silence.
        EXPECT_GT(l.rmsDb, t.rmsDb - 12.0f) << r.name;
        EXPECT_LT(l.rmsDb, t.rmsDb + 0.5f) << r.name;
    }
}

}  // namespace
}  // namespace soundgen
