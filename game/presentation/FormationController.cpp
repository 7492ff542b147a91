/*
 * Builds a grid of world matrices once in Awake, uploads them with a mesh and material borrowed
 * from a child's renderer, and asks for an instanced draw on each Update. The settings must be
 * bound before Awake, the only place where the grid is laid out. When no child renderer, render
 * context or draw state is found, the records exist but are not uploaded.
 */
#include "game/presentation/FormationController.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"

namespace game {

namespace {

// The first mesh renderer below the object (not on the object itself).
engine::MeshRenderer* ChildRenderer(engine::GameObject& object) {
    for (engine::GameObject* child : object.Children()) {
        if (auto* r = child->GetComponentInChildren<engine::MeshRenderer>(true)) return r;
    }
    return nullptr;
}

}  // namespace

void FormationController::Bind(engine::Binder& b) {
    // The size passes through the binder as floats and is rounded to whole figures, so 5.6 columns
    // become 6.
    glm::vec2 size(formationSize);
    b.Field("formationSize", size);
    formationSize = glm::ivec2(glm::round(size));
    b.Field("formationGap", formationGap);
    b.Field("boundRange", boundRange);
    b.Field("clip", clip);
    b.Field("bakedObject", bakedObject);
}

void FormationController::Awake() {
    // A negative size counts as zero and gives no records, instead of a huge count once cast to
    // size_t.
    const int columns = std::max(formationSize.x, 0);
    const int rows = std::max(formationSize.y, 0);
    const glm::vec3 origin = GetTransform().Position();
    records_.assign(static_cast<size_t>(columns) * rows, MeshProperties{glm::mat4(1.0f)});
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // The second term pulls the grid back by half its width: 6 columns with a gap of 1.1
            // run from -2.75 to 2.75 around the origin.
            const glm::vec3 offset(formationGap.x * static_cast<float>(i) -
                                       formationGap.x * static_cast<float>(columns - 1) / 2.0f,
                                   0.0f,
                                   formationGap.y * static_cast<float>(j) -
                                       formationGap.y * static_cast<float>(rows - 1) / 2.0f);
            // With 5 rows, figure (2, 3) goes to index 3 + 2 * 5 = 13.
            records_[static_cast<size_t>(j + i * rows)].mat =
                glm::translate(glm::mat4(1.0f), origin + offset);
        }
    }
    bounds_.center = origin;
    bounds_.size = glm::vec3(boundRange * 100.0f);

    const std::string where = "FormationController on '" + GetObject().Path() + "'";
    engine::MeshRenderer* child = ChildRenderer(GetObject());
    if (!child) {
        engine::Log::Error(where + ": no mesh renderer among its children");
        return;
    }
    // The child's own settings, resolved as the renderer itself does (it may not have woken).
    std::shared_ptr<engine::Mesh> mesh = child->mesh;
    std::shared_ptr<engine::Material> material = child->sharedMaterial;
    if (!material && child->material) {
        if (const auto* m = child->material->As<engine::MaterialAsset>()) material = m->Resolved();
    }
    // Done before the checks below, so the child's own figure goes away even if the formation then
    // cannot be drawn.
    child->SetEnabled(false);

    engine::RenderContext* context = engine::RenderContext::Current();
    if (records_.empty() || !context) return;
    std::shared_ptr<CrowdDrawState> draw = CrowdInstances::Prepare(
        where, {mesh, child->model, child->meshIndex, material, nullptr, clip, bakedObject});
    if (!draw) return;
    instances_.Upload(context->Device(), std::move(draw), records_.data(), records_.size(),
                      sizeof(MeshProperties));
}

void FormationController::Update() {
    bounds_.center = GetTransform().Position();
    bounds_.size = glm::vec3(boundRange * 100.0f);
    instances_.Draw(GetScene(), engine::InstanceLayout::Matrix());
}

void FormationController::OnDisable() {
    // Only Awake uploads, so enabling the component again does not bring the figures back.
    instances_.Release();
}

}  // namespace game
