#pragma once
// A marching block of figures, drawn with one indirect instanced call per frame. When it is
// created it takes the mesh and material of its child's mesh renderer (and disables that
// renderer, which would otherwise draw a figure of its own) and places columns x rows figures
// centred on the object: figure (i, j) at x = gap.x i - gap.x (columns - 1) / 2 and
// z = gap.y j - gap.y (rows - 1) / 2, stored at index j + i rows, uploaded once. Every frame the
// draw bounds (boundRange x 100 on every axis) follow the object; the figures stay where they
// were placed. Disabling it releases its buffers for good.
//
// Settings: `formationSize` (columns, rows), `formationGap` (x, z), `boundRange` (5), `clip`
// (the baked clip the figures play, from the child renderer's model; empty: they stand still)
// and `bakedObject` (whose bake to play, default the model file's name).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawItem.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/CrowdInstances.h"

namespace game {

class FormationController : public engine::Component {
public:
    // One figure: object-to-world matrix. 64 bytes.
    struct MeshProperties {
        glm::mat4 mat;
    };

    glm::ivec2 formationSize{0, 0};
    glm::vec2 formationGap{0.0f, 0.0f};
    float boundRange = 5.0f;
    std::string clip;
    std::string bakedObject;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    const std::vector<MeshProperties>& Records() const { return records_; }
    const DrawBounds& Bounds() const { return bounds_; }
    engine::BufferHandle PropertiesBuffer() const { return instances_.Properties(); }
    engine::BufferHandle ArgsBuffer() const { return instances_.Args(); }

private:
    std::vector<MeshProperties> records_;
    DrawBounds bounds_;
    CrowdInstances instances_;
};

static_assert(sizeof(FormationController::MeshProperties) == 64);

}  // namespace game
