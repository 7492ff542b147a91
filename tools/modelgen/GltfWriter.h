#pragma once
// Writes a model (mesh, optional skeleton with clips, marker nodes) as a binary glTF file.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "MeshBuilder.h"
#include "Rig.h"

namespace modelgen {

// A named empty node, such as a muzzle point or a weapon mount.
struct MarkerNode {
    std::string name;
    int parentJoint = -1;  // -1: child of the model's root node
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ModelSpec {
    std::string name;
    MeshBuilder mesh;
    std::shared_ptr<const Skeleton> skeleton;  // set for skinned models
    std::vector<Clip> clips;
    std::vector<MarkerNode> markers;
    float sampleRate = 30.0f;  // clip samples per second
    bool texcoords = false;    // write TEXCOORD_0 (effect quads that may carry a sprite)
};

// Writes the model to path; returns false and fills error on failure.
bool WriteGlb(const ModelSpec& recipe, const std::string& path, std::string& error);

}  // namespace modelgen
