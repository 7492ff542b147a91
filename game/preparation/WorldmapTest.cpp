/*
 * Turns pixels of the area mask into points on the planet's sphere, and shows them either as a
 * marker object or as a white pixel in the texture bound to the planet. The marker path runs from
 * pixelPosition through PixelToPoint to a new sphere. The texture path uses testTargetPixelIndex
 * and keeps its own copy of the mask in pixels_ beside the device texture, so GenerateTestTexture
 * has to run before UpdateTestTexture can change anything.
 */
#include "game/preparation/WorldmapTest.h"

#include <memory>
#include <string>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMesh.h"
#include "engine/render/scene/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "game/preparation/WorldmapRules.h"

namespace game {

void WorldmapTest::Bind(engine::Binder& b) {
    b.Field("radius", radius);
    b.Field("texReolution", texReolution);
    b.Field("pixelPosition", pixelPosition);
    b.Field("testTargetPixelIndex", testTargetPixelIndex);
    b.Field("planetMaterial", planetMaterial);
}

glm::vec3 WorldmapTest::PixelToPoint(glm::vec2 pixel, glm::vec2 resolution) const {
    // Both coordinates are divided by the height, as the area mask's tool always has.
    const float h = resolution.y > 0.0f ? resolution.y : 1.0f;
    // With radius 5 and a 512 x 512 mask, pixel (128, 256) gives u = 0.25 and v = 0.5, so both
    // angles are 90 degrees and the point is (-5, 0, 0) up to rounding.
    const glm::vec3 p = radius * WorldmapRules::MaskDirection(pixel / h);
    engine::Log::Debug("WorldmapTest pixel " + std::to_string(pixel.x) + "," +
                       std::to_string(pixel.y) + " -> (" + std::to_string(p.x) + ", " +
                       std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
    return p;
}

engine::GameObject* WorldmapTest::Test() {
    engine::GameObject* marker = GetScene().CreateObject("WorldmapTest_Marker");
    marker->GetTransform().SetPosition(PixelToPoint(pixelPosition, texReolution));
    marker->GetTransform().SetLocalScale(glm::vec3(0.1f));
    auto* renderer = marker->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::make_shared<engine::Mesh>(engine::MakeSphere(1.0f, 12, 8));
    return marker;
}

void WorldmapTest::GenerateTestTexture() {
    const int w = std::max(1, static_cast<int>(texReolution.x));
    const int h = std::max(1, static_cast<int>(texReolution.y));
    // Four bytes a pixel, zero at first; the loop then raises each fourth byte, the alpha, which
    // leaves opaque black.
    pixels_.assign(static_cast<size_t>(w) * h * 4, 0);
    for (size_t i = 3; i < pixels_.size(); i += 4)
        pixels_[i] = 255;
    engine::RenderContext* context = engine::RenderContext::Current();
    if (context) {
        engine::TextureDesc desc;
        desc.width = w;
        desc.height = h;
        desc.filter = engine::TextureFilter::Nearest;
        texture_ = context->Device().CreateTexture(desc, pixels_.data());
        if (planetMaterial) planetMaterial->GetMaterial().SetTexture("_NoiseTex", texture_);
    }
    UpdateTestTexture();
}

void WorldmapTest::UpdateTestTexture() {
    const int w = std::max(1, static_cast<int>(texReolution.x));
    const int h = std::max(1, static_cast<int>(texReolution.y));
    const int x = static_cast<int>(testTargetPixelIndex.x);
    const int y = static_cast<int>(testTargetPixelIndex.y);
    // An index off the mask, or a call before the pixels exist, changes nothing.
    if (pixels_.empty() || x < 0 || y < 0 || x >= w || y >= h) return;
    // Rows follow one another: with w = 512, pixel (2, 1) starts at byte (512 + 2) x 4 = 2056.
    // Pixels whitened earlier stay white until the mask is generated again.
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = p[1] = p[2] = 255;
    engine::RenderContext* context = engine::RenderContext::Current();
    if (context && texture_) context->Device().UpdateTexture(texture_, x, y, 1, 1, p);
}

void WorldmapTest::OnDestroy() {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (context && texture_) context->Device().Destroy(texture_);
    texture_ = {};
}

}  // namespace game
