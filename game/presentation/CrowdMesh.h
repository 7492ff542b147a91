#pragma once
// Crowds draw sub-mesh 0 of their mesh in one call. A figure whose model has several primitives
// (one per glTF material: body, clothes, ...) is folded into a mesh with a single sub-mesh over
// the same vertices, made once per source mesh and shared.
#include <memory>

#include "engine/render/scene/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"

namespace game {

// The mesh itself when it has one sub-mesh; otherwise its folded copy.
std::shared_ptr<engine::Mesh> SingleSubMeshOf(const std::shared_ptr<engine::Mesh>& mesh);
// A renderer drawn in one call: its mesh folded, that one sub-mesh drawn.
void DrawAsOneSubMesh(engine::MeshRenderer& renderer);
// Drops the folded copies (they hold device meshes).
void ClearCrowdMeshes();

}  // namespace game
