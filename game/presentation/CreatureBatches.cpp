/*
 * Keeps one batch system per scene, made when the scene's first figure is added, and turns the
 * listed figures into instanced draws. After the scene's updates it empties the record lists,
 * sorts the figures into groups afresh, remakes buffers that are too small, then uploads and
 * queues each filled group. Queued draws point into a group's mesh and material, so groups are
 * shared and each one drawn is also handed to the crowd queue to hold. Figures are kept as plain
 * pointers, so each must be removed before it is destroyed.
 */
#include "game/presentation/CreatureBatches.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/GlobalShaderValues.h"

namespace game {

namespace {

struct Group {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    int layer = 0;
    std::vector<CreatureBatches::Record> records;
    engine::RenderDevice* device = nullptr;
    engine::BufferHandle buffer;
    size_t capacity = 0;  // records the buffer holds

    // The buffer is destroyed only while the device that made it is the current one; otherwise the
    // handle is just dropped, and the stored device pointer is compared but not followed. The zero
    // capacity and null device make the next filled frame create a new buffer.
    void Release() {
        engine::RenderContext* context = engine::RenderContext::Current();
        if (buffer && device && context && &context->Device() == device) device->Destroy(buffer);
        buffer = {};
        capacity = 0;
        device = nullptr;
    }
};

using Key = std::tuple<const engine::Mesh*, const engine::Material*, int>;

class Batches;
// Declared ahead because SceneDestroyed erases its own entry, while the map's body needs the
// complete class to delete it.
std::map<engine::Scene*, std::unique_ptr<Batches>>& PerScene();

class Batches final : public engine::SceneSystem {
public:
    explicit Batches(engine::Scene& scene) : scene_(scene) { scene_.AddSystem(this); }
    ~Batches() override {
        for (auto& [key, group] : groups_)
            group->Release();
    }

    void Add(BatchedFigure* r) {
        if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end())
            renderers_.push_back(r);
    }
    // The last figure takes the freed slot, so nothing is shifted, but the order of figures, and
    // with it the order of records in a group, can change. A figure that is not listed is ignored.
    void Remove(BatchedFigure* r) {
        auto it = std::find(renderers_.begin(), renderers_.end(), r);
        if (it != renderers_.end()) {
            *it = renderers_.back();
            renderers_.pop_back();
        }
    }
    size_t RendererCount() const { return renderers_.size(); }
    size_t GroupCount() const { return drawn_; }
    const std::vector<CreatureBatches::Record>* Records(const Key& key) const {
        auto it = groups_.find(key);
        return it == groups_.end() || it->second->records.empty() ? nullptr : &it->second->records;
    }
    engine::Scene& GetScene() const { return scene_; }
    void Detach() {
        scene_.RemoveSystem(this);
        for (auto& [key, group] : groups_) {
            group->Release();
            // Draws queued before this point may still refer to the group's mesh and material, so
            // the group outlives the map entry that is cleared below.
            CrowdKeep(group);
        }
        groups_.clear();
    }
    void SceneDestroyed() override {
        // Detaching comes first, while the object is whole: the erase runs the destructor, which
        // then finds no groups left, and no member may be touched after it.
        Detach();
        PerScene().erase(&scene_);  // deletes this
    }

    void AfterUpdate() override {
        for (auto& [key, group] : groups_)
            group->records.clear();
        engine::RenderContext* context = engine::RenderContext::Current();
        if (!context) return;
        ShareFenceState(context->Device());
        for (BatchedFigure* figure : renderers_) {
            engine::MeshRenderer& r = figure->FigureRenderer();
            if (!r.mesh) continue;
            std::shared_ptr<engine::Material> material = r.sharedMaterial;
            if (!material) material = context->DefaultMaterial();
            const Key key{r.mesh.get(), material.get(), r.GetObject().layer};
            std::shared_ptr<Group>& group = groups_[key];
            if (!group) {
                group = std::make_shared<Group>();
                // The map key holds bare addresses. The group owns the mesh and material behind
                // them, so neither address can be reused by another object while the group exists.
                group->mesh = r.mesh;
                group->material = material;
                group->layer = r.GetObject().layer;
            }
            CreatureBatches::Record record;
            record.model = r.GetTransform().LocalToWorld();
            figure->InstanceValues(record.look, record.attack);
            group->records.push_back(record);
        }
        drawn_ = 0;
        engine::RenderDevice& device = context->Device();
        const bool open = CrowdQueueOpen(scene_);
        for (auto it = groups_.begin(); it != groups_.end();) {
            Group& g = *it->second;
            if (g.records.empty()) {  // kept, buffer and all, for the kind's next creatures
                ++it;
                continue;
            }
            // A change of device forces a new buffer as well as a lack of room. The new one has
            // half as much again as needed, and at least 64 records: 40 figures get 64, 100 get
            // 150, so that buffer is next remade at 151. Release must run before the new capacity
            // is set, because it resets it.
            if (g.device != &device || g.records.size() > g.capacity) {
                g.Release();
                g.capacity = std::max<size_t>(64, g.records.size() + g.records.size() / 2);
                g.buffer = device.CreateBuffer(engine::BufferKind::Vertex,
                                               g.capacity * sizeof(CreatureBatches::Record),
                                               nullptr, engine::BufferUsage::Dynamic);
                g.device = &device;
            }
            if (!open) {  // last frame's draws are still waiting: nothing renders this scene
                ++it;
                continue;
            }
            device.UpdateBuffer(g.buffer, 0, g.records.size() * sizeof(CreatureBatches::Record),
                                g.records.data());
            engine::Graphics::DrawMeshInstanced(
                *g.mesh, 0, *g.material, g.buffer, CreatureBatches::RecordLayout(),
                static_cast<uint32_t>(g.records.size()), nullptr, g.layer);
            // Must directly follow the draw call, since CrowdQueued takes the last entry of the
            // queue as the one to watch.
            CrowdQueued(it->second);
            ++drawn_;
            ++it;
        }
    }

private:
    // The battle sets "_ElectricFenceActive" among the game's global shader values; the
    // renderer's globals carry it to every figure.
    static void ShareFenceState(engine::RenderDevice& device) {
        // Minus one stands for a value that has not been set, and a negative value leaves the
        // renderer's global as it was. The comparison below skips the write when nothing changed.
        const float fence = GetGlobalShaderFloat("_ElectricFenceActive", -1.0f);
        if (fence < 0.0f) return;
        if (device.Globals().GetFloat("_ElectricFenceActive", -1.0f) != fence)
            device.Globals().SetFloat("_ElectricFenceActive", fence);
    }

    engine::Scene& scene_;
    std::vector<BatchedFigure*> renderers_;
    std::map<Key, std::shared_ptr<Group>> groups_;
    size_t drawn_ = 0;
};

std::map<engine::Scene*, std::unique_ptr<Batches>>& PerScene() {
    static std::map<engine::Scene*, std::unique_ptr<Batches>> batches;
    return batches;
}

}  // namespace

void CreatureBatches::Add(BatchedFigure* figure) {
    engine::Scene& scene = figure->FigureRenderer().GetScene();
    std::unique_ptr<Batches>& batches = PerScene()[&scene];
    // The lookup above leaves an empty pointer for a new scene; the constructor called here also
    // registers the system with that scene.
    if (!batches) batches = std::make_unique<Batches>(scene);
    batches->Add(figure);
}

void CreatureBatches::Remove(BatchedFigure* figure) {
    // Looks the scene up without creating an entry, so removing a figure after Clear does nothing.
    auto it = PerScene().find(&figure->FigureRenderer().GetScene());
    if (it != PerScene().end()) it->second->Remove(figure);
}

size_t CreatureBatches::RendererCount() {
    size_t n = 0;
    for (const auto& [scene, batches] : PerScene())
        n += batches->RendererCount();
    return n;
}

size_t CreatureBatches::GroupCount() {
    size_t n = 0;
    for (const auto& [scene, batches] : PerScene())
        n += batches->GroupCount();
    return n;
}

const std::vector<CreatureBatches::Record>* CreatureBatches::LastRecords(
    const engine::Mesh* mesh, const engine::Material* material, int layer) {
    for (const auto& [scene, batches] : PerScene()) {
        if (const auto* records = batches->Records(Key{mesh, material, layer})) return records;
    }
    return nullptr;
}

// The matrix fills bytes 0 to 63, look starts at 64 and attack at 80, which gives the stride of
// 96. A change to the order or size of Record's fields must be matched here.
engine::InstanceLayout CreatureBatches::RecordLayout() {
    engine::InstanceLayout layout = engine::InstanceLayout::Matrix();
    layout.stride = sizeof(Record);
    layout.Add(engine::attrib::kInstanceData, 4, 64);
    layout.Add(engine::attrib::kInstanceColor, 4, 80);
    return layout;
}

void CreatureBatches::Clear() {
    // Each system is unregistered from its scene before the map deletes it; otherwise the scene
    // would be left with a dangling pointer.
    for (auto& [scene, batches] : PerScene())
        batches->Detach();
    PerScene().clear();
}

}  // namespace game
