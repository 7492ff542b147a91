#pragma once
// A tool for whoever lays out the area list: where a pixel of the area mask lands on the planet.
// Pixel (x, y) of a mask w x h is the point (-r sin t sin p, -r cos t, r sin t cos p) with
// t = y / h x 180 degrees and p = x / h x 360 degrees (both divided by the height). Test() puts a
// small marker sphere there; GenerateTestTexture() binds a black mask with that one pixel white
// to the planet as "_NoiseTex" (point filtered); UpdateTestTexture() whitens the pixel again.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class WorldmapTest : public engine::Component {
public:
    float radius = 5.0f;
    glm::vec2 texReolution{512.0f, 512.0f};
    glm::vec2 pixelPosition{0.0f};
    glm::vec2 testTargetPixelIndex{0.0f};
    engine::MeshRenderer* planetMaterial = nullptr;

    void Bind(engine::Binder& b) override;
    void OnDestroy() override;

    // The point of pixel (x, y) of a w x h mask on a sphere of `radius`; the point is logged.
    glm::vec3 PixelToPoint(glm::vec2 pixel, glm::vec2 resolution) const;
    // Places a marker sphere (scale 0.1) at the point of `pixelPosition`.
    engine::GameObject* Test();
    void GenerateTestTexture();
    void UpdateTestTexture();

private:
    std::vector<uint8_t> pixels_;
    engine::TextureHandle texture_;
};

}  // namespace game
