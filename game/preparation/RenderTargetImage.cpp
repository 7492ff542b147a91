#include "game/preparation/RenderTargetImage.h"

#include "engine/ui/UiPainter.h"

namespace game {

void RenderTargetImage::Bind(engine::Binder& b) {
    engine::Graphic::Bind(b);
}

void RenderTargetImage::Draw(engine::UiPainter& painter, const engine::UiRect& screenRect,
                             float alpha, float /*scale*/) {
    const glm::vec4 c = DrawColor(alpha);
    if (c.a <= 0.0f) return;
    // A render target's rows run from the bottom up: the top of the rectangle takes v = 1.
    painter.Quad(Texture(), screenRect.min, screenRect.max, glm::vec2(0.0f, 1.0f),
                 glm::vec2(1.0f, 0.0f), c);
}

}  // namespace game
