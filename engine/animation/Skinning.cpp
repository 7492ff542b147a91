#include "engine/animation/Skinning.h"

namespace engine {

void SkinMesh(const MeshData& mesh, std::span<const glm::mat4> jointMatrices,
              std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) {
    const size_t count = mesh.positions.size();
    positions.resize(count);
    normals.resize(count);
    const bool skinned = mesh.HasSkinning() && mesh.weights.size() == count;
    for (size_t v = 0; v < count; ++v) {
        const glm::vec3& restNormal = v < mesh.normals.size() ? mesh.normals[v] : glm::vec3(0.0f);
        glm::mat4 blend(0.0f);
        float total = 0.0f;
        if (skinned) {
            for (int k = 0; k < 4; ++k) {
                const float weight = mesh.weights[v][k];
                const size_t joint = mesh.joints[v][k];
                if (weight == 0.0f || joint >= jointMatrices.size()) continue;
                blend += jointMatrices[joint] * weight;
                total += weight;
            }
        }
        if (!(total > 0.0f)) {
            positions[v] = mesh.positions[v];
            normals[v] = restNormal;
            continue;
        }
        blend /= total;  // weights that do not add up to 1 are taken as proportions
        positions[v] = glm::vec3(blend * glm::vec4(mesh.positions[v], 1.0f));
        // The cofactor matrix (columns b x c, c x a, a x b) is the inverse transpose scaled by
        // the determinant; the scale goes with the normalisation, the sign is put back.
        const glm::vec3 a(blend[0]), b(blend[1]), c(blend[2]);
        const glm::vec3 bc = glm::cross(b, c);
        glm::vec3 n =
            bc * restNormal.x + glm::cross(c, a) * restNormal.y + glm::cross(a, b) * restNormal.z;
        if (glm::dot(a, bc) < 0.0f) n = -n;
        const float length = glm::length(n);
        normals[v] = length > 0.0f ? n / length : restNormal;
    }
}

}  // namespace engine
