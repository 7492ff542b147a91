#include "game/presentation/FormationController.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Graphics.h"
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
    glm::vec2 size(formationSize);
    b.Field("formationSize", size);
    formationSize = glm::ivec2(glm::round(size));
    b.Field("formationGap", formationGap);
    b.Field("boundRange", boundRange);
    b.Field("clip", clip);
    b.Field("bakedObject", bakedObject);
}

void FormationController::Awake() {
    const int columns = std::max(formationSize.x, 0);
    const int rows = std::max(formationSize.y, 0);
    const glm::vec3 origin = GetTransform().Position();
    records_.assign(static_cast<size_t>(columns) * rows, MeshProperties{glm::mat4(1.0f)});
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const glm::vec3 offset(formationGap.x * static_cast<float>(i) -
                                       formationGap.x * static_cast<float>(columns - 1) / 2.0f,
                                   0.0f,
                                   formationGap.y * static_cast<float>(j) -
                                       formationGap.y * static_cast<float>(rows - 1) / 2.0f);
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
    child->SetEnabled(false);

    engine::RenderContext* context = engine::RenderContext::Current();
    if (records_.empty() || !context) return;
    auto draw = std::make_shared<CrowdDrawState>();
    draw->mesh = ResolveCrowdMesh(mesh, child->model, child->meshIndex);
    if (!draw->mesh) {
        engine::Log::Error(where + ": its child's mesh renderer has no mesh");
        return;
    }
    std::string error;
    if (!MakeCrowdMaterial(material, nullptr, CrowdProgram::Crowd, draw->material, &error)) {
        engine::Log::Error(where + ": " + error);
        return;
    }
    if (!clip.empty() &&
        !ApplyBakedClip(draw->material, bakedObject, child->model, child->meshIndex, clip, &error))
        engine::Log::Error(where + ": " + error);

    engine::RenderDevice& device = context->Device();
    const engine::RenderSubMesh sub = draw->mesh->Data().GetSubMesh(0);
    engine::IndirectArgs args;
    args.indexCount = sub.indexCount;
    args.instanceCount = static_cast<uint32_t>(records_.size());
    args.firstIndex = sub.indexStart;
    args.baseVertex = sub.baseVertex;
    args.reserved = 0;
    argsBuffer_ = device.CreateBuffer(engine::BufferKind::IndirectArgs, sizeof(args), &args);
    propertiesBuffer_ = device.CreateBuffer(
        engine::BufferKind::Vertex, records_.size() * sizeof(MeshProperties), records_.data());
    device_ = &device;
    draw->properties.SetBuffer("_Properties", propertiesBuffer_);
    draw_ = std::move(draw);
}

void FormationController::Update() {
    bounds_.center = GetTransform().Position();
    bounds_.size = glm::vec3(boundRange * 100.0f);
    if (!draw_ || !argsBuffer_ || !propertiesBuffer_ || !CrowdQueueOpen(GetScene())) return;
    engine::Graphics::DrawMeshInstancedIndirect(*draw_->mesh, 0, draw_->material, propertiesBuffer_,
                                                engine::InstanceLayout::Matrix(), argsBuffer_, 0,
                                                &draw_->properties, 0);
    CrowdQueued(draw_);
}

void FormationController::OnDisable() {
    Release();
}

void FormationController::Release() {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (device_ && context && &context->Device() == device_) {
        device_->Destroy(propertiesBuffer_);
        device_->Destroy(argsBuffer_);
    }
    propertiesBuffer_ = {};
    argsBuffer_ = {};
    device_ = nullptr;
    if (draw_) draw_->properties.Remove("_Properties");
}

}  // namespace game
