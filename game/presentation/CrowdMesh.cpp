/*
 * Joins the sub-meshes of a mesh into one index list, so that a single instanced call draws the
 * whole figure, and caches the result by source mesh.
 */
#include "game/presentation/CrowdMesh.h"

#include <map>

namespace game {

namespace {

struct Folded {
    // Weak, so the cache does not keep a source mesh alive.
    std::weak_ptr<engine::Mesh> source;
    std::shared_ptr<engine::Mesh> folded;
};

std::map<const engine::Mesh*, Folded>& Cache() {
    static std::map<const engine::Mesh*, Folded> cache;
    return cache;
}

}  // namespace

std::shared_ptr<engine::Mesh> SingleSubMeshOf(const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh || mesh->Data().SubMeshCount() <= 1) return mesh;
    auto& cache = Cache();
    // Dead entries must go before the lookup: a new mesh can be given a dead one's address and
    // would get the wrong folded mesh.
    for (auto it = cache.begin(); it != cache.end();) {
        it = it->second.source.expired() ? cache.erase(it) : std::next(it);
    }
    auto it = cache.find(mesh.get());
    if (it != cache.end()) return it->second.folded;
    const engine::RenderMesh& data = mesh->Data();
    engine::RenderMesh folded = data;
    folded.indices.clear();
    folded.subMeshes.clear();
    for (size_t s = 0; s < data.SubMeshCount(); ++s) {
        const engine::RenderSubMesh sm = data.GetSubMesh(s);
        for (uint32_t k = sm.indexStart;
             k < sm.indexStart + sm.indexCount && k < data.indices.size(); ++k) {
            // The base vertex is added into the index, because the sub-mesh that carried it is
            // gone: index 2 with base 100 becomes 102.
            folded.indices.push_back(
                static_cast<uint32_t>(static_cast<int64_t>(data.indices[k]) + sm.baseVertex));
        }
    }
    auto result = std::make_shared<engine::Mesh>(std::move(folded));
    cache[mesh.get()] = {mesh, result};
    return result;
}

void DrawAsOneSubMesh(engine::MeshRenderer& renderer) {
    renderer.mesh = SingleSubMeshOf(renderer.mesh);
    renderer.subMesh = 0;
    renderer.drawAllSubMeshes = false;
}

void ClearCrowdMeshes() {
    Cache().clear();
}

}  // namespace game
