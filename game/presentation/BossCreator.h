#pragma once
// A crowd standing on a sphere (the horde around a boss), drawn with one indirect instanced call
// per frame. When it first becomes active it places `population` figures: each stands on the
// sphere of radius `range` round the object, facing outward with a random heading, at a random
// uniform scale in [minScale, maxScale], with a random offset into its animation; the records
// are uploaded once. Disabling it releases its buffers: it draws nothing until it is made anew
// (enabling it again does not rebuild them). A population of 0 allocates and draws nothing.
//
// Settings: `population`, `range`, `minScale`, `maxScale`, `mesh` (a model asset) with
// `meshIndex`, `material` (a material asset; drawn with the crowd program, which plays the baked
// clip), `clip` (the clip the figures play, baked from the model; empty: they stand still) and
// `bakedObject` (whose bake to play, default the model file's name).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/render/DrawItem.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/CrowdInstances.h"

namespace game {

class BossCreator : public engine::Component {
public:
    // One figure: object-to-world matrix, then its offset into the clip (0..1). 68 bytes.
    struct MeshProperties {
        glm::mat4 mat;
        float offset;
    };

    int32_t population = 0;
    float range = 0.0f;
    float minScale = 0.9f;
    float maxScale = 1.1f;
    std::shared_ptr<engine::Mesh> mesh;          // set by code, or from `meshAsset`
    std::shared_ptr<engine::Material> material;  // set by code, or from `materialAsset`
    std::shared_ptr<const engine::Asset> meshAsset;
    int32_t meshIndex = 0;
    std::shared_ptr<const engine::Asset> materialAsset;
    std::string clip;
    std::string bakedObject;

    void Bind(engine::Binder& b) override;
    void Start() override;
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

static_assert(sizeof(BossCreator::MeshProperties) == 68);

}  // namespace game
