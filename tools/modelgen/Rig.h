#pragma once
// Skeletons, poses and animation clips. Bind poses have no joint rotations: each joint sits
// at an offset from its parent, so a joint's inverse bind matrix is a plain translation.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace modelgen {

struct Joint {
    std::string name;
    int parent = -1;
    glm::vec3 offset{0.0f};  // from the parent, in the bind pose
};

class Skeleton {
public:
    int Add(std::string name, int parent, glm::vec3 offset);
    // Index of the named joint; throws if there is none.
    int Find(const std::string& name) const;
    int Count() const { return static_cast<int>(joints.size()); }
    const Joint& operator[](int i) const { return joints[static_cast<size_t>(i)]; }
    glm::vec3 BindPosition(int i) const;

private:
    std::vector<Joint> joints;
};

struct Pose {
    std::vector<glm::quat> rotations;  // local rotation per joint
    glm::vec3 rootOffset{0.0f};        // root translation relative to its bind position
};

Pose RestPose(const Skeleton& skeleton);

struct WorldPose {
    std::vector<glm::mat4> world;  // joint to model space
    glm::vec3 Position(int joint) const { return glm::vec3(world[static_cast<size_t>(joint)][3]); }
    glm::quat Rotation(int joint) const;
};

WorldPose Evaluate(const Skeleton& skeleton, const Pose& pose);

// Sets the local rotation of a joint so that its model-space rotation becomes q.
void SetWorldRotation(const Skeleton& skeleton, Pose& pose, int joint, const glm::quat& q);

// Bends the chain upper -> lower -> end so that the end joint reaches target. bendBind is
// the direction the lower bone swings toward when the chain bends in the bind pose (forward
// for arms, backward for legs); pole is where the middle joint should point.
void SolveTwoBone(const Skeleton& skeleton, Pose& pose, int upper, int lower, int end,
                  glm::vec3 target, glm::vec3 pole, glm::vec3 bendBind);

struct ClipEvent {
    float time = 0.0f;
    std::string function;
};

struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<ClipEvent> events;
    std::function<Pose(float)> sample;  // pose at a time in [0, length]
};

// Small rotation helpers (degrees).
glm::quat RotX(float degrees);
glm::quat RotY(float degrees);
glm::quat RotZ(float degrees);
glm::quat Euler(float x, float y, float z);  // applied z, then x, then y... as yaw * pitch * roll

}  // namespace modelgen
