#pragma once
// Draws queued from code for the current frame (crowds, snow, effects without renderers): each
// is drawn by every camera whose culling mask has its layer, then dropped at the end of the frame.
// The material and property block must live until the frame is rendered. The draws of the last
// rendered frame are kept aside (not dereferenced) so that the same frame can be drawn again, as
// a screenshot of what was presented does; the next rendered frame replaces them.
#include "engine/render/DrawItem.h"
#include "engine/render/scene/Mesh.h"

namespace engine {

class Graphics {
public:
    static void DrawMesh(const Mesh& mesh, uint32_t subMesh, const Material& material,
                         const glm::mat4& model, const PropertyBlock* properties = nullptr,
                         int layer = 0);
    // `count` instances whose records (laid out as `layout`) are in `instances`.
    static void DrawMeshInstanced(const Mesh& mesh, uint32_t subMesh, const Material& material,
                                  BufferHandle instances, const InstanceLayout& layout,
                                  uint32_t count, const PropertyBlock* properties = nullptr,
                                  int layer = 0);
    // Counts come from the five-uint argument record at `argsOffset` of `args`.
    static void DrawMeshInstancedIndirect(const Mesh& mesh, uint32_t subMesh,
                                          const Material& material, BufferHandle instances,
                                          const InstanceLayout& layout, BufferHandle args,
                                          uint32_t argsOffset = 0,
                                          const PropertyBlock* properties = nullptr, int layer = 0);

    struct Queued {
        DrawItem item;
        int layer;
    };
    static const std::vector<Queued>& Pending();
    static void ClearPending();
    // The frame's draws are done: they become the last rendered ones and the queue empties.
    static void RetirePending();
    static const std::vector<Queued>& LastRendered();
};

}  // namespace engine
