/*
 * Works out a row's vertical position from its index among the live siblings, and pins its anchors
 * and pivot to the chosen edge so that the offset counts from there.
 */
#include "game/frontend/CommunicationListLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void StackInParent(engine::GameObject& row, float spacing, ListEdge edge) {
    engine::GameObject* parent = row.Parent();
    auto* rect = row.GetComponent<engine::RectTransform>();
    if (!parent || !rect) return;
    size_t index = 0;
    size_t count = 0;
    for (engine::GameObject* sibling : parent->Children()) {
        if (sibling->IsDestroyed()) continue;
        if (sibling == &row) index = count;
        ++count;
    }
    float y;
    // With three live rows and a spacing of 76, the offsets are 0, -76, -152 from the top, or 152,
    // 76, 0 from the bottom.
    if (edge == ListEdge::Top) {
        y = -static_cast<float>(index) * spacing;
    } else {
        y = static_cast<float>(count - 1 - index) * spacing;
    }
    // Only the vertical placement is the list's; the row's width stays as its template sets it.
    float edgeY = edge == ListEdge::Top ? 1.0f : 0.0f;
    rect->anchorMin.y = edgeY;
    rect->anchorMax.y = edgeY;
    rect->pivot.y = edgeY;
    rect->anchoredPosition.y = y;
}

}  // namespace game
