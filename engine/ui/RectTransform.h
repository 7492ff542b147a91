#pragma once
// Interface layout: a rectangle placed in its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta, in canvas units (y up, origin at the canvas's bottom
// left). The object's local scale (x, y) scales the rectangle about its pivot.
//
//   anchors min (0,0) max (1,1), sizeDelta (0,0): fills the parent
//   anchors (0.5,0.5), sizeDelta (200,80), anchoredPosition (0,-100): 200 x 80, below the centre
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// The largest rectangle of width / height `aspect` centred in `r` (letterboxed or pillarboxed):
// a picture drawn in it keeps its proportions. An aspect of 0 or less gives `r` itself.
UiRect AspectFit(const UiRect& r, float aspect);

// Maps a node's local canvas units to screen pixels: pixel = offset + local * scale.
// A negative y scale turns the canvas's y-up into the screen's y-down.
struct UiXform {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 Apply(glm::vec2 p) const { return offset + p * scale; }
    UiRect Apply(const UiRect& r) const;  // normalised so min <= max
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void Bind(Binder& b) override;

    // The rectangle in the parent's local units given the parent's rectangle.
    UiRect RectIn(const UiRect& parent) const;
    // Stretches to fill the parent with margins (left, bottom) and (right, top).
    void SetStretch(glm::vec2 minMargin = glm::vec2(0.0f), glm::vec2 maxMargin = glm::vec2(0.0f));
    // Anchors and pivot at one point of the parent, with a fixed size.
    void SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
};

}  // namespace engine
