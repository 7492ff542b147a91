/*
 * Collects draws in one static queue and keeps a second static list with the draws of the last
 * rendered frame. The three draw calls turn their arguments into a DrawItem and append it with its
 * layer; the renderer reads Pending() and then calls RetirePending() to move the queue aside.
 * Neither list is locked, so calls must not overlap between threads.
 */
#include "engine/render/scene/Graphics.h"

namespace engine {

namespace {
// A function-local static is built on first use, so queueing works whatever the order in which
// other files' statics are initialised.
std::vector<Graphics::Queued>& Queue() {
    static std::vector<Graphics::Queued> q;
    return q;
}
std::vector<Graphics::Queued>& Retired() {
    static std::vector<Graphics::Queued> r;
    return r;
}
}  // namespace

void Graphics::DrawMesh(const Mesh& mesh, uint32_t subMesh, const Material& material,
                        const glm::mat4& model, const PropertyBlock* properties, int layer) {
    DrawItem d;
    d.mesh = mesh.Handle();
    // Handle() may upload the mesh at this point. Without a render context or with invalid data it
    // gives no handle, and the draw is dropped silently.
    if (!d.mesh) return;
    d.subMesh = subMesh;
    // Only the address is stored, so a temporary material would dangle by the time the frame is
    // drawn.
    d.material = &material;
    d.properties = properties;
    d.model = model;
    Queue().push_back({d, layer});
}

void Graphics::DrawMeshInstanced(const Mesh& mesh, uint32_t subMesh, const Material& material,
                                 BufferHandle instances, const InstanceLayout& layout,
                                 uint32_t count, const PropertyBlock* properties, int layer) {
    DrawItem d;
    d.mesh = mesh.Handle();
    if (!d.mesh) return;
    d.subMesh = subMesh;
    d.material = &material;
    d.properties = properties;
    d.instanceBuffer = instances;
    d.instanceLayout = layout;
    d.instanceCount = count;
    Queue().push_back({d, layer});
}

void Graphics::DrawMeshInstancedIndirect(const Mesh& mesh, uint32_t subMesh,
                                         const Material& material, BufferHandle instances,
                                         const InstanceLayout& layout, BufferHandle args,
                                         uint32_t argsOffset, const PropertyBlock* properties,
                                         int layer) {
    DrawItem d;
    d.mesh = mesh.Handle();
    if (!d.mesh) return;
    d.subMesh = subMesh;
    d.material = &material;
    d.properties = properties;
    d.instanceBuffer = instances;
    d.instanceLayout = layout;
    // instanceCount keeps its default here, since the argument buffer supplies the count.
    d.indirectArgs = args;
    d.indirectOffset = argsOffset;
    Queue().push_back({d, layer});
}

const std::vector<Graphics::Queued>& Graphics::Pending() {
    return Queue();
}
void Graphics::ClearPending() {
    Queue().clear();
}
void Graphics::RetirePending() {
    // Swapping keeps both vectors' storage, so a steady frame allocates nothing here.
    Retired().swap(Queue());
    // After the swap the queue holds the older frame's draws: with 3 pending and 2 retired, 3
    // become retired and these 2 are dropped. A second call in a row would leave both lists empty.
    Queue().clear();
}
const std::vector<Graphics::Queued>& Graphics::LastRendered() {
    return Retired();
}

}  // namespace engine
