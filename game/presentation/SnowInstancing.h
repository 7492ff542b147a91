#pragma once
// Falling snow: `population` flakes drawn with one instanced call per frame. When it first
// becomes active it places each flake at a random point of the volume over the object
// (x in [-sizeX, sizeX], y in [0, sizeY], z in [-sizeZ, sizeZ]) with a random scale, a random
// speed factor and a random sprite index from minIndex to maxIndex (both included), and sets the
// material vector "_SnowDir" = (windDirection, 0) and the per-draw float arrays "_SnowSpeedVar"
// and "_SpriteIndex". The material makes the flakes fall: the Snow program reads the speed
// factor and the sprite index per instance (instanced attributes) and wraps each flake inside
// the volume. One non-indirect instanced draw holds at most kMaxFlakes flakes.
//
// Settings: `population`, `sizeX`, `sizeY`, `sizeZ`, `scaleMin`, `scaleMax`, `speedMin`,
// `speedMax`, `minIndex`, `maxIndex`, `windDirection`, `mesh` (a model asset; none: a unit quad)
// with `meshIndex`, `material` (a material asset; its "_FallSpeed" sets units per second), and
// `sprite` (the flake sprite strip, a content path) with `spriteColumns` cells.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/render/DrawItem.h"
#include "game/presentation/CrowdDraw.h"

namespace game {

class SnowInstancing : public engine::Component {
public:
    static constexpr int kMaxFlakes = 1023;

    // One flake as the draw reads it: matrix, speed factor, sprite index. 72 bytes.
    struct Flake {
        glm::mat4 mat;
        float speed;
        float spriteIndex;
    };

    int32_t population = 0;
    float sizeX = 50.0f;
    float sizeY = 25.0f;
    float sizeZ = 50.0f;
    float scaleMin = 0.3f;
    float scaleMax = 0.7f;
    float speedMin = 0.8f;
    float speedMax = 1.2f;
    int32_t minIndex = 0;
    int32_t maxIndex = 3;
    glm::vec3 windDirection{0.0f, -1.0f, 0.0f};
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<const engine::Asset> meshAsset;
    int32_t meshIndex = 0;
    std::shared_ptr<const engine::Asset> materialAsset;
    std::string sprite = "sprites/effects/Snowflakes.png";
    int32_t spriteColumns = 4;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::vector<Flake>& Flakes() const { return flakes_; }
    const engine::Material* DrawMaterial() const { return draw_ ? &draw_->material : nullptr; }
    const engine::PropertyBlock* DrawProperties() const {
        return draw_ ? &draw_->properties : nullptr;
    }
    engine::BufferHandle InstanceBuffer() const { return instances_; }

    static engine::InstanceLayout FlakeLayout();

private:
    void Upload();
    void Release();

    std::vector<Flake> flakes_;
    std::shared_ptr<CrowdDrawState> draw_;
    engine::RenderDevice* device_ = nullptr;
    engine::BufferHandle instances_;
    engine::TextureHandle spriteTexture_;
    bool started_ = false;
};

static_assert(sizeof(SnowInstancing::Flake) == 72);

}  // namespace game
