#pragma once
// Base of everything drawn on a canvas: a colour, whether it catches touches, and a drawing
// hook. Selectables tint their target graphic through `tint`, leaving `color` to the game.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiPainter;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    glm::vec4 tint{1.0f};  // set by a selectable's colour transition

    void Bind(Binder& b) override;
    void OnEnable() override;
    void OnDisable() override;

    // Draws into `screenRect` (pixels, y down) with the groups' alpha; `scale` is the canvas's
    // pixels per canvas unit.
    virtual void Draw(UiPainter& painter, const UiRect& screenRect, float alpha, float scale) = 0;
    // Whether a touch at `screenPoint` inside the rectangle hits this graphic.
    virtual bool HitTest(const UiRect& screenRect, glm::vec2 screenPoint) const {
        return screenRect.Contains(screenPoint);
    }
    // What the graphic draws with, so that the graphics of many world-space canvases can be
    // drawn grouped into few calls: 0 for pictures, 1 for glyphs, and the texture's owner (null
    // for a plain colour). A graphic with a texture of its own keeps a key of its own.
    virtual int BatchKind() const { return 0; }
    virtual const void* BatchTexture() const { return this; }
    glm::vec4 DrawColor(float alpha) const {
        glm::vec4 c = color * tint;
        c.a *= alpha;
        return c;
    }
};

}  // namespace engine
