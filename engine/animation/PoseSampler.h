#pragma once
// Samples a clip into a pose: each node's local transform from the clip's channels (or its rest
// transform), the global transforms down the hierarchy, and the skinning matrices, one per joint:
// global joint transform x inverse bind matrix. Times outside the clip clamp to its ends; the
// caller wraps looping time.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Skeleton.h"

namespace engine {

// The channel's value at `time` (a rotation comes back normalised, as x, y, z, w).
glm::vec4 SampleChannel(const AnimationChannel& channel, float time);

// Some nodes of a skeleton with every ancestor of each, in the skeleton's order (parents first):
// what must be sampled to know where those nodes are.
struct NodeSet {
    std::vector<int> nodes;
    std::vector<uint8_t> member;  // per skeleton node, 1 for the nodes above

    // The nodes and their ancestors; indices outside the skeleton are left out.
    static NodeSet WithAncestors(const Skeleton& skeleton, std::span<const int> nodes);
    bool Empty() const { return nodes.empty(); }
};

// Keeps its scratch buffers, so sampling again does not allocate.
class PoseSampler {
public:
    // A null clip gives the rest pose. `jointMatrices` gets one matrix per joint.
    void Sample(const Skeleton& skeleton, const SkinnedClip* clip, float time,
                std::vector<glm::mat4>& jointMatrices);
    // Only the global transforms of the set's nodes, exactly as Sample would give them; no
    // joint matrices. The other nodes' transforms are left as they were.
    void SampleNodes(const Skeleton& skeleton, const SkinnedClip* clip, float time,
                     const NodeSet& set);
    // Global transforms of every node from the last Sample (of the set's nodes after
    // SampleNodes).
    const std::vector<glm::mat4>& NodeTransforms() const { return globals_; }

private:
    struct Local {
        glm::vec3 translation;
        glm::quat rotation;
        glm::vec3 scale;
    };
    void ApplyChannel(const AnimationChannel& channel, float time);
    void ComposeNode(const Skeleton& skeleton, size_t node);
    std::vector<Local> locals_;
    std::vector<glm::mat4> globals_;
};

void SamplePose(const Skeleton& skeleton, const SkinnedClip& clip, float time,
                std::vector<glm::mat4>& jointMatrices);

}  // namespace engine
