#pragma once
// Samples a clip into a pose: each node's local transform from the clip's channels (or its rest
// transform), the global transforms down the hierarchy, and the skinning matrices, one per joint:
// global joint transform x inverse bind matrix. Times outside the clip clamp to its ends; the
// caller wraps looping time.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Skeleton.h"

namespace engine {

// The channel's value at `time` (a rotation comes back normalised, as x, y, z, w).
glm::vec4 SampleChannel(const AnimationChannel& channel, float time);

// Keeps its scratch buffers, so sampling again does not allocate.
class PoseSampler {
public:
    // A null clip gives the rest pose. `jointMatrices` gets one matrix per joint.
    void Sample(const Skeleton& skeleton, const SkinnedClip* clip, float time,
                std::vector<glm::mat4>& jointMatrices);
    // Global transforms of every node from the last Sample.
    const std::vector<glm::mat4>& NodeTransforms() const { return globals_; }

private:
    struct Local {
        glm::vec3 translation;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Local> locals_;
    std::vector<glm::mat4> globals_;
};

void SamplePose(const Skeleton& skeleton, const SkinnedClip& clip, float time,
                std::vector<glm::mat4>& jointMatrices);

}  // namespace engine
