// The larvae: segmented crawling worms on a chain rig from tail to head.
#include <cmath>
#include <stdexcept>

#include "Creatures.h"
#include "HumanoidPose.h"
#include "Palette.h"

namespace modelgen {

using glm::vec3;
namespace pal = content::palette;

namespace {

// Also sizes the radius profile and sets the joint spacing, so changing it means revisiting both,
// along with the segment indices used in the clips.
constexpr int kSegments = 6;

// One row of settings per larva. Sizes are in model units, colours are 0xRRGGBB, and the two clip
// lengths share the unit of the sample time t.
struct LarvaKind {
    const char* name;
    float length;  // tail to mouth
    float radius;  // thickest segment
    uint32_t flesh, back, accent;
    bool spikes;
    bool sacs;
    float runLength;
    float attackLength;
};

const LarvaKind kKinds[] = {
    {"Larva_01", 0.9f, 0.15f, pal::LarvaFlesh, 0x8f7c62, pal::EyeRed, false, false, 0.7f, 1.0f},
    {"Larva_02", 1.3f, 0.21f, 0x9a7a58, pal::Chitin, pal::LampOrange, true, false, 0.8f, 1.1f},
    {"Larva_03", 1.9f, 0.3f, pal::LarvaPurple, 0x3e3140, pal::ToxicGreen, true, true, 0.95f, 1.3f},
};

// The skeleton is shared, so copies of the rig held by the clips and the finished model refer to
// the same joints.
struct LarvaRig {
    std::shared_ptr<Skeleton> skeleton = std::make_shared<Skeleton>();
    std::vector<int> body;  // Body_01 (tail) .. Body_06
    int head = -1, mandibleL = -1, mandibleR = -1;
    float step = 0.0f;
};

LarvaRig BuildRig(const LarvaKind& k) {
    LarvaRig r;
    // One extra step leaves room for the head beyond its joint. For length 0.9 the step is about
    // 0.129: the tail is at z -0.45, Body_06 at 0.193, the head joint at 0.321 and the mouth near
    // 0.45, which centres the body on the origin.
    r.step = k.length / (kSegments + 1.0f);
    int parent = -1;
    for (int i = 0; i < kSegments; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Body_%02d", i + 1);
        // The root is lifted by the largest radius; later segments lie straight ahead of their
        // parent at the same height.
        vec3 offset = i == 0 ? vec3(0, k.radius, -k.length * 0.5f) : vec3(0, 0, r.step);
        parent = r.skeleton->Add(name, parent, offset);
        r.body.push_back(parent);
    }
    r.head = r.skeleton->Add("Head", parent, {0, 0.02f * k.length, r.step});
    r.mandibleL = r.skeleton->Add("Mandible_L", r.head, vec3(0.5f, -0.35f, 0.8f) * k.radius);
    r.mandibleR = r.skeleton->Add("Mandible_R", r.head, vec3(-0.5f, -0.35f, 0.8f) * k.radius);
    return r;
}

float SegmentRadius(const LarvaKind& k, int i) {
    // Thin tail, fat middle, a neck before the head.
    static const float profile[kSegments] = {0.45f, 0.7f, 0.9f, 1.0f, 0.95f, 0.8f};
    return k.radius * profile[i];
}

// Shapes are placed at bind positions and tied rigidly to one joint, so neighbours must overlap to
// hide the seams when the body bends.
void BuildMesh(MeshBuilder& m, const LarvaRig& r, const LarvaKind& k) {
    const Skeleton& sk = *r.skeleton;
    for (int i = 0; i < kSegments; ++i) {
        m.BindRigid(r.body[static_cast<size_t>(i)]);
        vec3 c = sk.BindPosition(r.body[static_cast<size_t>(i)]);
        float rad = SegmentRadius(k, i);
        // A half-length of 0.75 step against a spacing of 1 step makes neighbours overlap by half
        // a step.
        m.Sphere(At(c), vec3(rad, rad * 0.85f, r.step * 0.75f), 7, 4, k.flesh);
        m.Dome(At(c + vec3(0, rad * 0.25f, 0)), vec3(rad * 0.95f, rad * 0.7f, r.step * 0.6f), 6, 2,
               k.back);
        // Stubby legs under each segment.
        for (int side = -1; side <= 1; side += 2) {
            vec3 hip = c + vec3(side * rad * 0.7f, -rad * 0.5f, 0);
            // The drop equals the hip's height, c.y - rad * 0.5, so the foot ends exactly at y =
            // 0.
            vec3 foot = hip + vec3(side * rad * 0.35f, -(c.y - rad * 0.5f), 0.02f);
            m.Rod(hip, foot, rad * 0.12f, 4, k.back);
        }
        if (k.spikes && i > 0) {
            // A top radius of zero makes a cone, and the -20 degree pitch leans its tip toward the
            // tail.
            m.Cylinder(At(c + vec3(0, rad * 0.95f, 0), {-20, 0, 0}), rad * 0.14f, 0.0f, rad * 0.6f,
                       5, pal::Cream);
        }
        if (k.sacs && i >= 2 && i <= 3) {
            m.SetSurface(Surface::Glow, k.accent);
            for (int side = -1; side <= 1; side += 2)
                m.Sphere(At(c + vec3(side * rad * 0.62f, rad * 0.55f, 0)), vec3(rad * 0.24f), 5, 3,
                         pal::Bile);
            m.SetSurface(Surface::Body);
        }
    }
    m.BindRigid(r.head);
    vec3 h = sk.BindPosition(r.head);
    float hr = k.radius * 0.75f;
    m.Sphere(At(h + vec3(0, 0, hr * 0.2f)), vec3(hr, hr * 0.85f, hr * 1.05f), 8, 5, k.back);
    m.Cylinder(At(h + vec3(0, -hr * 0.05f, hr * 1.05f), {90, 0, 0}), hr * 0.55f, hr * 0.45f,
               hr * 0.2f, 8, pal::DarkBlood);
    m.SetSurface(Surface::Glow, k.accent);
    // Two eyes on either side: odd e gives the inner, higher one and even e the outer, lower one.
    for (int e = 0; e < 4; ++e) {
        float x = (e < 2 ? -1.0f : 1.0f) * hr * (e % 2 ? 0.3f : 0.55f);
        m.Sphere(At(h + vec3(x, hr * (e % 2 ? 0.62f : 0.45f), hr * 0.85f)), vec3(hr * 0.11f), 5, 3,
                 k.accent);
    }
    m.SetSurface(Surface::Body);
    for (int side = 0; side < 2; ++side) {
        int joint = side == 0 ? r.mandibleL : r.mandibleR;
        m.BindRigid(joint);
        vec3 base = sk.BindPosition(joint);
        float sx = side == 0 ? -1.0f : 1.0f;
        // Pitching by 90 lays the spike along +z, then the yaw turns its tip toward the middle.
        // The 0.35 shift puts the thick end near the joint it turns about.
        m.Frustum(At(base + vec3(0, 0, hr * 0.35f), {90, sx * 20.0f, 0}),
                  vec3(hr * 0.22f, hr * 0.75f, hr * 0.18f), 0.2f, 0.2f, pal::Cream);
    }
}

// A wave running from head to tail; amp in degrees per joint.
void Wave(Pose& p, const LarvaRig& r, float ph, float pitchAmp, float yawAmp) {
    // Replaces the rotations of the body joints, so call it before anything that adjusts them. Lag
    // goes from 5.4 at the tail to 0.9 at Body_06, and yaw uses half of it, giving a longer
    // sideways bend.
    for (int i = 0; i < kSegments; ++i) {
        float lag = 0.9f * static_cast<float>(kSegments - i);
        p.rotations[static_cast<size_t>(r.body[static_cast<size_t>(i)])] =
            RotY(yawAmp * std::sin(ph + lag * 0.5f)) * RotX(pitchAmp * std::sin(ph + lag));
    }
}

void Jaws(Pose& p, const LarvaRig& r, float open) {
    p.rotations[static_cast<size_t>(r.mandibleL)] = RotY(-open);
    p.rotations[static_cast<size_t>(r.mandibleR)] = RotY(open);
}

// The samplers capture the rig and lengths by value, since they run long after the local rig is
// gone.
std::vector<Clip> MakeClips(const LarvaRig& r, const LarvaKind& k) {
    std::vector<Clip> clips;
    auto sk = r.skeleton;
    float size = k.length;
    {
        Clip c{"Run", k.runLength, true, {}, {}};
        float len = k.runLength;
        c.sample = [r, sk, len, size](float t) {
            Pose p = RestPose(*sk);
            // One full turn per clip. The motion uses sines of ph and 2 * ph, so the last frame
            // matches the first and the crawl loops without a jump.
            float ph = kTau * t / len;
            Wave(p, r, ph, 14.0f, 6.0f);
            p.rootOffset = {0, 0.02f * size * std::sin(2 * ph), 0};
            p.rotations[static_cast<size_t>(r.head)] = RotX(-8.0f * std::sin(ph));
            Jaws(p, r, 12.0f + 10.0f * std::sin(2 * ph));
            return p;
        };
        clips.push_back(c);
    }
    {
        const float len = 1.2f;
        Clip c{"Shout", len, false, {}, {}};
        c.sample = [r, sk, len](float t) {
            Pose p = RestPose(*sk);
            // Rises until 0.3, holds to 0.9 and is back at zero when the clip ends; the shake
            // fades with it.
            float rear = Smooth(0.0f, 0.3f, t) * (1.0f - Smooth(0.9f, len, t));
            float shake = std::sin(t * 60.0f) * rear;
            Wave(p, r, t * 4.0f, 4.0f, 3.0f);
            // Overwrites the wave on the front three segments. Their pitches add up along the
            // chain, 72 degrees at full rear plus 25 at the head.
            for (int i = 3; i < kSegments; ++i)
                p.rotations[static_cast<size_t>(r.body[static_cast<size_t>(i)])] =
                    RotX(-24.0f * rear) * RotY(3.0f * shake);
            p.rotations[static_cast<size_t>(r.head)] = RotX(-25.0f * rear);
            Jaws(p, r, 15.0f + 35.0f * rear + 5.0f * shake);
            return p;
        };
        clips.push_back(c);
    }
    {
        const float len = k.attackLength;
        // The hit falls at half the clip, where the keys below have the body at its lowest and the
        // jaw angle at 0; move them together.
        Clip c{"Attack", len, true, {{len * 0.5f, "Hit"}}, {}};
        c.sample = [r, sk, len](float t) {
            Pose p = RestPose(*sk);
            float u = t / len;
            // Times are fractions of the clip. Positive values lift the front and negative ones
            // drive it down; equal first and last values let the clip repeat smoothly.
            float rear =
                Keyed({{0, 0.1f}, {0.38f, 1.0f}, {0.5f, -0.7f}, {0.62f, -0.6f}, {1.0f, 0.1f}}, u);
            for (int i = 2; i < kSegments; ++i)
                p.rotations[static_cast<size_t>(r.body[static_cast<size_t>(i)])] =
                    RotX(-20.0f * rear);
            p.rotations[static_cast<size_t>(r.head)] = RotX(-15.0f * rear);
            Jaws(p, r, Keyed({{0, 10}, {0.38f, 50}, {0.5f, 0}, {0.62f, 5}, {1.0f, 10}}, u));
            return p;
        };
        clips.push_back(c);
    }
    {
        const float len = 1.2f;
        Clip c{"Die", len, false, {}, {}};
        c.sample = [r, sk, len, size](float t) {
            Pose p = RestPose(*sk);
            // Writhing ends at 0.7 while the curl runs from 0.3 to 1.0, so the two blend and the
            // final pose then holds still.
            float writhe = Bump(0.0f, 0.7f, t);
            float roll = Smooth(0.3f, 1.0f, t);
            Wave(p, r, t * 25.0f, 18.0f * writhe, 20.0f * writhe);
            for (int i = 1; i < kSegments; ++i) {
                auto& q = p.rotations[static_cast<size_t>(r.body[static_cast<size_t>(i)])];
                // Multiplied onto the wave's result to keep the writhing; five segments at 22
                // degrees curl the body by 110 in total.
                q = RotY(22.0f * roll) * q;  // curls up
            }
            // Rolling the root tips the whole body over, as the other joints hang from it.
            p.rotations[static_cast<size_t>(r.body[0])] =
                RotZ(150.0f * roll) * p.rotations[static_cast<size_t>(r.body[0])];
            p.rootOffset = {0.0f, -0.02f * size * roll, 0.0f};
            Jaws(p, r, 40.0f * (1.0f - roll) + 10.0f);
            (void)len;
            return p;
        };
        clips.push_back(c);
    }
    return clips;
}

}  // namespace

ModelSpec BuildLarva(const std::string& name) {
    for (const LarvaKind& k : kKinds) {
        if (name != k.name) continue;
        LarvaRig rig = BuildRig(k);
        ModelSpec recipe;
        recipe.name = name;
        // Replaces the builder, so jitter and shapes must come afterwards. Seeding from the name
        // ties the colour variation to the larva.
        recipe.mesh = MeshBuilder(content::SeedOf(name.c_str()));
        recipe.mesh.SetJitter(0.08f);
        BuildMesh(recipe.mesh, rig, k);
        recipe.clips = MakeClips(rig, k);
        recipe.skeleton = rig.skeleton;
        return recipe;
    }
    throw std::runtime_error("unknown larva " + name);
}

}  // namespace modelgen
