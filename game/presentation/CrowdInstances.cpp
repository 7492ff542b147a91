/*
 * Builds a crowd's draw state, puts its records and argument record into device buffers, and
 * queues one indirect draw per call. Prepare makes the state, Upload takes it together with the
 * records, Put changes or adds records, and Draw queues the result. Put and Draw do nothing until
 * an Upload has succeeded, or after Release.
 */
#include "game/presentation/CrowdInstances.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/RenderContext.h"

namespace game {

std::shared_ptr<CrowdDrawState> CrowdInstances::Prepare(const std::string& where,
                                                        const CrowdFigure& figure) {
    auto draw = std::make_shared<CrowdDrawState>();
    draw->mesh = ResolveCrowdMesh(figure.mesh, figure.model, figure.meshIndex);
    if (!draw->mesh) {
        engine::Log::Error(where + ": no mesh to draw");
        return nullptr;
    }
    std::string error;
    if (!MakeCrowdMaterial(figure.material, figure.materialAsset, CrowdProgram::Crowd,
                           draw->material, &error)) {
        engine::Log::Error(where + ": " + error);
        return nullptr;
    }
    if (!figure.clip.empty() && !ApplyBakedClip(draw->material, figure.bakedObject, figure.model,
                                                figure.meshIndex, figure.clip, &error))
        engine::Log::Error(where + ": " + error);
    return draw;
}

engine::IndirectArgs CrowdInstances::ArgsFor(const engine::Mesh& mesh, uint32_t instances) {
    const engine::RenderSubMesh sub = mesh.Data().GetSubMesh(0);
    engine::IndirectArgs args;
    args.indexCount = sub.indexCount;
    args.instanceCount = instances;
    args.firstIndex = sub.indexStart;
    args.baseVertex = sub.baseVertex;
    args.reserved = 0;
    return args;
}

void CrowdInstances::Upload(engine::RenderDevice& device, std::shared_ptr<CrowdDrawState> draw,
                            const void* records, size_t count, size_t stride, size_t capacity) {
    // The old buffers go first, so a call with no draw state or mesh leaves the crowd empty.
    Release();
    if (!draw || !draw->mesh) return;
    // The default capacity of 0 becomes the count, which selects the exact, static buffer below.
    // With 100 records and a capacity of 200 the buffer is dynamic and has 100 free slots.
    capacity = std::max(capacity, count);
    const engine::IndirectArgs args = ArgsFor(*draw->mesh, static_cast<uint32_t>(count));
    const engine::BufferUsage usage =
        capacity > count ? engine::BufferUsage::Dynamic : engine::BufferUsage::Static;
    args_ = device.CreateBuffer(engine::BufferKind::IndirectArgs, sizeof(args), &args, usage);
    if (capacity > count) {
        properties_ =
            device.CreateBuffer(engine::BufferKind::Vertex, capacity * stride, nullptr, usage);
        if (count > 0) device.UpdateBuffer(properties_, 0, count * stride, records);
    } else {
        properties_ = device.CreateBuffer(engine::BufferKind::Vertex, count * stride, records);
    }
    device_ = &device;
    count_ = count;
    capacity_ = capacity;
    stride_ = stride;
    draw->properties.SetBuffer("_Properties", properties_);
    draw_ = std::move(draw);
}

bool CrowdInstances::Put(size_t index, const void* record) {
    if (!draw_ || !device_ || !properties_ || index >= capacity_) return false;
    if (!device_->UpdateBuffer(properties_, index * stride_, stride_, record)) return false;
    // The instance count lives in the argument buffer, so growth must be written there too. With 3
    // records, putting index 5 raises the count to 6, and slots 3 and 4 are then drawn as well, so
    // they need records of their own.
    if (index >= count_) {
        count_ = index + 1;
        const engine::IndirectArgs args = ArgsFor(*draw_->mesh, static_cast<uint32_t>(count_));
        device_->UpdateBuffer(args_, 0, sizeof(args), &args);
    }
    return true;
}

void CrowdInstances::Draw(const engine::Scene& scene, const engine::InstanceLayout& layout) const {
    // The queue is asked last, only when there is something to draw.
    if (!draw_ || !args_ || !properties_ || count_ == 0 || !CrowdQueueOpen(scene)) return;
    engine::Graphics::DrawMeshInstancedIndirect(*draw_->mesh, 0, draw_->material, properties_,
                                                layout, args_, 0, &draw_->properties, 0);
    // Shares ownership of the state, so the queued draw's mesh, material and properties outlive
    // this object if it is destroyed before rendering.
    CrowdQueued(draw_);
}

void CrowdInstances::Release() {
    engine::RenderContext* context = engine::RenderContext::Current();
    // Buffers are returned only to the device that made them, and only while it is current;
    // otherwise the handles are simply forgotten.
    if (device_ && context && &context->Device() == device_) {
        device_->Destroy(properties_);
        device_->Destroy(args_);
    }
    properties_ = {};
    args_ = {};
    device_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    // The state may still be held elsewhere, so the handle to the released buffer is taken out of
    // it. The state itself stays in `draw_`, but the empty handles make Draw and Put refuse.
    if (draw_) draw_->properties.Remove("_Properties");
}

}  // namespace game
