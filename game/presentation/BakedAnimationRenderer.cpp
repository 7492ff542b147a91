#include "game/presentation/BakedAnimationRenderer.h"

#include <filesystem>
#include <map>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/CreatureBatches.h"
#include "game/presentation/CreatureLook.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/CrowdMesh.h"

namespace game {

namespace {

// One creature material per source material and set of bakes, shared by every renderer of the
// kind so they fall into one group.
std::map<std::string, std::shared_ptr<engine::Material>>& CreatureMaterials() {
    static std::map<std::string, std::shared_ptr<engine::Material>> materials;
    return materials;
}

float ValueOf(const engine::PropertyBlock& block, const engine::Material* material,
              std::string_view name) {
    if (block.Has(name)) return block.GetFloat(name);
    if (material && material->Has(name)) return material->GetFloat(name);
    return 0.0f;
}

}  // namespace

void ClearCreatureMaterials() {
    CreatureMaterials().clear();
}

void BakedAnimationRenderer::Bind(engine::Binder& b) {
    MeshRenderer::Bind(b);
    b.Field("runClip", runClip);
    b.Field("attackClip", attackClip);
    b.Field("dieClip", dieClip);
    b.Field("bakedObject", bakedObject);
}

void BakedAnimationRenderer::Awake() {
    const CreatureLook* look = GetObject().GetComponent<CreatureLook>();
    if (!model && look && !look->model.empty()) {
        if (engine::AssetCatalogue* assets = engine::Services::Get().assets)
            model = assets->Resolve(look->model, "model");
    }
    MeshRenderer::Awake();
    mesh = SingleSubMeshOf(mesh);
    subMesh = 0;
    drawAllSubMeshes = false;
    UseCreatureMaterial();
}

void BakedAnimationRenderer::UseCreatureMaterial() {
    if (!engine::RenderContext::Current()) return;
    const engine::Material* source = sharedMaterial.get();
    std::string object = bakedObject;
    if (object.empty() && model) object = std::filesystem::path(model->path).stem().string();
    const std::string key = std::to_string(source ? source->Id() : 0) + "|" + object + "|" +
                            runClip + "|" + attackClip + "|" + dieClip;
    std::shared_ptr<engine::Material>& derived = CreatureMaterials()[key];
    if (!derived) {
        const std::string where = "BakedAnimationRenderer on '" + GetObject().Path() + "'";
        auto made = std::make_shared<engine::Material>();
        std::string error;
        if (!MakeCrowdMaterial(sharedMaterial, nullptr, CrowdProgram::Creature, *made, &error)) {
            engine::Log::Error(where + ": " + error);
            CreatureMaterials().erase(key);
            return;
        }
        made->name = (source ? source->name : std::string("Creature")) + " (" + object + ")";
        struct Slot {
            const std::string& clip;
            const char* position;
            const char* normal;
            const char* length;
        };
        if (!made->Has("_Length")) {
            if (const CreatureLook* look = GetObject().GetComponent<CreatureLook>())
                made->SetFloat("_Length", look->length);
        }
        const Slot slots[] = {{runClip, "_RunPosTex", "_RunNormTex", "_RunLength"},
                              {attackClip, "_AttackPosTex", "_AttackNormTex", "_Length"},
                              {dieClip, "_DiePosTex", "_DieNormTex", "_DieLength"}};
        for (const Slot& s : slots) {
            if (s.clip.empty()) continue;
            error.clear();
            if (!ApplyBakedClip(*made, object, model, meshIndex, s.clip, &error, s.position,
                                s.normal, s.length))
                engine::Log::Error(where + ": " + error);
        }
        derived = made;
    }
    sharedMaterial = derived;
}

void BakedAnimationRenderer::OnEnable() {
    CreatureBatches::Add(this);
}

void BakedAnimationRenderer::OnDisable() {
    CreatureBatches::Remove(this);
}

void BakedAnimationRenderer::InstanceValues(glm::vec4& look, glm::vec4& attack) {
    const engine::PropertyBlock& block = GetPropertyBlock();
    const engine::Material* material = sharedMaterial.get();
    const uint32_t materialId = material ? material->Id() : 0;
    const uint64_t materialVersion = material ? material->Version() : 0;
    if (block.Version() != valuesVersion_ || materialId != valuesMaterial_ ||
        materialVersion != valuesMaterialVersion_) {
        look_ = {ValueOf(block, material, "_StartTime"), ValueOf(block, material, "_TimeOffset"),
                 ValueOf(block, material, "_HueShift"), ValueOf(block, material, "_Electric")};
        attack_ = {ValueOf(block, material, "_AttackPos"), ValueOf(block, material, "_DeathTime"),
                   0.0f, 0.0f};
        valuesVersion_ = block.Version();
        valuesMaterial_ = materialId;
        valuesMaterialVersion_ = materialVersion;
    }
    look = look_;
    attack = attack_;
    // A CreatureLook beside the renderer holds the creature's values as fields; they count
    // where the property block sets nothing.
    if (const CreatureLook* values = GetObject().GetComponent<CreatureLook>()) {
        if (!block.Has("_StartTime")) look.x = values->startTime;
        if (!block.Has("_TimeOffset")) look.y = values->timeOffset;
        if (!block.Has("_HueShift")) look.z = static_cast<float>(values->hueShift);
        if (!block.Has("_Electric")) look.w = values->electric;
        if (!block.Has("_AttackPos")) attack.x = values->attackPos;
    }
}

}  // namespace game
