#pragma once
// Draws a mesh with a material at its object's transform. The shared material may be used by
// many renderers; GetMaterial() gives this renderer its own copy (made on first use), and the
// property block overrides single values for this renderer only without copying the material.
// Renderers of one mesh and material without property blocks are drawn together.
#include <memory>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/scene/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;  // none: the context's default material
    uint32_t subMesh = 0;
    bool drawAllSubMeshes = true;
    // Template settings: a model asset with the index of its mesh, and a material asset; they
    // fill `mesh` and `sharedMaterial` when the component wakes (when those are not set).
    std::shared_ptr<const Asset> model;
    int meshIndex = 0;
    std::shared_ptr<const Asset> material;

    void Bind(Binder& b) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // This renderer's own material (copied from the shared one the first time).
    Material& GetMaterial();
    const Material* EffectiveMaterial() const;
    PropertyBlock& GetPropertyBlock() { return properties_; }
    bool HasPropertyBlock() const { return !properties_.Empty(); }
    void ClearPropertyBlock() { properties_.Clear(); }

private:
    PropertyBlock properties_;
    std::shared_ptr<Material> own_;
};

// Poses a skinned renderer (an animator): asked to bring its joint matrices up to date only when
// they are about to be drawn or read, so that a figure nothing draws costs no pose sampling.
class SkinPoser {
public:
    virtual ~SkinPoser() = default;
    virtual void PoseSkin() = 0;
};

class SkinnedMeshRenderer : public MeshRenderer {
public:
    // Skin matrices (joint world x inverse bind, in the renderer's object space), at most 64.
    // Call RefreshPose() before reading them.
    std::vector<glm::mat4> jointMatrices;
    // Whoever poses this renderer; none keeps the matrices as they were set.
    SkinPoser* poser = nullptr;

    // Brings `jointMatrices` up to date with the poser (the scene renderer asks before drawing).
    void RefreshPose() {
        if (poser) poser->PoseSkin();
    }

    void OnEnable() override;
    void OnDisable() override;
    // The skinned shape of the current joint matrices on the CPU (positions and normals).
    void BakeMesh(RenderMesh& out) const;
};

}  // namespace engine
