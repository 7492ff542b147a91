// Clips of the walking dead: the lurching run, the shout, the two-handed blow on the wall
// and the fall.
#include <cmath>

#include "Creatures.h"
#include "HumanoidPose.h"

namespace modelgen {

using glm::vec3;

namespace {

// Every moving term uses ph or a whole multiple of it, so the pose at runLength equals the pose at
// 0 and the loop has no jump. A new term must keep to that.
Clip Run(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, const ZombieGait& g) {
    Clip c{"Run", g.runLength, true, {}, {}};
    HumanoidPoser ps(sk, shape);
    // The poser and gait are captured by value because the clip outlives this call and its
    // reference parameters.
    c.sample = [ps, g](float t) {
        float s = ps.Scale();
        float ph = kTau * t / g.runLength;
        Pose p = ps.Rest();
        // The hips stay below the rest height, between 0.04 and 0.10 times the scale, and bob
        // twice per cycle, once for each step.
        float bob = -0.07f * s + 0.03f * s * std::cos(2.0f * ph);
        ps.Hips(p, {0.02f * s * std::sin(ph), bob, 0}, 6.0f, 10.0f * std::sin(ph),
                4.0f * std::sin(ph));
        float stride = g.stride * s, lift = 0.15f * s;
        // limp shortens both the lift and the stride of the right leg: 0 leaves them full, 0.5
        // gives 70 percent and 1 gives 40 percent.
        float dragR = 1.0f - 0.6f * g.limp;
        // The left foot swings forward while sin(ph) is positive and is lifted only then. In the
        // other half max() holds it at ankle height while it slides back. The right foot does the
        // same half a cycle later.
        vec3 l = ps.Ankle(Side::Left) +
                 vec3(0, lift * std::max(0.0f, std::sin(ph)), -stride * std::cos(ph));
        vec3 r = ps.Ankle(Side::Right) + vec3(0, dragR * lift * std::max(0.0f, -std::sin(ph)),
                                              stride * dragR * std::cos(ph));
        ps.Feet(p, l, r, -15.0f * std::sin(ph), 15.0f * std::sin(ph) * dragR);
        ps.Torso(p, g.hunch + 4.0f * std::cos(2.0f * ph), -10.0f * std::sin(ph),
                 6.0f * std::sin(ph));
        ps.Head(p, -g.hunch * 0.6f, 6.0f * std::sin(ph + 1.0f), 12.0f);
        // Arms reach for the living, flailing out of step.
        ps.Swing(p, Side::Left, 70.0f + 18.0f * std::sin(ph + 0.6f), 12.0f,
                 20.0f + 15.0f * std::cos(ph));
        ps.Swing(p, Side::Right, 55.0f + 22.0f * std::sin(ph + 2.4f), 16.0f, 35.0f);
        return p;
    };
    return c;
}

Clip Shout(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, const ZombieGait& g) {
    const float length = 1.5f;
    Clip c{"Shout", length, false, {}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps, g, length](float t) {
        float s = ps.Scale();
        Pose p = ps.Rest();
        // An envelope that climbs to 1 in the first 0.35 s, holds, and falls back to 0 from 1.15 s
        // to the end. The torso, head and arms blend by it, so the clip starts and ends in the
        // same hunched stance.
        float rise = Smooth(0.0f, 0.35f, t) * (1.0f - Smooth(1.15f, length, t));
        // About nine shakes a second. Multiplying by rise fades the tremor in and out with the
        // shout.
        float shake = std::sin(t * 55.0f) * rise;
        ps.Hips(p, {0, -0.06f * s, 0}, -4.0f * rise);
        ps.Feet(p, ps.Ankle(Side::Left) + vec3(0.06f, 0, 0.12f) * s,
                ps.Ankle(Side::Right) + vec3(-0.06f, 0, -0.1f) * s);
        // Blends from the gait's own hunch to a fixed 18 degree backward lean, so all gaits reach
        // the same peak.
        ps.Torso(p, g.hunch * (1.0f - rise) - 18.0f * rise + 1.5f * shake);
        ps.Head(p, -g.hunch * 0.6f * (1.0f - rise) - 35.0f * rise, 3.0f * shake,
                10.0f * (1.0f - rise));
        ps.Swing(p, Side::Left, 40.0f * (1.0f - rise) + 10.0f * rise,
                 15.0f + 55.0f * rise + 3.0f * shake, 30.0f + 30.0f * rise);
        // The shake has the opposite sign from the left arm, so the two arms do not tremble as a
        // mirrored pair.
        ps.Swing(p, Side::Right, 40.0f * (1.0f - rise) + 10.0f * rise,
                 15.0f + 55.0f * rise - 3.0f * shake, 30.0f + 30.0f * rise);
        return p;
    };
    return c;
}

Clip Attack(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, const ZombieGait& g) {
    const float length = g.attackLength;
    // The event time must agree with the 0.5 keys in the curves below. If one moves without the
    // other, the hit no longer falls on the blow.
    const float hit = length * 0.5f;
    Clip c{"Attack", length, true, {{hit, "Hit"}}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps, g, length](float t) {
        float s = ps.Scale();
        // Keys are fractions of the clip, so a longer attack stretches the whole motion. With a
        // length of 2 s the wind-up peaks at 0.76 s and the blow lands at 1 s.
        float u = t / length;  // the blow lands at u = 0.5
        Pose p = ps.Rest();
        // The first and last keys are equal in each curve here because this clip loops.
        float lean = Keyed({{0, 5}, {0.38f, -10}, {0.5f, 35}, {0.62f, 30}, {1.0f, 5}}, u);
        ps.Hips(p, {0, -0.08f * s - 0.04f * s * Bump(0.35f, 0.75f, u), 0}, 4.0f);
        ps.Feet(p, ps.Ankle(Side::Left) + vec3(0.05f, 0, 0.2f) * s,
                ps.Ankle(Side::Right) + vec3(-0.05f, 0, -0.15f) * s);
        ps.Torso(p, g.hunch * 0.5f + lean);
        ps.Head(p, -15.0f, 0.0f, 8.0f);
        // Both fists raised high, then clubbed down onto the wall in front.
        float raise = Keyed({{0, 60}, {0.38f, 165}, {0.5f, 70}, {0.62f, 55}, {1.0f, 60}}, u);
        float elbow = Keyed({{0, 40}, {0.38f, 50}, {0.5f, 10}, {0.62f, 20}, {1.0f, 40}}, u);
        ps.Swing(p, Side::Left, raise, 14.0f, elbow);
        ps.Swing(p, Side::Right, raise - 5.0f, 14.0f, elbow);
        return p;
    };
    return c;
}

Clip Die(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, const ZombieGait& g) {
    const float length = 1.5f;
    Clip c{"Die", length, false, {}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps, g](float t) {
        float s = ps.Scale();
        Pose p = ps.Rest();
        float hipY = ps.Bind(ps.Joints().hips).y;
        float fall = Smooth(0.25f, 0.85f, t);
        // Squaring makes the body start slowly and speed up: halfway through the fall it has
        // covered only a quarter of the way.
        float fallFast = fall * fall;
        float bounce = 0.04f * Bump(0.85f, 1.1f, t);
        // From standing to lying on the back, head away from the wall.
        float pitch = -88.0f * fallFast;
        float lyingY = 0.13f * s;
        // y is an offset from the bind height, so at the end it brings the hips to lyingY. The
        // last term is a short sag of the knees before the fall, and the bounce comes after
        // landing.
        float y = (lyingY - hipY) * fallFast + bounce * s - 0.08f * s * Bump(0.0f, 0.5f, t);
        ps.Hips(p, {0.0f, y, -0.25f * s * fallFast}, pitch, 0.0f, 6.0f * fall);
        ps.Torso(p, g.hunch * (1.0f - fall) - 10.0f * fall + 10.0f * Bump(0.0f, 0.3f, t));
        ps.Head(p, -20.0f * fall + 25.0f * Bump(0.0f, 0.35f, t), 25.0f * fall, 0.0f);
        float knee = 35.0f * Bump(0.0f, 0.7f, t) + 15.0f * fall;
        const HumanoidJoints& j = ps.Joints();
        // The legs are rotated joint by joint instead of through Feet as in the other clips,
        // because the feet must leave the ground and follow the tipping hips.
        p.rotations[static_cast<size_t>(j.upperLegL)] =
            RotX(-knee * 0.8f - 10.0f * fall) * RotZ(8.0f * fall);
        p.rotations[static_cast<size_t>(j.lowerLegL)] = RotX(knee);
        p.rotations[static_cast<size_t>(j.upperLegR)] = RotX(-knee * 0.5f) * RotZ(-12.0f * fall);
        p.rotations[static_cast<size_t>(j.lowerLegR)] = RotX(knee * 0.6f);
        // All bumps are over by 1.1 s and fall stays at 1, so the body lies still for the rest of
        // the clip.
        float flail = 60.0f * Bump(0.1f, 0.8f, t);
        ps.Swing(p, Side::Left, 50.0f * (1.0f - fall) + flail + 20.0f * fall, 20.0f + 55.0f * fall,
                 30.0f);
        ps.Swing(p, Side::Right, 40.0f * (1.0f - fall) + flail + 5.0f * fall, 20.0f + 70.0f * fall,
                 20.0f);
        return p;
    };
    return c;
}

}  // namespace

std::vector<Clip> MakeZombieClips(std::shared_ptr<const Skeleton> sk, const BodyShape& shape,
                                  const ZombieGait& gait) {
    return {Run(sk, shape, gait), Shout(sk, shape, gait), Attack(sk, shape, gait),
            Die(sk, shape, gait)};
}

}  // namespace modelgen
