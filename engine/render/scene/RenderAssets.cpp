/*
 * Loads models and materials from content files and registers the render components and loaders. A
 * loader returns null and fills `error` on failure, so a caller never gets a half-built asset.
 * Loading creates nothing on the device: meshes upload when their Handle() is first asked for, and
 * materials get their program in Resolved().
 */
#include "engine/render/scene/RenderAssets.h"

#include <nlohmann/json.hpp>

#include "engine/animation/GltfImport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentFS.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"

namespace engine {

// Looks up the program on first use with a render context. Although the method is const, it writes
// into the shared Material, so everyone holding it sees the program. Without a context the
// material is returned as it is, and the next call tries again.
std::shared_ptr<Material> MaterialAsset::Resolved() const {
    if (material && !material->program) {
        if (RenderContext* c = RenderContext::Current()) material->program = c->Program(shader);
    }
    return material;
}

AssetData ModelLoader::Load(const ContentFS& fs, const std::string& path, std::string& error) {
    std::optional<std::filesystem::path> file = fs.Resolve(path);
    if (!file) {
        error = "model '" + path + "': no such file";
        return nullptr;
    }
    auto model = std::make_shared<GltfModel>();
    if (!LoadGltfModel(*file, *model, error)) return nullptr;
    auto asset = std::make_shared<ModelAsset>();
    // The asset keeps the whole imported model besides the render meshes made from it below.
    asset->model = model;
    for (const MeshData& m : model->meshes) {
        RenderMesh rm = Mesh::FromImported(m);
        std::string problem = rm.Validate();
        // One invalid mesh rejects the whole model, which keeps mesh indices equal to those in the
        // file; skipping it would shift the later ones and break MeshRenderer's meshIndex.
        if (!problem.empty()) {
            error = "model '" + path + "': " + problem;
            return nullptr;
        }
        // Moves the geometry into a shared Mesh, so renderers using the same index share one
        // upload.
        asset->meshes.push_back(std::make_shared<Mesh>(std::move(rm)));
    }
    return asset;
}

AssetData MaterialLoader::Load(const ContentFS& fs, const std::string& path, std::string& error) {
    std::string readError;
    std::optional<std::string> text = fs.ReadText(path, &readError);
    if (!text) {
        error = "material '" + path + "': " + readError;
        return nullptr;
    }
    return Parse(*text, path, error);
}

std::shared_ptr<MaterialAsset> MaterialLoader::Parse(const std::string& text,
                                                     const std::string& name, std::string& error) {
    // The last two arguments turn off exceptions and allow comments in the JSON. Malformed text
    // then gives a discarded value, which is tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = "material '" + name + "': not a JSON object";
        return nullptr;
    }
    auto asset = std::make_shared<MaterialAsset>();
    asset->shader = j.value("shader", std::string("Lit"));
    static const char* kShaders[] = {"Lit", "Unlit", "Skinned", "Crowd", "Sprite", "Text"};
    // Checked here so that a misspelt name fails while loading, with the material's name in the
    // message, rather than later in Resolved().
    if (std::find(std::begin(kShaders), std::end(kShaders), asset->shader) == std::end(kShaders)) {
        error = "material '" + name + "': unknown shader '" + asset->shader + "'";
        return nullptr;
    }
    // The program stays empty because parsing may run before there is a render context.
    auto m = std::make_shared<Material>(ProgramHandle{}, name);
    const std::string pass = j.value("pass", std::string("Opaque"));
    if (pass == "Opaque")
        m->pass = RenderPass::Opaque;
    else if (pass == "Transparent")
        m->pass = RenderPass::Transparent;
    else if (pass == "Overlay")
        m->pass = RenderPass::Overlay;
    else {
        error = "material '" + name + "': unknown pass '" + pass + "'";
        return nullptr;
    }
    // The default follows the pass: {"pass": "Overlay"} blends with Alpha, while a file with
    // neither key gets Opaque. An explicit blend does not change the pass, so {"blend":
    // "Additive"} alone stays in the opaque pass.
    const std::string blend = j.value(
        "blend", m->pass == RenderPass::Opaque ? std::string("Opaque") : std::string("Alpha"));
    if (blend == "Opaque")
        m->state.blend = BlendMode::Opaque;
    else if (blend == "Alpha")
        m->state.blend = BlendMode::Alpha;
    else if (blend == "Additive")
        m->state.blend = BlendMode::Additive;
    else if (blend == "Premultiplied")
        m->state.blend = BlendMode::Premultiplied;
    else {
        error = "material '" + name + "': unknown blend '" + blend + "'";
        return nullptr;
    }
    const std::string cull = j.value("cull", std::string("Back"));
    // Names are case-sensitive, and whatever is not "None" or "Front" counts as Back without an
    // error.
    m->state.cull = cull == "None"    ? CullMode::None
                    : cull == "Front" ? CullMode::Front
                                      : CullMode::Back;
    // A see-through surface that wrote depth would hide things behind it that are drawn later.
    // This depends on the pass, not the blend: an opaque-pass material with Alpha blending keeps
    // the default depthWrite.
    if (m->pass != RenderPass::Opaque) m->state.depthWrite = false;
    m->renderQueue = j.value("renderQueue", 0);
    if (j.contains("values")) {
        if (!j["values"].is_object()) {
            error = "material '" + name + "': \"values\" is not an object";
            return nullptr;
        }
        for (auto& [key, v] : j["values"].items()) {
            // Integers must be tested first, since is_number() is true for them as well. The
            // spelling in the file decides the type: 1 is stored as an int, 1.0 as a float.
            if (v.is_number_integer()) {
                m->SetInt(key, v.get<int>());
            } else if (v.is_number()) {
                m->SetFloat(key, v.get<float>());
            } else if (v.is_array() && v.size() >= 2 && v.size() <= 4 &&
                       std::all_of(v.begin(), v.end(),
                                   [](const nlohmann::json& x) { return x.is_number(); })) {
                // Collects the numbers in a vec4 and then cuts it to the array's length: [0.5, 2]
                // gives (0.5, 2, 0, 1) and is stored as the vec2 (0.5, 2). The starting values
                // therefore never reach the material.
                glm::vec4 x(0.0f, 0.0f, 0.0f, 1.0f);
                for (size_t i = 0; i < v.size(); ++i)
                    x[static_cast<int>(i)] = v[i].get<float>();
                if (v.size() == 2)
                    m->SetVector(key, glm::vec2(x));
                else if (v.size() == 3)
                    m->SetVector(key, glm::vec3(x));
                else
                    m->SetVector(key, x);
            } else {
                // Strings, booleans, nested objects and arrays of another length end here, and one
                // such value rejects the whole material.
                error =
                    "material '" + name + "': value \"" + key + "\" is not a number or 2-4 numbers";
                return nullptr;
            }
        }
    }
    asset->material = m;
    return asset;
}

// SkinnedMeshRenderer needs its own entry although it derives from MeshRenderer, as each name
// creates one exact type.
void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
}

// The kinds "model" and "material" are the same strings MeshRenderer::Bind gives for its asset
// fields, so keep both places in step.
void RegisterRenderLoaders(AssetCatalogue& catalogue) {
    catalogue.RegisterLoader("model", std::make_shared<ModelLoader>());
    catalogue.RegisterLoader("material", std::make_shared<MaterialLoader>());
}

}  // namespace engine
