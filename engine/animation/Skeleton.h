#pragma once
// A model's node hierarchy with one skin, and clips that animate the nodes' translation, rotation
// and scale. Our own structs, filled by the glTF importer.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct SkeletonNode {
    std::string name;
    int parent = -1;  // index into Skeleton::nodes; parents always come before their children
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct Skeleton {
    std::string name;
    // Every node of the model, so that clips animating any node (joints and their ancestors)
    // apply. The rest pose is the nodes' own transforms.
    std::vector<SkeletonNode> nodes;
    std::vector<int> joints;                     // node of each skin joint
    std::vector<glm::mat4> inverseBindMatrices;  // one per joint

    int FindNode(std::string_view nodeName) const;
    // The skin joint whose node has this name, -1 when none.
    int FindJoint(std::string_view nodeName) const;
};

enum class ChannelPath : uint8_t { Translation, Rotation, Scale };
enum class KeyInterpolation : uint8_t { Linear, Step, CubicSpline };

struct AnimationChannel {
    int node = 0;  // index into Skeleton::nodes
    ChannelPath path = ChannelPath::Translation;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;  // seconds, ascending
    // One value per key (x, y, z for translation and scale; a rotation's x, y, z, w); cubic
    // splines hold in-tangent, value, out-tangent per key.
    std::vector<glm::vec4> values;
};

struct SkinnedClip {
    std::string name;
    float duration = 0.0f;  // the last key time of any channel
    std::vector<AnimationChannel> channels;
};

}  // namespace engine
