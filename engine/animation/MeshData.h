#pragma once
// Mesh geometry as loaded, ready for the renderer to upload: one vertex list shared by the
// sub-meshes (one per glTF primitive), with optional colours and skinning attributes.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    int material = -1;  // the glTF material index, -1 for none
};

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;    // always as many as positions
    std::vector<glm::vec4> colors;     // empty or as many as positions
    std::vector<glm::u16vec4> joints;  // empty or as many as positions (skin joint indices)
    std::vector<glm::vec4> weights;    // as joints
    std::vector<uint32_t> indices;     // triangles
    std::vector<SubMesh> subMeshes;

    size_t VertexCount() const { return positions.size(); }
    bool HasSkinning() const { return !joints.empty() && joints.size() == positions.size(); }
};

}  // namespace engine
