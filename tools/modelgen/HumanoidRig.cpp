/*
 * Defines the humanoid skeleton, finds its joints again by name, and gives the frame in which the
 * right hand holds things. Offsets are relative to the parent joint and scaled by the body shape,
 * with +x as the left side and the arms hanging straight down. The names used for building and for
 * lookup must stay the same.
 */
#include "Humanoid.h"

namespace modelgen {

using glm::vec3;

const std::vector<std::string>& HumanoidJointNames() {
    // Listed in the order BuildHumanoidSkeleton adds the joints; keep the two in step.
    static const std::vector<std::string> names = {
        "Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm_L",
        "LowerArm_L", "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L",
        "LowerLeg_L", "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};
    return names;
}

Skeleton BuildHumanoidSkeleton(const BodyShape& b) {
    const float s = b.scale;
    const float leg = b.legLength;
    const float arm = b.armLength;
    Skeleton sk;
    // Hip height follows the legs so the feet stay on the ground (ankles at 0.08).
    float hipY = (0.08f + 0.41f * leg + 0.42f * leg + 0.04f) * s;
    int hips = sk.Add("Hips", -1, {0, hipY, 0});
    int spine = sk.Add("Spine", hips, vec3(0, 0.12f, 0) * s);
    int chest = sk.Add("Chest", spine, vec3(0, 0.18f, 0) * s);
    int neck = sk.Add("Neck", chest, vec3(0, 0.22f, 0) * s);
    sk.Add("Head", neck, vec3(0, 0.09f, 0) * s);
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? b.shoulderWidth : -b.shoulderWidth;
        const char* tag = side == 0 ? "_L" : "_R";
        int ua = sk.Add(std::string("UpperArm") + tag, chest, vec3(x, 0.18f, 0) * s);
        // Arm length stretches the two segments but leaves shoulder height alone.
        int la = sk.Add(std::string("LowerArm") + tag, ua, vec3(0, -0.28f * arm, 0) * s);
        sk.Add(std::string("Hand") + tag, la, vec3(0, -0.26f * arm, 0) * s);
    }
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? b.hipWidth : -b.hipWidth;
        const char* tag = side == 0 ? "_L" : "_R";
        int ul = sk.Add(std::string("UpperLeg") + tag, hips, vec3(x, -0.04f, 0) * s);
        int ll = sk.Add(std::string("LowerLeg") + tag, ul, vec3(0, -0.42f * leg, 0) * s);
        sk.Add(std::string("Foot") + tag, ll, vec3(0, -0.41f * leg, 0) * s);
    }
    return sk;
}

HumanoidJoints FindHumanoidJoints(const Skeleton& sk) {
    // Lookup by name keeps callers independent of joint indices.
    HumanoidJoints j{};
    j.hips = sk.Find("Hips");
    j.spine = sk.Find("Spine");
    j.chest = sk.Find("Chest");
    j.neck = sk.Find("Neck");
    j.head = sk.Find("Head");
    j.upperArmL = sk.Find("UpperArm_L");
    j.lowerArmL = sk.Find("LowerArm_L");
    j.handL = sk.Find("Hand_L");
    j.upperArmR = sk.Find("UpperArm_R");
    j.lowerArmR = sk.Find("LowerArm_R");
    j.handR = sk.Find("Hand_R");
    j.upperLegL = sk.Find("UpperLeg_L");
    j.lowerLegL = sk.Find("LowerLeg_L");
    j.footL = sk.Find("Foot_L");
    j.upperLegR = sk.Find("UpperLeg_R");
    j.lowerLegR = sk.Find("LowerLeg_R");
    j.footR = sk.Find("Foot_R");
    return j;
}

vec3 GripOffset(const BodyShape& shape) {
    // Measured from the wrist in the hand's own space: down toward the fingers and slightly
    // forward.
    return vec3(0.0f, -0.075f, 0.01f) * shape.scale;
}

glm::quat GripRotation() {
    // Turns the held frame's +z onto the hand's -y, so a held item points along the fingers of a
    // hanging hand.
    return RotX(90.0f);
}

vec3 JointPosition(const Skeleton& skeleton, int joint) {
    return skeleton.BindPosition(joint);
}

}  // namespace modelgen
