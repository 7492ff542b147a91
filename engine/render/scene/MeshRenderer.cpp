/*
 * Gives objects their mesh and material and enters them in SceneRenderer while enabled. Awake()
 * fills the runtime pointers from the template's assets, EffectiveMaterial() picks what is drawn
 * with, and GetMaterial() splits off a private copy. BakeMesh() repeats the skinning on the CPU.
 */
#include "engine/render/scene/MeshRenderer.h"

#include <glm/geometric.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"

namespace engine {

void MeshRenderer::Bind(Binder& b) {
    b.Field("model", model, "model");
    b.Field("meshIndex", meshIndex);
    b.Field("material", material, "material");
    b.Field("drawAllSubMeshes", drawAllSubMeshes);
}

void MeshRenderer::Awake() {
    if (!mesh && model) {
        if (const ModelAsset* m = model->As<ModelAsset>()) {
            // The sign is tested first, since -1 cast to size_t would become a huge index.
            if (meshIndex >= 0 && static_cast<size_t>(meshIndex) < m->meshes.size()) {
                mesh = m->meshes[static_cast<size_t>(meshIndex)];
            } else {
                Log::Error("MeshRenderer on '" + GetObject().Path() + "': model '" + model->name +
                           "' has no mesh " + std::to_string(meshIndex));
            }
        }
    }
    if (!sharedMaterial && material) {
        if (const MaterialAsset* m = material->As<MaterialAsset>()) sharedMaterial = m->Resolved();
    }
}

void MeshRenderer::OnEnable() {
    SceneRenderer::Add(this);
}
void MeshRenderer::OnDisable() {
    SceneRenderer::Remove(this);
}

Material& MeshRenderer::GetMaterial() {
    if (!own_) {
        const Material* base = EffectiveMaterial();
        // The copy is made before sharedMaterial is replaced, because that assignment may release
        // the material `base` points to.
        own_ = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
        sharedMaterial = own_;
    }
    return *own_;
}

const Material* MeshRenderer::EffectiveMaterial() const {
    if (sharedMaterial) return sharedMaterial.get();
    RenderContext* c = RenderContext::Current();
    return c ? c->DefaultMaterial().get() : nullptr;
}

// Looks the same as the base version, but here `this` is a SkinnedMeshRenderer pointer, and that
// is the type Add receives.
void SkinnedMeshRenderer::OnEnable() {
    SceneRenderer::Add(this);
}
void SkinnedMeshRenderer::OnDisable() {
    SceneRenderer::Remove(this);
}

void SkinnedMeshRenderer::BakeMesh(RenderMesh& out) const {
    out = mesh ? mesh->Data() : RenderMesh{};
    // Without joints or matrices the result stays the unskinned copy.
    if (out.joints.empty() || jointMatrices.empty()) return;
    for (size_t v = 0; v < out.positions.size(); ++v) {
        // Weighted sum of up to four joint matrices. With weights 0.75 and 0.25 on joints shifted
        // by 0 and 4 along x, the blend shifts by 1, so a vertex at x = 2 lands at 3.
        glm::mat4 skin(0.0f);
        for (int k = 0; k < 4; ++k) {
            const uint16_t j = out.joints[v][k];
            // A joint index beyond the matrices is skipped; its weight is not shared out among the
            // others.
            if (j < jointMatrices.size()) skin += out.weights[v][k] * jointMatrices[j];
        }
        out.positions[v] = glm::vec3(skin * glm::vec4(out.positions[v], 1.0f));
        if (v < out.normals.size()) {
            // The 3x3 part leaves out translation, which must not affect directions. Scale and
            // blending change the length, so it is divided out, and a zero result keeps the old
            // normal instead of dividing by zero.
            const glm::vec3 n = glm::mat3(skin) * out.normals[v];
            const float len = glm::length(n);
            out.normals[v] = len > 0.0f ? n / len : out.normals[v];
        }
    }
}

}  // namespace engine
