#pragma once
// Skinning on the CPU: each vertex moved by the weighted sum of its joints' skinning matrices,
// normals by the inverse transpose of that sum. The bake tool bakes clips this way, and tests use
// it to check poses. Vertices without weights (or a mesh without skinning) stay where they are.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/MeshData.h"

namespace engine {

// Fills `positions` and `normals` with one entry per vertex of the mesh (reusing their capacity).
// Joint indices beyond `jointMatrices` add nothing.
void SkinMesh(const MeshData& mesh, std::span<const glm::mat4> jointMatrices,
              std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals);

}  // namespace engine
