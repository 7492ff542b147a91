/*
 * Gives the crowd drawers a watch on the renderer's queue, and resolves their meshes, materials,
 * baked clips and random directions. The watch remembers the last crowd draw queued and checks in
 * a later frame whether it is still waiting. A drawer asks CrowdQueueOpen, queues its draw, then
 * calls CrowdQueued at once, so that the right entry is remembered and the state it points into
 * stays alive. One watch serves all scenes.
 */
#include "game/presentation/CrowdDraw.h"

#include <filesystem>

#include "engine/animation/GltfImport.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/RenderAssets.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/CrowdMesh.h"

namespace game {

namespace {

// The last crowd draw queued, to tell next frame whether the queue was rendered since.
struct QueueWatch {
    const engine::Scene* scene = nullptr;
    uint64_t frame = 0;
    bool stalled = false;
    // The largest size_t means that no draw is remembered: it is never below the queue's size, so
    // the stalled test fails on it.
    size_t lastIndex = static_cast<size_t>(-1);
    const engine::Material* lastMaterial = nullptr;
    uint32_t lastBuffer = 0;
    std::vector<std::shared_ptr<const void>> kept;  // states of draws not yet rendered
};

QueueWatch& Watch() {
    static QueueWatch watch;
    return watch;
}

}  // namespace

bool CrowdQueueOpen(const engine::Scene& scene) {
    QueueWatch& w = Watch();
    const uint64_t frame = scene.GetTime().frameCount;
    // The queue is examined once per frame and scene, and later calls reuse the answer. Testing on
    // each call would find the draws queued earlier in the same frame and refuse the next crowd.
    if (w.scene != &scene || w.frame != frame) {
        const auto& pending = engine::Graphics::Pending();
        // If index 4 is remembered and only 3 draws are pending, the queue was emptied. If it has
        // since grown past 4 again, the index alone proves nothing, so the entry must also carry
        // the same material and buffer.
        w.stalled = w.lastIndex < pending.size() &&
                    pending[w.lastIndex].item.material == w.lastMaterial &&
                    pending[w.lastIndex].item.instanceBuffer.id == w.lastBuffer;
        // Rendered (the queue was emptied since): the states may go.
        if (!w.stalled) {
            w.kept.clear();
            w.lastIndex = static_cast<size_t>(-1);
        }
        w.scene = &scene;
        w.frame = frame;
    }
    return !w.stalled;
}

void CrowdQueued(std::shared_ptr<const void> state) {
    QueueWatch& w = Watch();
    const auto& pending = engine::Graphics::Pending();
    if (!pending.empty()) {
        w.lastIndex = pending.size() - 1;
        w.lastMaterial = pending.back().item.material;
        w.lastBuffer = pending.back().item.instanceBuffer.id;
    }
    w.kept.push_back(std::move(state));
}

// Keeps the state without moving the watch's mark, as no new draw goes with it.
void CrowdKeep(std::shared_ptr<const void> state) {
    Watch().kept.push_back(std::move(state));
}

void ClearKeptDrawStates() {
    Watch() = QueueWatch{};
}

std::shared_ptr<engine::Mesh> ResolveCrowdMesh(const std::shared_ptr<engine::Mesh>& mesh,
                                               const std::shared_ptr<const engine::Asset>& model,
                                               int meshIndex) {
    if (mesh) return SingleSubMeshOf(mesh);
    const engine::ModelAsset* asset = model ? model->As<engine::ModelAsset>() : nullptr;
    // No asset, an asset of another type or an index outside its meshes gives null, which
    // CrowdInstances::Prepare reports as no mesh.
    if (!asset || meshIndex < 0 || static_cast<size_t>(meshIndex) >= asset->meshes.size())
        return nullptr;
    return SingleSubMeshOf(asset->meshes[static_cast<size_t>(meshIndex)]);
}

bool MakeCrowdMaterial(const std::shared_ptr<engine::Material>& material,
                       const std::shared_ptr<const engine::Asset>& asset, CrowdProgram which,
                       engine::Material& out, std::string* error) {
    const engine::Material* source = material.get();
    // Owns the asset's resolved material until it has been copied below; `source` only points at
    // it.
    std::shared_ptr<engine::Material> resolved;
    if (!source && asset) {
        if (const engine::MaterialAsset* m = asset->As<engine::MaterialAsset>()) {
            resolved = m->Resolved();
            source = resolved.get();
        }
    }
    engine::ProgramHandle program = CrowdPrograms::Get(which, error);
    if (!program) return false;
    out = source ? engine::Material(*source) : engine::Material(program, "Crowd");
    // The copy keeps the source's values but must run the crowd program. The source itself is left
    // unchanged, so other users of it are not affected.
    out.program = program;
    return true;
}

const BakedAnimation* ApplyBakedClip(engine::Material& material, std::string_view bakedObject,
                                     const std::shared_ptr<const engine::Asset>& model,
                                     int meshIndex, std::string_view clip, std::string* error,
                                     std::string_view poseName, std::string_view lengthName) {
    if (clip.empty()) return nullptr;
    BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
    std::string object(bakedObject);
    const engine::ModelAsset* asset = model ? model->As<engine::ModelAsset>() : nullptr;
    // Only the file name without folder and extension is used: "units/knight.glb" gives "knight".
    if (object.empty() && model) object = std::filesystem::path(model->path).stem().string();
    const BakedAnimation* bake = library.Find(object, clip);
    if (!bake && asset && asset->model)
        bake = library.FromModel(object, *asset->model, meshIndex, clip, error);
    if (!bake) {
        // A message already left by the baking attempt is more exact, so the general one is
        // written only into an empty string.
        if (error && error->empty()) {
            *error = "no baked clip " + object + "." + std::string(clip) +
                     " and no model to bake it from";
        }
        return nullptr;
    }
    material.SetTexture(poseName, bake->pose);
    // A length already set on the material wins over the one measured by the bake.
    if (!material.Has(lengthName)) material.SetFloat(lengthName, bake->length);
    return bake;
}

engine::Random& CrowdRandom() {
    engine::Random* random = engine::Services::Get().random;
    return random ? *random : engine::Random::Global();
}

glm::vec3 OnUnitSphere(engine::Random& random) {
    // Slices of equal height cut equal areas from a sphere, so an even height and an even angle
    // give even points. A height of 0.6 leaves a circle of radius 0.8; the clamp keeps rounding
    // from putting a negative number under the root.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    const float d = glm::dot(from, to);
    if (d >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis square to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
        // When `from` lies along X the first cross product is nearly zero and cannot be
        // normalized, so Z is used instead.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(from, to);
    // Normalizing (1 + cosine, cross product) gives the half angle a quaternion needs without
    // trigonometry. For a right angle the cosine is 0 and the length is √2, so w becomes 0.707,
    // the cosine of 45 degrees. Opposite vectors would give zero length, hence the branch above.
    glm::quat q(1.0f + d, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

}  // namespace game
