#include "game/presentation/BossCreator.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/RenderContext.h"

namespace game {

void BossCreator::Bind(engine::Binder& b) {
    b.Field("population", population);
    b.Field("range", range);
    b.Field("minScale", minScale);
    b.Field("maxScale", maxScale);
    b.Field("mesh", meshAsset, "model");
    b.Field("meshIndex", meshIndex);
    b.Field("material", materialAsset, "material");
    b.Field("clip", clip);
    b.Field("bakedObject", bakedObject);
}

void BossCreator::Start() {
    const glm::vec3 origin = GetTransform().Position();
    bounds_.center = origin;
    bounds_.size = glm::vec3((range + 1.0f) * 1000.0f);
    const int count = std::max(population, 0);
    engine::Random& random = CrowdRandom();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    records_.clear();
    records_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const glm::vec3 d = OnUnitSphere(random);
        const glm::vec3 position = origin + d * range;
        const glm::quat heading = glm::angleAxis(glm::radians(random.Range(0.0f, 360.0f)), up);
        const glm::quat rotation = FromToRotation(up, d) * heading;
        const float scale = random.Range(minScale, maxScale);
        MeshProperties p;
        p.mat = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        p.offset = random.Range(0.0f, 1.0f);
        records_.push_back(p);
    }
    engine::RenderContext* context = engine::RenderContext::Current();
    if (records_.empty() || !context) return;

    const std::string where = "BossCreator on '" + GetObject().Path() + "'";
    auto draw = std::make_shared<CrowdDrawState>();
    draw->mesh = ResolveCrowdMesh(mesh, meshAsset, meshIndex);
    std::string error;
    if (!draw->mesh) {
        engine::Log::Error(where + ": no mesh to draw");
        return;
    }
    if (!MakeCrowdMaterial(material, materialAsset, CrowdProgram::Crowd, draw->material, &error)) {
        engine::Log::Error(where + ": " + error);
        return;
    }
    if (!clip.empty() &&
        !ApplyBakedClip(draw->material, bakedObject, meshAsset, meshIndex, clip, &error))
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

void BossCreator::Update() {
    if (!draw_ || !argsBuffer_ || !propertiesBuffer_ || !CrowdQueueOpen(GetScene())) return;
    engine::Graphics::DrawMeshInstancedIndirect(*draw_->mesh, 0, draw_->material, propertiesBuffer_,
                                                engine::InstanceLayout::MatrixAndFloat(),
                                                argsBuffer_, 0, &draw_->properties, 0);
    CrowdQueued(draw_);
}

void BossCreator::OnDisable() {
    Release();
}

void BossCreator::Release() {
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
