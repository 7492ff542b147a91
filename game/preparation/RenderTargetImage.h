#pragma once
// An interface picture of what a camera drew into a render target: its material's "_RT" texture
// stretched over the rectangle. Without a texture (no renderer, or before the target exists) it
// draws its plain colour.
#include "engine/render/ShaderValues.h"
#include "engine/ui/Graphic.h"

namespace game {

class RenderTargetImage : public engine::Graphic {
public:
    engine::Material material;

    void Bind(engine::Binder& b) override;
    void Draw(engine::UiPainter& painter, const engine::UiRect& screenRect, float alpha,
              float scale) override;
    engine::TextureHandle Texture() const { return material.GetTexture("_RT"); }
};

}  // namespace game
