#pragma once
// A mesh as the CPU holds it before upload: vertex streams, 32-bit indices and sub-meshes.
// Streams other than positions are optional; an empty stream gets a default in the shader
// (normal up, white colour, uv 0, no skinning).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct RenderSubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    int32_t baseVertex = 0;
};

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

struct RenderMesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<glm::u16vec4> joints;  // up to four joint indices per vertex
    std::vector<glm::vec4> weights;    // their weights, summing to 1
    std::vector<uint32_t> indices;
    std::vector<RenderSubMesh> subMeshes;  // empty: one sub-mesh over all indices

    size_t VertexCount() const { return positions.size(); }
    // Sub-mesh `i`, or the whole index range when no sub-meshes are listed.
    RenderSubMesh GetSubMesh(size_t i) const;
    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    MeshBounds ComputeBounds() const;
    // Empty when the streams are consistent, otherwise what is wrong (names the mesh).
    std::string Validate() const;
    // Fills `normals` with area-weighted face normals.
    void RecalculateNormals();
};

// Simple shapes used by tools, tests and placeholder content. All are centred on the origin.
RenderMesh MakeCube(float size = 1.0f, glm::vec4 color = glm::vec4(1.0f));
RenderMesh MakePlane(float width, float depth, glm::vec4 color = glm::vec4(1.0f));  // faces +y
RenderMesh MakeQuad(float width, float height);  // faces +z, uv 0..1, for sprites and billboards
RenderMesh MakeSphere(float radius, int segments, int rings, glm::vec4 color = glm::vec4(1.0f));

}  // namespace engine
