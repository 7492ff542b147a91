/*
 * Keeps geometry on the CPU and uploads it lazily: SetData only marks it stale, and the next
 * Handle call creates or updates the device mesh.
 */
#include "engine/render/scene/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/scene/RenderContext.h"

#include "engine/animation/MeshData.h"

namespace engine {

Mesh::~Mesh() {
    RenderContext* c = RenderContext::Current();
    // A mesh that outlives its device must not call through the old pointer, so the handle is
    // released only while that device is still current.
    if (handle_ && c && &c->Device() == device_) device_->Destroy(handle_);
}

void Mesh::SetData(RenderMesh data) {
    data_ = std::move(data);
    dirty_ = true;
    failed_ = false;
}

MeshHandle Mesh::Handle() const {
    RenderContext* c = RenderContext::Current();
    // A failed upload is not retried, even on a new device, until SetData clears the flag.
    if (!c || failed_) return {};
    RenderDevice& d = c->Device();
    if (device_ != &d) {
        // A handle means nothing on another device, so forgetting it forces the create path below.
        handle_ = {};
        device_ = &d;
        dirty_ = true;
    }
    if (!dirty_) return handle_;
    std::string error;
    if (handle_) {
        if (!d.UpdateMesh(handle_, data_, &error)) handle_ = {};
    } else {
        handle_ = d.CreateMesh(data_, &error);
    }
    dirty_ = false;
    if (!handle_) {
        failed_ = true;
        Log::Error(error);
    }
    return handle_;
}

RenderMesh Mesh::FromImported(const MeshData& imported) {
    RenderMesh m;
    m.name = imported.name;
    m.positions = imported.positions;
    m.normals = imported.normals;
    m.colors = imported.colors;
    m.joints = imported.joints;
    m.weights = imported.weights;
    m.indices = imported.indices;
    for (const auto& sm : imported.subMeshes)
        m.subMeshes.push_back({sm.indexStart, sm.indexCount, 0});
    if (!imported.HasSkinning()) {
        m.joints.clear();
        m.weights.clear();
    }
    return m;
}

}  // namespace engine
