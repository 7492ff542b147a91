/*
 * Turns anchors, pivot, offset and size delta into rectangles, and maps or fits those rectangles
 * for drawing.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Binder.h"

namespace engine {

UiRect AspectFit(const UiRect& r, float aspect) {
    // Written as a negation so that a NaN aspect also returns the rectangle unchanged.
    if (!(aspect > 0.0f)) return r;
    const glm::vec2 size = r.Size();
    glm::vec2 fit = size;
    // A 200 x 100 rectangle with aspect 1 is too wide (2 > 1), so it becomes 100 x 100.
    if (size.x / std::max(size.y, 1e-6f) > aspect)
        fit.x = size.y * aspect;
    else
        fit.y = size.x / aspect;
    const glm::vec2 centre = r.Center();
    return {centre - fit * 0.5f, centre + fit * 0.5f};
}

UiRect UiXform::Apply(const UiRect& r) const {
    const glm::vec2 a = Apply(r.min), b = Apply(r.max);
    // A negative y scale swaps the lower and upper edges, so the corners are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

void RectTransform::Bind(Binder& b) {
    b.Field("anchorMin", anchorMin);
    b.Field("anchorMax", anchorMax);
    b.Field("pivot", pivot);
    b.Field("anchoredPosition", anchoredPosition);
    b.Field("sizeDelta", sizeDelta);
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
    const glm::vec2 psize = parent.Size();
    const glm::vec2 a0 = parent.min + psize * anchorMin;
    const glm::vec2 a1 = parent.min + psize * anchorMax;
    const glm::vec2 size = (a1 - a0) + sizeDelta;
    const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
    UiRect r;
    r.min = pivotAt - size * pivot;
    r.max = r.min + size;
    return r;
}

void RectTransform::SetStretch(glm::vec2 minMargin, glm::vec2 maxMargin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    sizeDelta = -(minMargin + maxMargin);
    // Margins of 10 left and 30 right in a 1000-wide parent give a size delta of -40 and a
    // position of -10, which RectIn resolves to 10..970.
    anchoredPosition = (minMargin - maxMargin) * 0.5f;
}

void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = anchor;
    // Sharing the anchor as pivot makes (1, 1) align both top right corners.
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

}  // namespace engine
