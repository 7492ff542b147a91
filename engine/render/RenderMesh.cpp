/*
 * Checks a filled mesh, works out its bounds and normals, and generates a cube, plane, quad and
 * sphere. The generators fill the positions, normals, colours, uvs and indices but list no
 * sub-meshes, so GetSubMesh reports one range over everything. At positive sizes their triangles
 * wind counter-clockwise seen from the side the normals point to. Validate also reads ranges
 * through GetSubMesh, so meshes with and without a list take the same path.
 */
#include "engine/render/RenderMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

// Without a list `i` is ignored. Past the end of a list the result has an index count of 0, an
// empty range rather than an out-of-bounds read.
RenderSubMesh RenderMesh::GetSubMesh(size_t i) const {
    if (subMeshes.empty()) return RenderSubMesh{0, static_cast<uint32_t>(indices.size()), 0};
    return i < subMeshes.size() ? subMeshes[i] : RenderSubMesh{};
}

MeshBounds RenderMesh::ComputeBounds() const {
    if (positions.empty()) return {};
    // Starts from a real vertex, since starting from zero would pull the origin into the box.
    MeshBounds b{positions[0], positions[0]};
    for (const glm::vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

std::string RenderMesh::Validate() const {
    const size_t n = positions.size();
    // Empty passes, as the stream is optional; otherwise 3 normals for 4 positions is an error.
    auto stream = [&](const char* what, size_t size) -> std::string {
        if (size != 0 && size != n) {
            return "mesh '" + name + "': " + what + " has " + std::to_string(size) +
                   " entries for " + std::to_string(n) + " vertices";
        }
        return {};
    };
    for (std::string e : {stream("normals", normals.size()), stream("colors", colors.size()),
                          stream("uvs", uvs.size()), stream("joints", joints.size()),
                          stream("weights", weights.size())}) {
        if (!e.empty()) return e;
    }
    // Both are 0 or n long by now, so this catches one present without the other.
    if (joints.size() != weights.size()) {
        return "mesh '" + name + "': joints and weights differ in length";
    }
    if (indices.size() % 3 != 0) {
        return "mesh '" + name + "': index count " + std::to_string(indices.size()) +
               " is not a multiple of 3";
    }
    for (size_t s = 0; s < SubMeshCount(); ++s) {
        RenderSubMesh sm = GetSubMesh(s);
        // Must precede the loop below, which reads indices[k] unchecked.
        if (static_cast<size_t>(sm.indexStart) + sm.indexCount > indices.size()) {
            return "mesh '" + name + "': sub-mesh " + std::to_string(s) + " runs past the indices";
        }
        for (uint32_t k = sm.indexStart; k < sm.indexStart + sm.indexCount; ++k) {
            // Signed 64-bit keeps a negative sum visible: index 2 with baseVertex -5 gives -3, not
            // a huge vertex number.
            int64_t v = static_cast<int64_t>(indices[k]) + sm.baseVertex;
            if (v < 0 || static_cast<size_t>(v) >= n) {
                return "mesh '" + name + "': index " + std::to_string(k) + " points at vertex " +
                       std::to_string(v) + " of " + std::to_string(n);
            }
        }
    }
    return {};
}

void RenderMesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Its length is twice the triangle's area, so adding it unnormalised lets larger faces
        // weigh more.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // A zero sum, as for a vertex no triangle uses, can't be normalised and becomes straight
        // up.
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

RenderMesh MakeCube(float size, glm::vec4 color) {
    RenderMesh m;
    m.name = "Cube";
    const float h = size * 0.5f;
    // One quad per face with its own normal so edges stay sharp under the light.
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // u must not be parallel to n, or the cross product would be zero, so the top and bottom
        // faces take x. For n = +x, u is +y and v is +z.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            m.positions.push_back((n + u * c[0] + v * c[1]) * h);
            m.normals.push_back(n);
            m.colors.push_back(color);
            m.uvs.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
        }
        // Wind counter-clockwise seen from outside.
        glm::vec3 e1 = m.positions[base + 1] - m.positions[base];
        glm::vec3 e2 = m.positions[base + 2] - m.positions[base];
        bool ccw = glm::dot(glm::cross(e1, e2), n) > 0.0f;
        if (ccw) {
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    return m;
}

RenderMesh MakePlane(float width, float depth, glm::vec4 color) {
    RenderMesh m;
    m.name = "Plane";
    const float w = width * 0.5f, d = depth * 0.5f;
    m.positions = {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}};
    m.normals.assign(4, {0, 1, 0});
    m.colors.assign(4, color);
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // In the order 0, 1, 2 these corners run clockwise seen from above, so the winding is swapped
    // to face +y.
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

RenderMesh MakeQuad(float width, float height) {
    RenderMesh m;
    m.name = "Quad";
    const float w = width * 0.5f, h = height * 0.5f;
    m.positions = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    m.normals.assign(4, {0, 0, 1});
    m.colors.assign(4, glm::vec4(1.0f));
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

RenderMesh MakeSphere(float radius, int segments, int rings, glm::vec4 color) {
    RenderMesh m;
    m.name = "Sphere";
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The extra column repeats column 0's place with u = 1 instead of 0, so the texture
        // doesn't run backwards across the last strip: 8 segments and 4 rings give 9 * 5 = 45
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            float theta =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta));
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.colors.push_back(color);
            m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // b lies one ring below a; next to a pole one of the two triangles collapses.
            uint32_t a = r * stride + s, b = a + stride;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return m;
}

}  // namespace engine
