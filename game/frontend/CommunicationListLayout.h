#pragma once
// Stacks the rows of the online corner's lists (chat messages, ranking rows) in their container:
// each row places itself by its position among the container's live children.
namespace engine {
class GameObject;
}

namespace game {

enum class ListEdge { Top, Bottom };

// Places `row` (its RectTransform) `spacing` canvas units per row from the container's top edge
// (the first row at the top) or bottom edge (the last row at the bottom). With `ownHeights` each
// row takes its own height (its rect's height) and `spacing` is the gap between two rows. Rows
// being destroyed do not count. Does nothing for an object without a parent or a RectTransform.
void StackInParent(engine::GameObject& row, float spacing, ListEdge edge, bool ownHeights = false);

}  // namespace game
