#include "game/frontend/CommunicationListLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void StackInParent(engine::GameObject& row, float spacing, ListEdge edge, bool ownHeights) {
    engine::GameObject* parent = row.Parent();
    auto* rect = row.GetComponent<engine::RectTransform>();
    if (!parent || !rect) return;
    // The room taken by the rows between the edge and this one.
    float before = 0.0f;
    float after = 0.0f;
    bool seen = false;
    for (engine::GameObject* sibling : parent->Children()) {
        if (sibling->IsDestroyed()) continue;
        if (sibling == &row) {
            seen = true;
            continue;
        }
        const auto* other = sibling->GetComponent<engine::RectTransform>();
        const float room = ownHeights ? (other ? other->sizeDelta.y : 0.0f) + spacing : spacing;
        (seen ? after : before) += room;
    }
    const float y = edge == ListEdge::Top ? -before : after;
    // Only the vertical placement is the list's; the row's width stays as its template sets it.
    float edgeY = edge == ListEdge::Top ? 1.0f : 0.0f;
    rect->anchorMin.y = edgeY;
    rect->anchorMax.y = edgeY;
    rect->pivot.y = edgeY;
    rect->anchoredPosition.y = y;
}

}  // namespace game
