/*
 * Keeps one record per displayed soldier and draws them all together. OnEnvironmentStart takes the
 * look from the template and prepares draw_, then InitializeUnitDisplay fills records_ from the
 * stored balance and uploads them. records_ outlives the device copy: OnDisable releases only the
 * latter, and OnEnable uploads again from the records. Without a mesh renderer or render context
 * draw_ stays null, and the records and rank counts are still made but not uploaded.
 */
#include "game/settlement/BarrackEnvironment.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "game/core/Enums.h"
#include "game/data/DataManager.h"
#include "game/presentation/CrowdDraw.h"

namespace game {

void BarrackEnvironment::Bind(engine::Binder& b) {
    EnvironmentBase::Bind(b);
    b.Field("spawnStartPosition", spawnStartPosition);
    b.Field("soldierTemplate", soldierTemplate);
    b.Field("clip", clip);
    b.Field("maxSoldierPerRow", maxSoldierPerRow);
    b.Field("sideGap", sideGap);
    b.Field("frontGap", frontGap);
    b.Field("maxSoldierDisplay", maxSoldierDisplay);
    b.Field("currentDisplayedUnit", currentDisplayedUnit);
    b.Field("displayedFigures", displayedFigures);
    b.Field("rankCount", rankCount);
    b.Field("lastRankFigures", lastRankFigures);
}

void BarrackEnvironment::OnEnvironmentStart() {
    SetNextCameraTransform();
    const std::string where = "BarrackEnvironment on '" + GetObject().Path() + "'";
    engine::MeshRenderer* renderer =
        soldierTemplate ? soldierTemplate->GetComponentInChildren<engine::MeshRenderer>(true)
                        : nullptr;
    if (!renderer) {
        engine::Log::Error(where + ": the soldier template has no mesh renderer");
    } else {
        // The template is the figure's look; the ranks draw it, it draws nothing itself.
        std::shared_ptr<engine::Material> material = renderer->sharedMaterial;
        // The renderer's shared material wins; its material asset is resolved only when there is
        // none.
        if (!material && renderer->material) {
            if (const auto* m = renderer->material->As<engine::MaterialAsset>())
                material = m->Resolved();
        }
        renderer->SetEnabled(false);
        const engine::Transform& shape = soldierTemplate->GetTransform();
        // The template's position is left out, since each figure gets its place from RankPosition.
        // Scale applies first, then the turn.
        figureShape_ =
            glm::mat4_cast(shape.LocalRotation()) * glm::scale(glm::mat4(1.0f), shape.LocalScale());
        if (engine::RenderContext::Current()) {
            draw_ = CrowdInstances::Prepare(where, {renderer->mesh,
                                                    renderer->model,
                                                    renderer->meshIndex,
                                                    material,
                                                    nullptr,
                                                    clip,
                                                    {}});
        }
    }
    // Runs even when the template has no renderer, so the counts are still filled in.
    InitializeUnitDisplay();
}

BarrackEnvironment::MeshProperties BarrackEnvironment::Figure(int32_t k) {
    MeshProperties p;
    // The translation stands on the left, so the template's scale and turn do not affect the gaps
    // between figures.
    p.mat = glm::translate(glm::mat4(1.0f), RankPosition(layout_, k)) * figureShape_;
    p.offset = CrowdRandom().Range(0.0f, 1.0f);  // "CycleOffset": out of step with the others
    return p;
}

void BarrackEnvironment::InitializeUnitDisplay() {
    std::optional<int64_t> stored;
    if (DataManager* data = DataManager::Instance()) {
        std::string error;
        // A balance that cannot be read is logged and then counts as zero soldiers.
        stored = data->purse.Balance(NameOf(UserDataType::NumSoldier), &error);
        if (!stored) engine::Log::Error("the barracks show no soldiers: " + error);
    }
    // Raised to at least 0 but not cut to the display limit: with 700 soldiers stored and a limit
    // of 500 this is 700, while records_ holds 500.
    currentDisplayedUnit = static_cast<int32_t>(std::max<int64_t>(stored.value_or(0), 0));
    layout_.start = spawnStartPosition ? spawnStartPosition->GetTransform().Position()
                                       : GetTransform().Position();
    layout_.perRow = maxSoldierPerRow;
    layout_.sideGap = sideGap;
    layout_.frontGap = frontGap;
    // Room for the display limit, made once: a corrupt count never decides what is allocated.
    room_ = static_cast<size_t>(std::max(maxSoldierDisplay, 0));
    const int32_t shown = DisplayedSoldiers(stored, maxSoldierDisplay);
    records_.clear();
    records_.reserve(room_);
    for (int32_t k = 0; k < shown; ++k)
        records_.push_back(Figure(k));
    CountRanks();
    Upload();
}

void BarrackEnvironment::AddUnitDisplay() {
    // room_ is fixed at the last layout, so raising maxSoldierDisplay afterwards adds no figures
    // until the ranks are laid out again.
    if (currentDisplayedUnit < maxSoldierDisplay && records_.size() < room_) {
        records_.push_back(Figure(static_cast<int32_t>(records_.size())));
        CountRanks();
        // Only the new record is written; if Put returns false, the whole list is uploaded
        // instead.
        if (!instances_.Put(records_.size() - 1, &records_.back())) Upload();
    }
    // Counted even when no figure was added, because this follows the number of soldiers and not
    // of figures.
    ++currentDisplayedUnit;
}

void BarrackEnvironment::Upload() {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!draw_ || !context || room_ == 0) return;
    // The capacity passed is room_, not the current count, which leaves space for recruits to be
    // written later.
    instances_.Upload(context->Device(), draw_, records_.data(), records_.size(),
                      sizeof(MeshProperties), room_);
}

void BarrackEnvironment::CountRanks() {
    displayedFigures = static_cast<int32_t>(records_.size());
    rankCount = 0;
    lastRankFigures = 0;
    float rowZ = 0.0f;
    for (const MeshProperties& p : records_) {
        const float z = p.mat[3].z;
        // The first figure opens a row whatever its z. Comparing floats exactly works here because
        // figures of one row get z from the same calculation. With 45 figures at 20 per row and a
        // nonzero frontGap, this ends with 3 ranks and 5 figures in the last.
        if (rankCount == 0 || z != rowZ) {
            ++rankCount;
            lastRankFigures = 0;
            rowZ = z;
        }
        ++lastRankFigures;
    }
}

void BarrackEnvironment::OnEnable() {
    // Back on after being off: the ranks go back on the device from the records kept.
    if (!instances_.Properties() && !records_.empty()) Upload();
}

void BarrackEnvironment::Update() {
    instances_.Draw(GetScene(), engine::InstanceLayout::MatrixAndFloat());
}

void BarrackEnvironment::OnDisable() {
    instances_.Release();
}

}  // namespace game
