#pragma once
// Pose building for the humanoid rig: torso bends, planted feet and reaching hands.
#include <memory>
#include <vector>

#include "Humanoid.h"

namespace modelgen {

enum class Side { Left, Right };

class HumanoidPoser {
public:
    HumanoidPoser(std::shared_ptr<const Skeleton> skeleton, const BodyShape& shape);

    Pose Rest() const { return RestPose(*skeleton); }
    float Scale() const { return shape.scale; }
    const HumanoidJoints& Joints() const { return j; }
    const Skeleton& Bones() const { return *skeleton; }
    glm::vec3 Bind(int joint) const { return skeleton->BindPosition(joint); }
    glm::vec3 World(const Pose& p, int joint) const {
        return Evaluate(*skeleton, p).Position(joint);
    }

    // Root moves and turns (degrees).
    void Hips(Pose& p, glm::vec3 offset, float pitch = 0, float yaw = 0, float roll = 0) const;
    // Bends the back, shared between spine and chest.
    void Torso(Pose& p, float pitch, float yaw = 0, float roll = 0) const;
    void Head(Pose& p, float pitch, float yaw = 0, float roll = 0) const;
    // Puts the ankles at the given model-space points and the feet flat, pitched by degrees.
    void Feet(Pose& p, glm::vec3 left, glm::vec3 right, float leftPitch = 0, float rightPitch = 0,
              float yaw = 0) const;
    // Bind ankle position of a side, for planted stances.
    glm::vec3 Ankle(Side side) const;

    // Hand with its wrist at a point; elbow toward pole; hand turned to rot (model space).
    void Reach(Pose& p, Side side, glm::vec3 wrist, glm::vec3 pole, const glm::quat& rot) const;
    // Hand with its wrist at a point, the hand following the forearm.
    void ReachFree(Pose& p, Side side, glm::vec3 wrist, glm::vec3 pole) const;
    // Right hand holding a weapon or tool whose grip frame is at pos with rotation rot.
    void Grip(Pose& p, glm::vec3 pos, const glm::quat& rot,
              glm::vec3 pole = {-1, -1.2f, -0.4f}) const;
    // Left palm on a point of a held weapon whose grip frame has rotation gripRot.
    void Support(Pose& p, glm::vec3 point, const glm::quat& gripRot,
                 glm::vec3 pole = {1, -1.2f, -0.4f}) const;
    // Loose arm by angles (degrees): forward swing, outward spread and elbow bend.
    void Swing(Pose& p, Side side, float forward, float outward, float elbow) const;

private:
    std::shared_ptr<const Skeleton> skeleton;
    BodyShape shape;
    HumanoidJoints j;
};

// Smooth 0..1 ramps and pulses for timing poses.
float Smooth(float edge0, float edge1, float x);
// 0 outside [t0, t1], rising and falling smoothly to 1 at the middle.
float Bump(float t0, float t1, float x);
// A quick kick at t0 that decays over duration.
float Kick(float t0, float duration, float x);
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);

// Keyed values eased between keys; keys are (time, value) sorted by time.
template <typename T>
struct Key {
    float time;
    T value;
};
float Keyed(const std::vector<Key<float>>& keys, float t);
glm::vec3 Keyed(const std::vector<Key<glm::vec3>>& keys, float t);
constexpr float kTau = 6.28318530718f;

}  // namespace modelgen
