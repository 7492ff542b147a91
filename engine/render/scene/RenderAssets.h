#pragma once
// Asset kinds of the renderer: "model" (.glb: every glTF mesh as a Mesh, with the imported
// model for the animation system) and "material" (.material: JSON naming a built-in shader and
// its values). Decoding needs no device; meshes upload on first draw.
//
//   { "shader": "Lit", "pass": "Opaque", "blend": "Opaque", "cull": "Back", "renderQueue": 0,
//     "values": { "_Color": [1, 0.2, 0.2, 1], "_Length": 1.0, "_HueShift": 0 } }
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/scene/Mesh.h"

namespace engine {

struct GltfModel;

struct ModelAsset {
    std::shared_ptr<GltfModel> model;  // skeletons and clips for the animation system
    std::vector<std::shared_ptr<Mesh>> meshes;
};

struct MaterialAsset {
    std::string shader;  // built-in program name
    std::shared_ptr<Material> material;
    // The material with its program from the current render context (resolved once).
    std::shared_ptr<Material> Resolved() const;
};

class ModelLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".glb", ".gltf"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;
};

class MaterialLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".material"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;
    // Parses the JSON text of a material; `name` is used in errors.
    static std::shared_ptr<MaterialAsset> Parse(const std::string& text, const std::string& name,
                                                std::string& error);
};

// Registers Camera, Light, MeshRenderer and SkinnedMeshRenderer by name, and the model and
// material loaders.
void RegisterRenderComponents();
void RegisterRenderLoaders(AssetCatalogue& catalogue);

}  // namespace engine
