#pragma once
// The presentation module keeps device resources of the current render context between frames:
// baked clips, crowd programs, folded meshes, creature materials, creature groups and draw
// states waiting for their frame to render. Drop them all before that context goes away (the end
// of a run, a test's tear-down).
namespace game {

void ClearPresentationCaches();

}  // namespace game
