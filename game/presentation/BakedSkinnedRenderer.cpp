/*
 * Draws skinned figures from a bake of all their model's clips, with the Animator choosing what is
 * shown. Awake fetches or builds a Look, the material and clip sections shared by figures with the
 * same source material, model and mesh. While the figure is enabled it is entered in
 * CreatureBatches, and InstanceValues translates the animator's clip and time into rows of the
 * bake.
 */
#include "game/presentation/BakedSkinnedRenderer.h"

#include <filesystem>
#include <map>

#include "engine/animation/GltfImport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/Animator.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/CrowdMesh.h"

namespace game {

// The sections are a copy of the bake's, so figures can go on reading them after the library has
// replaced or dropped that bake.
struct BakedSkinnedRenderer::Look {
    std::shared_ptr<engine::Material> material;
    std::vector<BakedSection> sections;
};

namespace {

// One look per source material and model, shared by every figure of it so they fall into one
// group.
std::map<std::string, std::shared_ptr<BakedSkinnedRenderer::Look>>& Looks() {
    static std::map<std::string, std::shared_ptr<BakedSkinnedRenderer::Look>> looks;
    return looks;
}

}  // namespace

// Figures that already woke hold their Look themselves and keep it; later ones build a new one.
void ClearSoldierMaterials() {
    Looks().clear();
}

void BakedSkinnedRenderer::Awake() {
    SkinnedMeshRenderer::Awake();
    DrawAsOneSubMesh(*this);
    UseSoldierMaterial();
}

void BakedSkinnedRenderer::UseSoldierMaterial() {
    engine::RenderContext* context = engine::RenderContext::Current();
    // On these early returns look_ stays empty, so Sections gives an empty list and InstanceValues
    // gives zeros.
    if (!context || !model) return;
    const engine::ModelAsset* asset = model->As<engine::ModelAsset>();
    if (!asset || !asset->model) return;
    // The default is filled in before the key is built, so figures without a material share a Look
    // with those that name the default one.
    const std::shared_ptr<engine::Material> source =
        sharedMaterial ? sharedMaterial : context->DefaultMaterial();
    const std::string object = std::filesystem::path(model->path).stem().string();
    const std::string key =
        std::to_string(source ? source->Id() : 0) + "|" + object + "|" + std::to_string(meshIndex);
    std::shared_ptr<Look>& look = Looks()[key];
    if (!look) {
        const std::string where = "BakedSkinnedRenderer on '" + GetObject().Path() + "'";
        auto made = std::make_shared<Look>();
        made->material = std::make_shared<engine::Material>();
        std::string error;
        if (!MakeCrowdMaterial(source, nullptr, CrowdProgram::Soldier, *made->material, &error)) {
            engine::Log::Error(where + ": " + error);
            // `look` refers into the slot erased here and must not be used afterwards.
            Looks().erase(key);
            return;
        }
        made->material->name =
            (source ? source->name : std::string("Soldier")) + " (" + object + ", baked)";
        std::vector<std::string> clips;
        std::string stacked;
        // Takes every clip in the model's order, so clips Idle and Fire give "Idle+Fire", the name
        // StackedFromModel stores the bake under.
        for (const engine::SkinnedClip& clip : asset->model->clips) {
            clips.push_back(clip.name);
            stacked += (stacked.empty() ? "" : "+") + clip.name;
        }
        BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
        const BakedAnimation* bake = library.Find(object, stacked);
        if (!bake && !clips.empty())
            bake = library.StackedFromModel(object, *asset->model, meshIndex, clips, &error);
        if (bake) {
            made->material->SetTexture("_PoseTex", bake->pose);
            made->sections = bake->sections;
        } else if (!clips.empty()) {
            engine::Log::Error(where + ": " + error);
        }
        look = made;
    }
    look_ = look;
    sharedMaterial = look->material;
}

void BakedSkinnedRenderer::OnEnable() {
    CreatureBatches::Add(this);
}

void BakedSkinnedRenderer::OnDisable() {
    CreatureBatches::Remove(this);
}

const std::vector<BakedSection>& BakedSkinnedRenderer::Sections() const {
    // Lives as long as the program, so a reference to it can be returned when there is no Look.
    static const std::vector<BakedSection> kNone;
    return look_ ? look_->sections : kNone;
}

void BakedSkinnedRenderer::InstanceValues(glm::vec4& look, glm::vec4& attack) {
    // Zeros are the answer for a figure with nothing to play, so each early return below leaves a
    // valid result.
    look = glm::vec4(0.0f);
    attack = glm::vec4(0.0f);
    // The component is searched for once, on the first call, and the result is kept even when
    // there is none.
    if (!animatorFound_) {
        animator_ = GetObject().GetComponent<Animator>();
        animatorFound_ = true;
    }
    const engine::AnimationClip* clip = animator_ ? animator_->CurrentClip() : nullptr;
    const std::vector<BakedSection>& sections = Sections();
    if (!clip || sections.empty()) return;
    // The section of the last call is tried first, so the search runs only when the clip changes.
    // A failed search leaves section_ at the list's size, which makes the next call search again.
    if (section_ >= sections.size() || sections[section_].clip != clip->name) {
        section_ = 0;
        while (section_ < sections.size() && sections[section_].clip != clip->name)
            ++section_;
        if (section_ == sections.size()) return;
    }
    const BakedSection& section = sections[section_];
    const float time = animator_->CurrentClipTime();
    // The skinned pose holds a clip's last key past its end; so does a sample that does not wrap.
    const bool wraps = clip->loop && time < section.length;
    // A looping clip at rows 16 to 47 with length 2 gives (16, 32, 0.25, 1) at time 0.5. At time
    // 2.5 the phase is 1.25 and the last value 0, so the sample holds the end. A clip of zero
    // length gets phase 0 instead of a division by zero.
    look = {static_cast<float>(section.firstRow), static_cast<float>(section.frames),
            section.length > 0.0f ? time / section.length : 0.0f, wraps ? 1.0f : 0.0f};
}

}  // namespace game
