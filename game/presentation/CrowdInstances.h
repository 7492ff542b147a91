#pragma once
// The instance data of a crowd drawn by one indirect instanced call per frame (the sphere crowd,
// the formation): the figure records, uploaded once and bound to the draw's values as
// "_Properties", and one argument record of five unsigned integers: index count, instance count,
// index start and base vertex of sub-mesh 0, then 0. Releasing them (when the crowd is disabled)
// is for good: the crowd draws nothing until it is made anew.
#include <memory>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/DrawItem.h"
#include "game/presentation/CrowdDraw.h"

namespace engine {
class RenderDevice;
class Scene;
}  // namespace engine

namespace game {

// What a crowd's figure looks like: its mesh (set by code, else mesh `meshIndex` of `model`), its
// material (set by code, else `materialAsset`) and the baked clip it plays from `model`.
struct CrowdFigure {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<const engine::Asset> model;
    int meshIndex = 0;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<const engine::Asset> materialAsset;
    std::string clip;
    std::string bakedObject;
};

class CrowdInstances {
public:
    // The draw state of a figure with the crowd program: nothing, with an error logged under
    // `where`, when there is no mesh or no program; a clip that cannot be baked is logged and the
    // figures stand still.
    static std::shared_ptr<CrowdDrawState> Prepare(const std::string& where,
                                                   const CrowdFigure& figure);
    // The argument record that draws sub-mesh 0 of `mesh` `instances` times.
    static engine::IndirectArgs ArgsFor(const engine::Mesh& mesh, uint32_t instances);

    // Uploads `count` records of `stride` bytes and their argument record on `device`, and keeps
    // `draw` to draw them with. With a `capacity` above `count` the buffer has room for that many
    // records, so a crowd that grows (Put) never makes a new one.
    void Upload(engine::RenderDevice& device, std::shared_ptr<CrowdDrawState> draw,
                const void* records, size_t count, size_t stride, size_t capacity = 0);
    // Writes record `index` (within the room uploaded) and draws every record up to it from now
    // on. False when nothing is uploaded or the index is past the room.
    bool Put(size_t index, const void* record);
    // Queues this frame's draw, the records read by `layout`, when there is one to queue (a crowd
    // of no figures queues nothing).
    void Draw(const engine::Scene& scene, const engine::InstanceLayout& layout) const;
    void Release();

    size_t Count() const { return count_; }
    size_t Capacity() const { return capacity_; }

    engine::BufferHandle Properties() const { return properties_; }
    engine::BufferHandle Args() const { return args_; }

private:
    std::shared_ptr<CrowdDrawState> draw_;
    engine::RenderDevice* device_ = nullptr;
    engine::BufferHandle properties_;
    engine::BufferHandle args_;
    size_t count_ = 0;
    size_t capacity_ = 0;
    size_t stride_ = 0;
};

}  // namespace game
