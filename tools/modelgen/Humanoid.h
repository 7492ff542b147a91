#pragma once
// The humanoid rig shared by the people of the camp and by the walking dead.
//
// Model space: metres, y up, the figure faces +z, its left hand is on +x.
#include <string>
#include <vector>

#include "GltfWriter.h"
#include "MeshBuilder.h"
#include "Rig.h"

namespace modelgen {

// Proportions of one body; the defaults make a 1.8 m adult.
struct BodyShape {
    float scale = 1.0f;          // uniform size factor
    float shoulderWidth = 0.2f;  // shoulder joint distance from the centre line
    float hipWidth = 0.1f;
    float armLength = 1.0f;  // factors on the default limb lengths
    float legLength = 1.0f;
    float torsoWidth = 1.0f;  // factors on the torso pieces
    float torsoDepth = 1.0f;
    float headSize = 1.0f;
    float limbThickness = 1.0f;
};

struct HumanoidJoints {
    int hips, spine, chest, neck, head;
    int upperArmL, lowerArmL, handL, upperArmR, lowerArmR, handR;
    int upperLegL, lowerLegL, footL, upperLegR, lowerLegR, footR;
};

// Joint names, in skeleton order.
const std::vector<std::string>& HumanoidJointNames();

Skeleton BuildHumanoidSkeleton(const BodyShape& shape);
HumanoidJoints FindHumanoidJoints(const Skeleton& skeleton);

// The weapon mount in the right hand: a frame whose +z points out of the fist like a
// barrel and whose +y is the top of the weapon. Held tools run along its +y.
glm::vec3 GripOffset(const BodyShape& shape);
glm::quat GripRotation();

// Colours and pieces of one figure's body.
struct Outfit {
    uint32_t skin, shirt, sleeves, forearms, pants, shins, boots, hands;
    uint32_t belt = 0;    // 0: no belt
    uint32_t vest = 0;    // 0: no vest over the chest
    uint32_t collar = 0;  // scarf or collar at the neck, 0: none
    uint32_t eyes = 0x2a2420;
    bool glowingEyes = false;
};

// Adds the body of a figure (torso, limbs, head) bound to the skeleton's joints.
void AddHumanoidBody(MeshBuilder& mesh, const Skeleton& skeleton, const BodyShape& shape,
                     const Outfit& outfit);

// Placement of extra pieces on a joint: position in model space of the bind pose.
glm::vec3 JointPosition(const Skeleton& skeleton, int joint);

}  // namespace modelgen
