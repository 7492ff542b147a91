/*
 * Samples animation clips into node transforms and skinning matrices. Sample and SampleNodes share
 * the same passes: copy the rest pose into locals_, let ApplyChannel overwrite what the clip
 * animates, then have ComposeNode build globals_ from the parents down. Sample goes on to combine
 * each joint's global transform with its inverse bind matrix. Both arrays are kept between calls,
 * so a pass must refill the entries it will read.
 */
#include "engine/animation/PoseSampler.h"

#include <algorithm>

namespace engine {

namespace {

// Keys hold x, y, z, w, while glm's constructor takes w first.
glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// A zero-length value cannot be normalised and becomes the identity rotation.
glm::vec4 NormalisedRotation(const glm::vec4& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

// Scaling the rotation's columns equals rotation times scale, so a point is scaled first, then
// rotated, then moved.
glm::mat4 Compose(const glm::vec3& t, const glm::quat& r, const glm::vec3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t, 1.0f);
    return m;
}

}  // namespace

glm::vec4 SampleChannel(const AnimationChannel& channel, float time) {
    const std::vector<float>& times = channel.times;
    const bool cubic = channel.interpolation == KeyInterpolation::CubicSpline;
    const size_t stride = cubic ? 3 : 1;
    const size_t valueOffset = cubic ? 1 : 0;  // a cubic key is in-tangent, value, out-tangent
    const bool rotation = channel.path == ChannelPath::Rotation;
    auto value = [&](size_t key) { return channel.values[key * stride + valueOffset]; };
    auto finish = [&](glm::vec4 v) { return rotation ? NormalisedRotation(v) : v; };

    // Too few values for the keys would make value() read past the end.
    if (times.empty() || channel.values.size() < times.size() * stride) {
        return rotation ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(0.0f);
    }
    // The negated test also sends a NaN time to the first key.
    if (!(time > times.front())) return finish(value(0));
    if (time >= times.back()) return finish(value(times.size() - 1));

    // The key at or before `time`; the next one lies after it.
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // Time lies strictly between the first and last keys here, so both indices are valid. With
    // keys at 0, 0.5 and 1, time 0.5 finds next = 2, key = 1 and u = 0.
    const size_t key = next - 1;
    const float span = times[next] - times[key];
    const float u = span > 0.0f ? (time - times[key]) / span : 0.0f;

    switch (channel.interpolation) {
        case KeyInterpolation::Step:
            return finish(value(key));
        case KeyInterpolation::Linear:
            if (rotation) {
                return FromQuat(
                    glm::normalize(glm::slerp(ToQuat(value(key)), ToQuat(value(next)), u)));
            }
            return glm::mix(value(key), value(next), u);
        case KeyInterpolation::CubicSpline: {
            const glm::vec4 p0 = value(key);
            // Tangents are per second and u runs from 0 to 1, so they are scaled by the key
            // spacing: a slope of 2 over 0.5 s contributes 1.
            const glm::vec4 m0 = channel.values[key * 3 + 2] * span;  // out-tangent of key
            const glm::vec4 p1 = value(next);
            const glm::vec4 m1 = channel.values[next * 3] * span;  // in-tangent of next
            const float u2 = u * u;
            const float u3 = u2 * u;
            // Hermite weights; at u = 0.5 they are 0.5, 0.125, 0.5 and -0.125. The sum of
            // rotations is not unit length, hence finish.
            return finish((2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 +
                          (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1);
        }
    }
    return finish(value(key));
}

NodeSet NodeSet::WithAncestors(const Skeleton& skeleton, std::span<const int> nodes) {
    NodeSet set;
    set.member.assign(skeleton.nodes.size(), 0);
    for (int node : nodes) {
        // Climbing stops at a node already marked, since its ancestors were marked with it.
        while (node >= 0 && static_cast<size_t>(node) < skeleton.nodes.size() &&
               !set.member[static_cast<size_t>(node)]) {
            set.member[static_cast<size_t>(node)] = 1;
            node = skeleton.nodes[static_cast<size_t>(node)].parent;
        }
    }
    // Collecting by ascending index keeps parents before children, which ComposeNode relies on.
    for (size_t i = 0; i < set.member.size(); ++i) {
        if (set.member[i]) set.nodes.push_back(static_cast<int>(i));
    }
    return set;
}

// The caller must have checked channel.node against the skeleton. Only the channel's own component
// changes, so the others keep their rest values.
void PoseSampler::ApplyChannel(const AnimationChannel& channel, float time) {
    const glm::vec4 v = SampleChannel(channel, time);
    Local& local = locals_[static_cast<size_t>(channel.node)];
    switch (channel.path) {
        case ChannelPath::Translation:
            local.translation = glm::vec3(v);
            break;
        case ChannelPath::Rotation:
            local.rotation = ToQuat(v);
            break;
        case ChannelPath::Scale:
            local.scale = glm::vec3(v);
            break;
    }
}

// Reads the parent's global transform, which must already have been computed in this pass.
void PoseSampler::ComposeNode(const Skeleton& skeleton, size_t node) {
    const Local& local = locals_[node];
    const glm::mat4 own = Compose(local.translation, local.rotation, local.scale);
    const int parent = skeleton.nodes[node].parent;
    globals_[node] = parent >= 0 ? globals_[static_cast<size_t>(parent)] * own : own;
}

void PoseSampler::Sample(const Skeleton& skeleton, const SkinnedClip* clip, float time,
                         std::vector<glm::mat4>& jointMatrices) {
    const size_t nodeCount = skeleton.nodes.size();
    locals_.resize(nodeCount);
    globals_.resize(nodeCount);
    for (size_t i = 0; i < nodeCount; ++i) {
        const SkeletonNode& node = skeleton.nodes[i];
        locals_[i] = {node.translation, node.rotation, node.scale};
    }
    if (clip) {
        for (const AnimationChannel& channel : clip->channels) {
            if (channel.node < 0 || static_cast<size_t>(channel.node) >= nodeCount) continue;
            ApplyChannel(channel, time);
        }
    }
    for (size_t i = 0; i < nodeCount; ++i)
        ComposeNode(skeleton, i);
    jointMatrices.resize(skeleton.joints.size());
    for (size_t j = 0; j < skeleton.joints.size(); ++j) {
        const int node = skeleton.joints[j];
        const glm::mat4& global =
            (node >= 0 && static_cast<size_t>(node) < nodeCount) ? globals_[node] : glm::mat4(1.0f);
        const glm::mat4 inverseBind = j < skeleton.inverseBindMatrices.size()
                                          ? skeleton.inverseBindMatrices[j]
                                          : glm::mat4(1.0f);
        // The inverse bind matrix acts first, taking a vertex into the joint's space, and the
        // joint's global transform then places it in the pose.
        jointMatrices[j] = global * inverseBind;
    }
}

void PoseSampler::SampleNodes(const Skeleton& skeleton, const SkinnedClip* clip, float time,
                              const NodeSet& set) {
    const size_t nodeCount = skeleton.nodes.size();
    if (set.member.size() != nodeCount) return;  // a set made for another skeleton
    locals_.resize(nodeCount);
    globals_.resize(nodeCount);
    for (int i : set.nodes) {
        const SkeletonNode& node = skeleton.nodes[static_cast<size_t>(i)];
        locals_[static_cast<size_t>(i)] = {node.translation, node.rotation, node.scale};
    }
    if (clip) {
        for (const AnimationChannel& channel : clip->channels) {
            // Nodes outside the set keep stale locals, which is harmless because a member's
            // ancestors are members too.
            if (channel.node < 0 || static_cast<size_t>(channel.node) >= nodeCount ||
                !set.member[static_cast<size_t>(channel.node)])
                continue;
            ApplyChannel(channel, time);
        }
    }
    for (int i : set.nodes)
        ComposeNode(skeleton, static_cast<size_t>(i));
}

// Builds a new sampler, and so allocates its buffers, on each call; a caller that samples
// repeatedly can keep a PoseSampler instead.
void SamplePose(const Skeleton& skeleton, const SkinnedClip& clip, float time,
                std::vector<glm::mat4>& jointMatrices) {
    PoseSampler sampler;
    sampler.Sample(skeleton, &clip, time, jointMatrices);
}

}  // namespace engine
