#pragma once
// Draws every enabled figure animated from its baked clips (the creatures' BakedAnimationRenderer,
// the soldiers' BakedSkinnedRenderer): once per frame, after the scene's updates, the renderers
// are grouped by mesh, material and layer, and each group is drawn with one instanced call whose
// records (object-to-world matrix and the figure's values, 96 bytes) are written into one buffer
// per group, bound as instanced vertex attributes. A scene keeps its groups and their buffers
// while it lives, empty or not: a wave's creatures are put away and the next wave's come back to
// the same groups, and a kind that is gone for a while finds its group again, with nothing made
// anew. They are released when the scene is destroyed, or by Clear.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace game {

// A renderer the batches draw: its mesh, material, layer and place, and the two vectors of
// values its program reads per figure.
class BatchedFigure {
public:
    virtual ~BatchedFigure() = default;
    virtual engine::MeshRenderer& FigureRenderer() = 0;
    virtual void InstanceValues(glm::vec4& look, glm::vec4& attack) = 0;
};

class CreatureBatches {
public:
    // One figure as its program reads it (the Creature program's values named).
    struct Record {
        glm::mat4 model;
        glm::vec4 look;    // i_data: _StartTime, _TimeOffset, _HueShift, _Electric
        glm::vec4 attack;  // i_color: _AttackPos, _DeathTime
    };

    static void Add(BatchedFigure* figure);
    static void Remove(BatchedFigure* figure);
    // Live renderers and groups drawn in the last frame (for checks).
    static size_t RendererCount();
    static size_t GroupCount();
    static engine::InstanceLayout RecordLayout();
    // The records the group of (mesh, material, layer) drew in the last frame; null when that
    // group did not draw.
    static const std::vector<Record>* LastRecords(const engine::Mesh* mesh,
                                                  const engine::Material* material, int layer = 0);
    // Releases every group's buffer and forgets the renderers and groups (end of a run).
    static void Clear();
};

static_assert(sizeof(CreatureBatches::Record) == 96);

}  // namespace game
