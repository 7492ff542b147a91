/*
 * Registers enabled canvases with the UI system and maps their units to screen pixels. One scale
 * factor drives both the root rectangle and the root transform, so the rectangle, once scaled,
 * covers the screen exactly.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Bind(Binder& b) {
    b.Field("renderMode", renderMode);
    b.Field("sortingOrder", sortingOrder);
    b.Field("referenceResolution", referenceResolution);
    b.Field("matchWidthOrHeight", matchWidthOrHeight);
    b.Field("keepApart", keepApart);
    b.Field("keepApartOrder", keepApartOrder);
    b.Field("fadeWithoutRoom", fadeWithoutRoom);
}

void Canvas::OnEnable() {
    UiSystem::Register(this);
}
void Canvas::OnDisable() {
    UiSystem::Unregister(this);
}

float Canvas::ScaleFactor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blend in log space, so a match of 0.5 treats doubling width and height alike.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For twice the reference width at the reference height, lw = 1 and lh = 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

UiRect Canvas::RootRect(glm::vec2 screen) const {
    const float s = ScaleFactor(screen);
    return {{0.0f, 0.0f}, screen / s};
}

UiXform Canvas::RootXform(glm::vec2 screen) const {
    const float s = ScaleFactor(screen);
    // The negative y scale flips the axis: canvas y = 0 lands on screen.y and the rectangle's full
    // height on 0.
    return {{s, -s}, {0.0f, screen.y}};
}

}  // namespace engine
