/*
 * Gives creature figures a shared Creature material that plays their baked clips, and supplies the
 * values that differ from figure to figure. Awake settles the model first, then exchanges the
 * renderer's material for one kept in a map, making it and, if needed, the stacked bake when the
 * first figure of a kind wakes. Enabling and disabling enter the figure in CreatureBatches and
 * take it out. InstanceValues then merges property block, CreatureLook and material into the two
 * vectors of the instance.
 */
#include "game/presentation/BakedAnimationRenderer.h"

#include <filesystem>
#include <map>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/BakedAnimationLibrary.h"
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

// The property block wins over the material, and a value neither of them sets is 0.
float ValueOf(const engine::PropertyBlock& block, const engine::Material* material,
              std::string_view name) {
    if (block.Has(name)) return block.GetFloat(name);
    if (material && material->Has(name)) return material->GetFloat(name);
    return 0.0f;
}

}  // namespace

// Figures that already woke share ownership of their material and keep it; only figures waking
// afterwards get a new one.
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
    // Without a renderer nothing is drawn, and the catalogue may hold models as mere paths.
    const CreatureLook* look = GetObject().GetComponent<CreatureLook>();
    // A model set on the renderer wins over the one named by the CreatureLook. This must come
    // before UseCreatureMaterial, which takes both the bake's name and the clips from the model.
    if (!model && look && !look->model.empty() && engine::RenderContext::Current()) {
        if (engine::AssetCatalogue* assets = engine::Services::Get().assets)
            model = assets->Resolve(look->model, "model");
    }
    MeshRenderer::Awake();
    DrawAsOneSubMesh(*this);
    UseCreatureMaterial();
}

void BakedAnimationRenderer::UseCreatureMaterial() {
    if (!engine::RenderContext::Current()) return;
    const engine::Material* source = sharedMaterial.get();
    std::string object = bakedObject;
    if (object.empty() && model) object = std::filesystem::path(model->path).stem().string();
    // Everything that changes the derived material is in the key. Source material 7 with the model
    // file Zombie.glb and the default clips gives "7|Zombie|Run|Attack|Die"; a figure with another
    // death clip gets a material of its own.
    const std::string key = std::to_string(source ? source->Id() : 0) + "|" + object + "|" +
                            runClip + "|" + attackClip + "|" + dieClip;
    // The lookup creates an empty slot when the key is new, and `derived` refers to that slot
    // until it is filled at the end.
    std::shared_ptr<engine::Material>& derived = CreatureMaterials()[key];
    if (!derived) {
        const std::string where = "BakedAnimationRenderer on '" + GetObject().Path() + "'";
        auto made = std::make_shared<engine::Material>();
        std::string error;
        if (!MakeCrowdMaterial(sharedMaterial, nullptr, CrowdProgram::Creature, *made, &error)) {
            engine::Log::Error(where + ": " + error);
            // Removes the empty slot again. `derived` refers to nothing from here on, so the
            // function has to return at once; the figure keeps its source material.
            CreatureMaterials().erase(key);
            return;
        }
        made->name = (source ? source->name : std::string("Creature")) + " (" + object + ")";
        // The loop a CreatureLook keeps counts when the material sets none.
        if (!made->Has("_Length")) {
            if (const CreatureLook* look = GetObject().GetComponent<CreatureLook>())
                made->SetFloat("_Length", look->length);
        }
        std::vector<std::string> clips;
        // An empty clip name means the creature has no such clip, and it is left out of the stack.
        for (const std::string* c : {&runClip, &attackClip, &dieClip}) {
            if (!c->empty()) clips.push_back(*c);
        }
        const engine::ModelAsset* asset = model ? model->As<engine::ModelAsset>() : nullptr;
        BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
        std::string stacked;
        // Must join the names just as StackedFromModel does, or the lookup below would miss a bake
        // that exists.
        for (const std::string& c : clips)
            stacked += (stacked.empty() ? "" : "+") + c;
        // Looking in the library first lets a figure play a bake that is already there even when
        // it has no model to bake from.
        const BakedAnimation* bake = library.Find(object, stacked);
        if (!bake && asset && asset->model && !clips.empty())
            bake = library.StackedFromModel(object, *asset->model, meshIndex, clips, &error);
        if (bake) {
            made->SetTexture("_PoseTex", bake->pose);
            // Component 0 is run, 1 is attack and 2 is death, whatever order the sections have.
            // With clips of 16, 32 and 24 rows, rows becomes (0, 16, 48, 0) and frames (16, 32,
            // 24, 0). A clip left out keeps 0 in both.
            glm::vec4 rows(0.0f), frames(0.0f);
            for (const BakedSection& section : bake->sections) {
                const int slot = section.clip == runClip      ? 0
                                 : section.clip == attackClip ? 1
                                 : section.clip == dieClip    ? 2
                                                              : -1;
                if (slot < 0) continue;
                rows[slot] = static_cast<float>(section.firstRow);
                frames[slot] = static_cast<float>(section.frames);
                const char* length = slot == 0   ? "_RunLength"
                                     : slot == 1 ? "_Length"
                                                 : "_DieLength";
                // The bake's length is the last choice. For "_Length" the material's own value
                // comes first, then the one copied from the CreatureLook above, and only then the
                // attack clip's duration.
                if (!made->Has(length)) made->SetFloat(length, section.length);
            }
            made->SetVector("_ClipRows", rows);
            made->SetVector("_ClipFrames", frames);
        } else if (!clips.empty()) {
            engine::Log::Error(where + ": " +
                               (error.empty() ? "no baked clips " + object + "." + stacked +
                                                    " and no model to bake them from"
                                              : error));
        }
        // Stored even when no bake was found, so the error is logged once per key and not again
        // for each figure of the kind.
        derived = made;
    }
    sharedMaterial = derived;
}

// The batch is handed a plain pointer to this renderer, so each Add needs the matching Remove in
// OnDisable.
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
    // The named lookups run again only when the block or the material has changed. The material's
    // id is compared as well as its version, since two materials may have the same version number.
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
    // The CreatureLook values go into the outputs and not into the cached vectors: its fields are
    // read afresh on each call, as no version tells when they change. They also override the
    // material: with "_HueShift" 1 in the material, 3 in the CreatureLook and none in the block,
    // look.z is 3.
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
        if (!block.Has("_DeathTime")) attack.y = values->deathTime;
    }
}

}  // namespace game
