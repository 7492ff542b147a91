/*
 * Builds a humanoid's body mesh from tapered blocks, cylinders and spheres placed in model space
 * at the skeleton's bind positions. The builder holds the current joint and surface as state, so
 * BindRigid must come before the shapes meant to follow that joint, and a glowing surface must be
 * reset once its shapes are added. Work goes from the pelvis up to the head, then through the arms
 * and the legs.
 */
#include "Humanoid.h"

#include <glm/gtc/matrix_transform.hpp>

namespace modelgen {

using glm::mat4;
using glm::vec3;

namespace {

// A limb piece from a to b, square in section, tapering from wa to wb.
void Limb(MeshBuilder& m, vec3 a, vec3 b, float wa, float wb, uint32_t color) {
    float len = glm::length(b - a);
    // Between points local +y from a to b, so the base of the frustum is wa wide at a and its top
    // wb wide at b. An upper arm of 0.11 to 0.09 gives a top scale of about 0.82; wa must not be
    // zero.
    m.Frustum(Between(a, b), {wa, len, wa}, wb / wa, wb / wa, color);
}

}  // namespace

void AddHumanoidBody(MeshBuilder& m, const Skeleton& sk, const BodyShape& b, const Outfit& o) {
    const HumanoidJoints j = FindHumanoidJoints(sk);
    const float s = b.scale;
    // Limb girths use t, while offsets from joints use s, so thicker limbs do not move the joints.
    const float t = b.limbThickness * s;
    auto P = [&](int joint) { return sk.BindPosition(joint); };

    // Pelvis and belt.
    m.BindRigid(j.hips);
    vec3 hips = P(j.hips);
    m.Frustum(At(hips + vec3(0, -0.02f, 0) * s),
              vec3(0.3f * b.torsoWidth, 0.16f, 0.2f * b.torsoDepth) * s, 1.0f, 0.95f, o.pants);
    // A colour of 0 means the part is absent, here and for the vest and collar.
    if (o.belt)
        m.Box(At(hips + vec3(0, 0.06f, 0) * s),
              vec3(0.31f * b.torsoWidth, 0.04f, 0.21f * b.torsoDepth) * s, o.belt);

    // Abdomen and chest.
    m.BindRigid(j.spine);
    vec3 spine = P(j.spine);
    m.Frustum(At(spine + vec3(0, 0.07f, 0) * s),
              vec3(0.28f * b.torsoWidth, 0.17f, 0.19f * b.torsoDepth) * s, 1.05f, 1.05f, o.shirt);
    m.BindRigid(j.chest);
    vec3 chest = P(j.chest);
    m.Frustum(At(chest + vec3(0, 0.11f, 0) * s),
              vec3(0.3f * b.torsoWidth, 0.24f, 0.2f * b.torsoDepth) * s, 1.25f, 1.1f,
              o.vest ? o.vest : o.shirt);
    if (o.vest) {
        // Pouches on the front of the vest.
        for (int i = -1; i <= 1; ++i) {
            m.Box(At(chest + vec3(0.09f * i * b.torsoWidth, 0.03f, 0.11f * b.torsoDepth) * s),
                  vec3(0.07f, 0.07f, 0.04f) * s, o.vest);
        }
    }
    // Shoulders.
    m.Box(At(chest + vec3(0, 0.2f, 0) * s),
          vec3(2.0f * b.shoulderWidth + 0.04f, 0.06f, 0.18f * b.torsoDepth) * s,
          o.vest ? o.vest : o.shirt);

    // Neck and head.
    m.BindRigid(j.neck);
    vec3 neck = P(j.neck);
    m.Cylinder(At(neck + vec3(0, 0.05f, 0) * s), 0.055f * s, 0.05f * s, 0.12f * s, 6, o.skin);
    if (o.collar)
        m.Cylinder(At(neck + vec3(0, 0.01f, 0) * s), 0.085f * s, 0.07f * s, 0.06f * s, 7, o.collar);
    m.BindRigid(j.head);
    vec3 head = P(j.head);
    const float h = b.headSize * s;
    m.Frustum(At(head + vec3(0, 0.1f, 0.01f) * h), vec3(0.19f, 0.23f, 0.21f) * h, 0.85f, 0.8f,
              o.skin);
    m.Box(At(head + vec3(0, 0.09f, 0.12f) * h), vec3(0.04f, 0.06f, 0.04f) * h, o.skin);  // nose
    m.Box(At(head + vec3(0, 0.02f, 0.09f) * h), vec3(0.14f, 0.05f, 0.06f) * h, o.skin);  // jaw
    if (o.glowingEyes) m.SetSurface(Surface::Glow, o.eyes);
    // At eye height the tapering face lies about 0.102 in front of the joint, so eyes centred at
    // 0.108 and 0.012 deep stand just proud of it.
    for (int side = -1; side <= 1; side += 2)
        m.Box(At(head + vec3(0.042f * side, 0.125f, 0.108f) * h), vec3(0.035f, 0.022f, 0.012f) * h,
              o.eyes);
    m.SetSurface(Surface::Body);

    // Arms.
    for (int side = 0; side < 2; ++side) {
        int ua = side == 0 ? j.upperArmL : j.upperArmR;
        int la = side == 0 ? j.lowerArmL : j.lowerArmR;
        int hd = side == 0 ? j.handL : j.handR;
        m.BindRigid(ua);
        // Centred on the joint, the ball stays put as the arm turns and fills the gap that opens
        // between rigid pieces.
        m.Sphere(At(P(ua)), vec3(0.065f) * t, 6, 4, o.sleeves);
        Limb(m, P(ua), P(la), 0.11f * t, 0.09f * t, o.sleeves);
        m.BindRigid(la);
        m.Sphere(At(P(la)), vec3(0.05f) * t, 6, 4, o.forearms);
        Limb(m, P(la), P(hd), 0.085f * t, 0.07f * t, o.forearms);
        m.BindRigid(hd);
        m.Frustum(At(P(hd) + vec3(0, -0.06f, 0.005f) * s), vec3(0.065f, 0.11f, 0.085f) * t, 0.9f,
                  0.8f, o.hands);
        float thumbX = side == 0 ? -0.03f : 0.03f;
        m.Box(At(P(hd) + vec3(thumbX, -0.04f, 0.04f) * s), vec3(0.025f, 0.05f, 0.03f) * t, o.hands);
    }

    // Legs.
    for (int side = 0; side < 2; ++side) {
        int ul = side == 0 ? j.upperLegL : j.upperLegR;
        int ll = side == 0 ? j.lowerLegL : j.lowerLegR;
        int ft = side == 0 ? j.footL : j.footR;
        m.BindRigid(ul);
        // Starting 0.04 above the joint sinks the thigh into the pelvis block.
        Limb(m, P(ul) + vec3(0, 0.04f, 0) * s, P(ll), 0.16f * t, 0.12f * t, o.pants);
        m.BindRigid(ll);
        m.Sphere(At(P(ll)), vec3(0.065f) * t, 6, 4, o.shins);
        vec3 ankle = P(ft);
        vec3 bootTop = ankle + (P(ll) - ankle) * 0.45f;
        Limb(m, P(ll), bootTop, 0.12f * t, 0.105f * t, o.shins);
        // The boot starts at 0.115, wider than the shin's 0.105 end, which leaves a visible cuff.
        Limb(m, bootTop, ankle, 0.115f * t, 0.1f * t, o.boots);
        m.BindRigid(ft);
        // Height is measured from the ground, not the ankle: at limbThickness 1 the foot spans 0
        // to 0.09, times s.
        m.Frustum(At(vec3(ankle.x, 0.045f * s, ankle.z + 0.05f * s)), vec3(0.11f, 0.09f, 0.25f) * t,
                  0.95f, 0.85f, o.boots);
    }
}

}  // namespace modelgen
