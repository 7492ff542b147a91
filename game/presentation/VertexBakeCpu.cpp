/*
 * Samples a model's clip into a flat list of vertex records, then packs such a list into three
 * textures with one column per vertex and one row per frame. The two steps share only the record
 * order, so BakeOnCpu needs the vertex count the records were made with, or vertices land in the
 * wrong texels.
 */
#include "game/presentation/VertexBakeCpu.h"

#include "engine/animation/GltfImport.h"
#include "engine/animation/PoseSampler.h"
#include "engine/animation/Skinning.h"

namespace game {

std::vector<engine::VertInfo> SampleClipRecords(const engine::GltfModel& model, int meshIndex,
                                                const engine::SkinnedClip* clip, uint32_t frames) {
    std::vector<engine::VertInfo> records;
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= model.meshes.size() || frames == 0)
        return records;
    const engine::MeshData& mesh = model.meshes[static_cast<size_t>(meshIndex)];
    const engine::Skeleton* skeleton = nullptr;
    // The first node that carries this mesh with a valid skin decides the skeleton; later ones are
    // ignored.
    for (const engine::MeshNode& node : model.meshNodes) {
        if (node.mesh == meshIndex && node.skin >= 0 &&
            static_cast<size_t>(node.skin) < model.skeletons.size()) {
            skeleton = &model.skeletons[static_cast<size_t>(node.skin)];
            break;
        }
    }
    const size_t vertexCount = mesh.VertexCount();
    records.reserve(vertexCount * frames);
    engine::PoseSampler sampler;
    std::vector<glm::mat4> joints;
    std::vector<glm::vec3> positions, normals;
    const float length = clip ? clip->duration : 0.0f;
    for (uint32_t f = 0; f < frames; ++f) {
        if (skeleton && mesh.HasSkinning()) {
            // The clip's end is never sampled: 4 frames of a 2 second clip fall at 0, 0.5, 1 and
            // 1.5. A null clip has length 0, so every frame samples time 0.
            const float time = static_cast<float>(f) / static_cast<float>(frames) * length;
            sampler.Sample(*skeleton, clip, time, joints);
            engine::SkinMesh(mesh, joints, positions, normals);
        } else {
            positions = mesh.positions;
            normals = mesh.normals;
            // Missing normals are filled with the up vector, so that normals[v] exists for each
            // position.
            normals.resize(positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
        }
        for (size_t v = 0; v < vertexCount; ++v)
            records.push_back({positions[v], normals[v]});
    }
    return records;
}

CpuBake BakeOnCpu(std::span<const engine::VertInfo> records, uint32_t vertexCount,
                  uint32_t frames) {
    const auto width = static_cast<int>(vertexCount);
    const auto height = static_cast<int>(frames);
    CpuBake out{HalfTexture(width, height), HalfTexture(width, height), HalfTexture(width, height)};
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t v = 0; v < vertexCount; ++v) {
            const size_t i = static_cast<size_t>(f) * vertexCount + v;
            // Indices only grow, so the first missing record means that all later ones are missing
            // too.
            if (i >= records.size()) return out;
            const engine::VertInfo& r = records[i];
            out.position.Set(static_cast<int>(v), static_cast<int>(f), glm::vec4(r.position, 1.0f));
            out.normal.Set(static_cast<int>(v), static_cast<int>(f), glm::vec4(r.normal, 0.0f));
            // Written straight into the texels because the fourth value is an encoded normal,
            // already 16 bits, and must not go through a float conversion.
            uint16_t* pose = &out.pose.texels[i * 4];
            pose[0] = FloatToHalf(r.position.x);
            pose[1] = FloatToHalf(r.position.y);
            pose[2] = FloatToHalf(r.position.z);
            pose[3] = engine::OctahedralNormal(r.normal);
        }
    }
    return out;
}

}  // namespace game
