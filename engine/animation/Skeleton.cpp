/*
 * Name lookups by linear scan: the first match wins, and -1 means none was found.
 */
#include "engine/animation/Skeleton.h"

namespace engine {

int Skeleton::FindNode(std::string_view nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    }
    return -1;
}

int Skeleton::FindJoint(std::string_view nodeName) const {
    for (size_t j = 0; j < joints.size(); ++j) {
        const int node = joints[j];
        // A joint with an out-of-range node index is skipped, so it never matches a name.
        if (node >= 0 && static_cast<size_t>(node) < nodes.size() && nodes[node].name == nodeName) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

}  // namespace engine
