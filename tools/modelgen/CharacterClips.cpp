// Animation clips of the camp figures: idling, running, firing each weapon category,
// throwing a grenade, repairing the wall, digging ore and hoeing the field.
#include <algorithm>
#include <cmath>

#include "Characters.h"
#include "HumanoidPose.h"

namespace modelgen {

using glm::quat;
using glm::vec3;

namespace {

// Selects how the hands and the weapon move during a reload; each value has its own case in Shoot.
enum class ReloadKind { Magazine, Pump, Bolt, Box, Valve };

// One firing animation as data. Distances are for a figure of scale 1 and get multiplied by the
// poser's scale in Shoot; angles are in degrees. The table below fills the fields by position, so
// a new field needs a value at the same place in every row.
struct ShootStyle {
    const char* category;
    float length;
    std::vector<float> shots;
    // Middle of each reload movement, not its start. The movement covers 0.32 s on either side, or
    // 0.18 s for Pump.
    std::vector<float> reloads;
    vec3 grip;     // grip point, model space of a 1.8 m figure
    float pitch;   // weapon pitch in degrees, positive muzzle down
    vec3 support;  // supporting hand, in weapon space
    float torsoPitch;
    float headPitch;
    float kickBack;  // recoil per shot, metres and degrees
    float kickPitch;
    ReloadKind reload;
    // Metres by which the hips sink below the standing height.
    float crouch;
};

// Evenly spaced times, computed from the index so that rounding errors do not add up. Every(0.05f,
// 0.1f, 12) runs from 0.05 to 1.15; a count of zero gives an empty list.
std::vector<float> Every(float first, float step, int count) {
    std::vector<float> t;
    for (int i = 0; i < count; ++i)
        t.push_back(first + step * static_cast<float>(i));
    return t;
}

// Built on the first call and kept for the whole run. Every reload movement in the table starts
// and ends inside its clip: the sniper rifle's second one, at 1.9 plus 0.32, is over at 2.22 of
// 2.4 s. Keep it so when changing times, or the loop will jump in the middle of a reload.
const std::vector<ShootStyle>& ShootStyles() {
    static const std::vector<ShootStyle> styles = {
        {"Handgun",
         2.0f,
         {0.1f, 0.4f, 0.7f, 1.0f, 1.3f},
         {1.65f},
         {-0.06f, 1.36f, 0.45f},
         0.0f,
         {0.035f, -0.05f, 0.0f},
         4,
         6,
         0.03f,
         10,
         ReloadKind::Magazine,
         0.03f},
        {"Submachinegun",
         2.0f,
         Every(0.05f, 0.1f, 12),
         {1.5f},
         {-0.12f, 1.3f, 0.3f},
         0.0f,
         {0.0f, 0.015f, 0.2f},
         5,
         8,
         0.02f,
         4,
         ReloadKind::Magazine,
         0.04f},
        {"Shotgun",
         2.0f,
         {0.1f, 1.0f},
         {0.45f, 1.45f},
         {-0.13f, 1.3f, 0.28f},
         0.0f,
         {0.0f, 0.03f, 0.34f},
         5,
         8,
         0.06f,
         12,
         ReloadKind::Pump,
         0.05f},
        {"AssaultRifle",
         2.0f,
         Every(0.05f, 0.12f, 8),
         {1.4f},
         {-0.13f, 1.31f, 0.28f},
         0.0f,
         {0.0f, 0.025f, 0.33f},
         5,
         8,
         0.025f,
         4,
         ReloadKind::Magazine,
         0.04f},
        {"SniperRifle",
         2.4f,
         {0.15f, 1.35f},
         {0.7f, 1.9f},
         {-0.12f, 1.33f, 0.26f},
         0.0f,
         {0.0f, 0.025f, 0.42f},
         8,
         12,
         0.06f,
         10,
         ReloadKind::Bolt,
         0.06f},
        {"LightMachinegun",
         2.4f,
         Every(0.05f, 0.09f, 19),
         {2.0f},
         {-0.16f, 1.12f, 0.3f},
         -3.0f,
         {0.0f, 0.02f, 0.45f},
         2,
         0,
         0.015f,
         3,
         ReloadKind::Box,
         0.08f},
        {"HeavyWeapon",
         2.0f,
         {0.1f, 0.35f, 0.6f, 0.85f, 1.1f},
         {1.6f},
         {-0.15f, 1.06f, 0.26f},
         4.0f,
         {0.0f, -0.01f, 0.44f},
         2,
         4,
         0.01f,
         2,
         ReloadKind::Valve,
         0.08f},
    };
    return styles;
}

// Where the hands hold the weapon when it is not being fired.
const vec3 kLowReadyGrip(-0.13f, 1.05f, 0.3f);
// In weapon space. Idle, Run and Grenade all use this point, so the left hand holds the weapon at
// the same place in all three.
const vec3 kRifleSupport(0.0f, 0.02f, 0.3f);

// Lowers the hips, then plants the feet at points taken from the standing ankles, left foot ahead
// and right foot behind. spread scales the step: 1.6 puts the left foot 0.19 m forward instead of
// 0.12. The clips here pose hips, feet, torso and head before the arms, because the hand targets
// depend on the body.
void Stance(const HumanoidPoser& ps, Pose& p, float crouch, float spread = 1.0f) {
    float s = ps.Scale();
    ps.Hips(p, {0, -crouch * s, 0});
    vec3 l = ps.Ankle(Side::Left) + vec3(0.03f, 0.0f, 0.12f) * s * spread;
    vec3 r = ps.Ankle(Side::Right) + vec3(-0.03f, 0.0f, -0.1f) * s * spread;
    ps.Feet(p, l, r);
}

// Builds the looping fire clip of one weapon category. The events tell when shots and reloads
// happen, and the sampler computes the matching pose for any time from the same two lists, so
// sound or effects tied to the events stay in step with the movement.
Clip Shoot(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, const ShootStyle& st) {
    Clip c;
    c.name = std::string("Shoot_") + st.category;
    c.length = st.length;
    c.loop = true;
    for (float t : st.shots)
        c.events.push_back({t, "Shoot"});
    for (float t : st.reloads)
        c.events.push_back({t, "Reload"});
    // The lists were appended one after the other, but their times interleave: the shotgun gives
    // Shoot 0.1, Reload 0.45, Shoot 1.0, Reload 1.45.
    std::sort(c.events.begin(), c.events.end(),
              [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    HumanoidPoser ps(sk, shape);
    // The poser and the style are captured by value, since the clip is sampled after this function
    // has returned.
    c.sample = [ps, st](float t) {
        float s = ps.Scale();
        Pose p = ps.Rest();
        // One full sine wave per clip, so the breathing meets itself at the loop.
        float breath = std::sin(kTau * t / st.length);
        Stance(ps, p, st.crouch);
        ps.Torso(p, st.torsoPitch + 0.8f * breath);
        ps.Head(p, st.headPitch, -6.0f);
        float kick = 0.0f;
        // Kicks are summed, so in fast fire, where the next shot comes before 0.16 s have passed,
        // the recoil of neighbouring shots can build up. Reloads take the maximum instead, which
        // keeps the blend weight from growing when windows overlap.
        for (float ts : st.shots)
            kick += Kick(ts, 0.16f, t);
        float reload = 0.0f;
        float window = st.reload == ReloadKind::Pump ? 0.18f : 0.32f;
        for (float tr : st.reloads)
            reload = std::max(reload, Bump(tr - window, tr + window, t));
        // Positive pitch lowers the muzzle, so recoil is subtracted to make it climb.
        float roll = 0.0f, pitch = st.pitch - st.kickPitch * kick;
        vec3 support = st.support;
        vec3 grip = st.grip * s;
        switch (st.reload) {
            case ReloadKind::Magazine:
                roll = 25.0f * reload;
                pitch += 12.0f * reload;
                // The left hand leaves its hold for a point below the weapon and comes back as
                // reload falls to zero. The target is in weapon space, so it follows the roll and
                // pitch set just above.
                support = Lerp(support, vec3(0.0f, -0.12f, 0.1f), reload);
                break;
            case ReloadKind::Pump:
                // A shift along the barrel rather than a move to a fixed point: at full weight the
                // shotgun's hold slides from z = 0.34 back to 0.24.
                support = support + vec3(0.0f, 0.0f, -0.1f) * reload;
                pitch -= 4.0f * reload;
                break;
            case ReloadKind::Bolt:
                roll = 12.0f * reload;
                pitch += 6.0f * reload;
                // Here the right hand does the work, so the grip itself moves and the supporting
                // hand keeps its place on the weapon. The offset is in model space and is scaled
                // here because grip already is.
                grip += vec3(0.0f, -0.03f, -0.04f) * reload * s;
                break;
            case ReloadKind::Box:
                roll = -15.0f * reload;
                support = Lerp(support, vec3(0.06f, -0.04f, 0.12f), reload);
                break;
            case ReloadKind::Valve:
                support = Lerp(support, vec3(0.02f, -0.1f, 0.05f), reload);
                break;
        }
        // Roll is applied first, around the barrel, and pitch second, so rolling the weapon does
        // not change where it points.
        quat g = RotX(pitch) * RotZ(roll);
        // The recoil goes backward along the barrel as it is currently tilted, not straight along
        // model z.
        grip += g * vec3(0.0f, 0.0f, -st.kickBack * kick) * s;
        grip.y += p.rootOffset.y;  // the grip follows the stance height
        ps.Grip(p, grip, g);
        // Must follow the last change to grip: the left hand's place is the weapon-space hold
        // turned by g and added to the final grip, which keeps both hands on the same rigid
        // weapon.
        ps.Support(p, grip + g * (support * s), g);
        return p;
    };
    return c;
}

// The right hand's hold while idling, per carried thing.
void IdleArms(const HumanoidPoser& ps, Pose& p, Carry carry, float t, float length) {
    // Poses the arms only; the caller has already set the body. With t = 0 the breath is zero and
    // the hold is still, which is how Grenade uses it.
    float s = ps.Scale();
    float breath = std::sin(kTau * t / length);
    switch (carry) {
        case Carry::Weapon: {
            quat g = RotX(28.0f + 1.5f * breath);
            vec3 grip = kLowReadyGrip * s + vec3(0, 0.006f * breath, 0) * s;
            ps.Grip(p, grip, g);
            ps.Support(p, grip + g * (kRifleSupport * s), g);
            break;
        }
        case Carry::Hammer:
            ps.Swing(p, Side::Right, 6.0f + 2.0f * breath, 8.0f, 18.0f);
            // Written straight into the pose after Swing, to tilt the hand and with it the hammer.
            p.rotations[static_cast<size_t>(ps.Joints().handR)] = RotX(30.0f);
            ps.Swing(p, Side::Left, 4.0f - 2.0f * breath, 8.0f, 12.0f);
            break;
        case Carry::Pickaxe:
        case Carry::Hoe:
            ps.Grip(p, vec3(-0.22f, 1.0f + 0.005f * breath, 0.12f) * s,
                    RotX(carry == Carry::Pickaxe ? -15.0f : -6.0f));
            ps.Swing(p, Side::Left, 4.0f - 2.0f * breath, 8.0f, 12.0f);
            break;
        case Carry::Nothing:
            // The empty hands meet in front of the body, 6 cm to either side of the middle, and
            // rise and fall by 1 cm with the breath.
            ps.ReachFree(p, Side::Left, vec3(0.06f, 1.0f + 0.01f * breath, 0.17f) * s,
                         {1, -1, -0.5f});
            ps.ReachFree(p, Side::Right, vec3(-0.06f, 1.0f + 0.01f * breath, 0.17f) * s,
                         {-1, -1, -0.5f});
            break;
    }
}

// The 2 s length appears in the clip, in both sine waves and in the IdleArms call; all must change
// together or the loop will jump.
Clip Idle(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, Carry carry) {
    Clip c{"Idle", 2.0f, true, {}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps, carry](float t) {
        Pose p = ps.Rest();
        float breath = std::sin(kTau * t / 2.0f);
        float s = ps.Scale();
        ps.Hips(p, {0, -0.015f * s, 0}, 0, 2.0f * breath);
        ps.Feet(p, ps.Ankle(Side::Left) + vec3(0.02f, 0, 0.03f) * s,
                ps.Ankle(Side::Right) + vec3(-0.02f, 0, -0.03f) * s, 0, 0, 0);
        bool tired = carry == Carry::Nothing;
        // The torso's turn has the opposite sign of the hips' turn, so the shoulders stay nearly
        // still while the hips sway. A figure with empty hands stoops more, at 9 degrees instead
        // of 2.
        ps.Torso(p, (tired ? 9.0f : 2.0f) + 1.5f * breath, -2.0f * breath);
        ps.Head(p, tired ? 14.0f : 2.0f, 10.0f * std::sin(kTau * t / 2.0f + 1.0f));
        IdleArms(ps, p, carry, t, 2.0f);
        return p;
    };
    return c;
}

// One clip is a full stride of both legs, with the phase ph running once around the circle. The
// right leg uses the left leg's formulas half a turn later.
Clip Run(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, Carry carry) {
    const float length = 0.7f;
    Clip c{"Run", length, true, {}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps, carry, length](float t) {
        float s = ps.Scale();
        float ph = kTau * t / length;
        Pose p = ps.Rest();
        // Two bobs per stride, one for each step: the body is highest, 3.5 cm down, when the feet
        // are furthest apart and lowest, 8.5 cm down, when they pass each other.
        float bob = -0.06f * s + 0.025f * s * std::cos(2.0f * ph);
        ps.Hips(p, {0, bob, 0}, 4.0f, 8.0f * std::sin(ph));
        const float stride = 0.27f * s, lift = 0.17f * s;
        // In the first half of the cycle the left foot is lifted and travels from behind to the
        // front. In the second half the sine is negative, max holds the lift at zero and the foot
        // slides back along the ground.
        vec3 l = ps.Ankle(Side::Left) +
                 vec3(0, lift * std::max(0.0f, std::sin(ph)), -stride * std::cos(ph));
        vec3 r = ps.Ankle(Side::Right) + vec3(0, lift * std::max(0.0f, std::sin(ph + kTau / 2)),
                                              -stride * std::cos(ph + kTau / 2));
        ps.Feet(p, l, r, -20.0f * std::sin(ph), -20.0f * std::sin(ph + kTau / 2));
        ps.Torso(p, 10.0f, -12.0f * std::sin(ph));
        // The turns of hips, torso and head, 8, -12 and 4 degrees, add up to zero, which keeps the
        // face pointing ahead.
        ps.Head(p, -6.0f, 4.0f * std::sin(ph));
        float swing = 40.0f * std::cos(ph);
        switch (carry) {
            case Carry::Weapon: {
                // The muzzle is raised by 40 degrees and then turned to the left, so the weapon is
                // carried across the body. The bob is added to the grip to keep the weapon moving
                // with the chest.
                quat g = RotY(25.0f) * RotX(-40.0f);
                vec3 grip = vec3(-0.1f, 1.17f, 0.25f) * s + vec3(0, bob, 0);
                ps.Grip(p, grip, g);
                ps.Support(p, grip + g * (kRifleSupport * s), g);
                break;
            }
            case Carry::Pickaxe:
            case Carry::Hoe:
                ps.Grip(p, vec3(-0.2f, 1.12f, 0.16f) * s + vec3(0, bob, 0), RotX(-50.0f));
                ps.Swing(p, Side::Left, swing, 10.0f, 75.0f);
                break;
            default:
                ps.Swing(p, Side::Left, swing, 10.0f, 75.0f);
                ps.Swing(p, Side::Right, -swing, 10.0f, 75.0f);
                break;
        }
        return p;
    };
    return c;
}

// A single throw that does not loop. The tracks start and end on equal values, and its event fires
// at 1.3 s, shortly before the end.
Clip Grenade(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, Carry carry) {
    Clip c{"Grenade", 1.4f, false, {{1.3f, "ToSearchStateFromAnimator"}}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps, carry](float t) {
        float s = ps.Scale();
        Pose p = ps.Rest();
        Stance(ps, p, 0.04f);
        float yaw =
            Keyed({{0, 0}, {0.25f, -5}, {0.6f, 30}, {0.85f, -25}, {1.05f, -15}, {1.4f, 0}}, t);
        float pitch = Keyed({{0, 3}, {0.6f, -8}, {0.85f, 15}, {1.05f, 10}, {1.4f, 3}}, t);
        ps.Torso(p, pitch, yaw);
        ps.Head(p, -5.0f * Bump(0.4f, 1.0f, t), -yaw * 0.6f);
        // Sets the right arm, and a left arm that is replaced during the throw. Empty-handed
        // figures borrow the hammer pose because it lets the arms hang instead of joining the
        // hands in front.
        IdleArms(ps, p, carry == Carry::Nothing ? Carry::Hammer : carry, 0.0f, 2.0f);
        // The left hand fetches the grenade from the belt and throws it overarm.
        vec3 rest = carry == Carry::Weapon ? kLowReadyGrip + RotX(28.0f) * kRifleSupport
                                           : vec3(0.22f, 0.95f, 0.06f);
        vec3 hand = Keyed({{0.0f, rest},
                           {0.25f, {0.16f, 0.98f, 0.08f}},
                           {0.6f, {0.3f, 1.62f, -0.26f}},
                           {0.85f, {0.22f, 1.68f, 0.42f}},
                           {1.05f, {0.08f, 1.15f, 0.38f}},
                           {1.4f, rest}},
                          t);
        // At both ends of the clip the left hand belongs to the weapon and is posed with Support,
        // which also takes the weapon's rotation. Figures without a weapon keep the arm from
        // IdleArms there.
        if (t < 0.08f || t > 1.32f) {
            if (carry == Carry::Weapon) {
                quat g = RotX(28.0f);
                ps.Support(p, kLowReadyGrip * s + g * (kRifleSupport * s), g);
            }
        } else {
            ps.ReachFree(p, Side::Left, hand * s, {1.0f, -0.6f, -0.8f});
        }
        return p;
    };
    return c;
}

// A two-handed swing of a long tool: keyed grip position (relative to the chest) and
// handle angle, with the left hand further up the handle.
struct Swing2 {
    // Offsets from the midpoint between the two upper-arm joints, for scale 1.
    std::vector<Key<vec3>> grip;
    std::vector<Key<float>> angle;
    std::vector<Key<float>> torso;
    float leftAlongHandle;
};

// Makes a looping two-handed work clip. hit should match the key where the tool lands, and the
// last key of each track should lie at length and repeat the first, as Dig and Hoe do.
Clip ToolSwing(std::shared_ptr<const Skeleton> sk, const BodyShape& shape, const char* name,
               float length, float hit, Swing2 sw) {
    Clip c{name, length, true, {{hit, "Hit"}}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps, sw](float t) {
        float s = ps.Scale();
        Pose p = ps.Rest();
        // The body sinks further as it bends: a torso pitch of 30 adds 5 cm to the 5 cm crouch,
        // while leaning back by 10 raises it by about 1.7 cm.
        float dip = 0.05f * Keyed(sw.torso, t) / 30.0f;
        Stance(ps, p, 0.05f + dip, 1.6f);
        ps.Torso(p, Keyed(sw.torso, t), -8.0f);
        ps.Head(p, 10.0f, 0.0f);
        const HumanoidJoints& j = ps.Joints();
        // Read after the torso is posed, so the swing follows the shoulders as they lean.
        vec3 centre = (ps.World(p, j.upperArmL) + ps.World(p, j.upperArmR)) * 0.5f;
        quat g = RotX(Keyed(sw.angle, t));
        vec3 grip = centre + Keyed(sw.grip, t) * s;
        ps.Grip(p, grip, g, {-1.0f, -0.8f, -0.6f});
        // The handle runs along the grip frame's y axis. At 95 degrees, Dig's 0.3 m places the
        // left hand almost straight in front of the right one, plus 3 cm to the side.
        vec3 left = grip + g * vec3(0.0f, sw.leftAlongHandle, 0.0f) * s + vec3(0.03f, 0, 0) * s;
        ps.ReachFree(p, Side::Left, left, {1.0f, -0.8f, -0.6f});
        return p;
    };
    return c;
}

// Hammering from a low crouch with the left foot forward. The Hit event, the lowest hand key and
// the steepest hammer angle all fall at 0.5 s, and the torso's extra bend is centred on it.
Clip Repair(std::shared_ptr<const Skeleton> sk, const BodyShape& shape) {
    Clip c{"Repair", 1.0f, true, {{0.5f, "Hit"}}, {}};
    HumanoidPoser ps(sk, shape);
    c.sample = [ps](float t) {
        float s = ps.Scale();
        Pose p = ps.Rest();
        ps.Hips(p, vec3(0.0f, -0.3f, 0.02f) * s, 8.0f);
        ps.Feet(p, ps.Ankle(Side::Left) + vec3(0.04f, 0, 0.28f) * s,
                ps.Ankle(Side::Right) + vec3(-0.04f, 0, -0.22f) * s);
        ps.Torso(p, 22.0f + 4.0f * Bump(0.3f, 0.7f, t));
        ps.Head(p, 8.0f);
        const HumanoidJoints& j = ps.Joints();
        vec3 rs = ps.World(p, j.upperArmR);
        vec3 ls = ps.World(p, j.upperArmL);
        float angle = Keyed({{0, -30}, {0.3f, -45}, {0.5f, 80}, {0.62f, 70}, {1.0f, -30}}, t);
        vec3 offset = Keyed({{0.0f, {0.02f, 0.02f, 0.3f}},
                             {0.3f, {0.02f, 0.1f, 0.25f}},
                             {0.5f, {0.05f, -0.22f, 0.4f}},
                             {0.62f, {0.05f, -0.2f, 0.39f}},
                             {1.0f, {0.02f, 0.02f, 0.3f}}},
                            t);
        ps.Grip(p, rs + offset * s, RotX(angle));
        // The left hand stays at the height and reach that the hammer hand has at the blow, each
        // measured from its own shoulder, as if holding the piece being struck.
        ps.ReachFree(p, Side::Left, ls + vec3(-0.02f, -0.22f, 0.4f) * s, {1, -1, -0.3f});
        return p;
    };
    return c;
}

}  // namespace

// Gives every figure the same thirteen clips in a fixed order. carry changes Idle, Run and
// Grenade; the firing, repair and digging clips do not depend on it, so any figure can be given
// another job.
std::vector<Clip> MakeCharacterClips(std::shared_ptr<const Skeleton> sk, const BodyShape& shape,
                                     Carry carry) {
    std::vector<Clip> clips;
    clips.push_back(Idle(sk, shape, carry));
    clips.push_back(Run(sk, shape, carry));
    for (const ShootStyle& st : ShootStyles())
        clips.push_back(Shoot(sk, shape, st));
    clips.push_back(Grenade(sk, shape, carry));
    clips.push_back(Repair(sk, shape));
    clips.push_back(ToolSwing(sk, shape, "Dig", 1.2f, 0.66f,
                              {{{0.0f, {-0.05f, 0.0f, 0.3f}},
                                {0.35f, {-0.05f, 0.25f, 0.05f}},
                                {0.66f, {-0.03f, -0.45f, 0.4f}},
                                {0.8f, {-0.03f, -0.42f, 0.38f}},
                                {1.2f, {-0.05f, 0.0f, 0.3f}}},
                               {{0, -40}, {0.35f, -70}, {0.66f, 95}, {0.8f, 90}, {1.2f, -40}},
                               {{0, 5}, {0.35f, -10}, {0.66f, 30}, {0.8f, 28}, {1.2f, 5}},
                               0.3f}));
    clips.push_back(ToolSwing(sk, shape, "Hoe", 1.2f, 0.72f,
                              {{{0.0f, {-0.05f, -0.15f, 0.3f}},
                                {0.4f, {-0.05f, 0.1f, 0.2f}},
                                {0.72f, {-0.05f, -0.45f, 0.3f}},
                                {0.85f, {-0.05f, -0.44f, 0.28f}},
                                {1.2f, {-0.05f, -0.15f, 0.3f}}},
                               {{0, 10}, {0.4f, -35}, {0.72f, 120}, {0.85f, 115}, {1.2f, 10}},
                               {{0, 10}, {0.4f, 0}, {0.72f, 35}, {0.85f, 33}, {1.2f, 10}},
                               0.35f}));
    return clips;
}

}  // namespace modelgen
