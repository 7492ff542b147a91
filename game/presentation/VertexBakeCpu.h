#pragma once
// The CPU side of the vertex-animation bake: a skinned model's clip sampled at fixed steps into
// vertex records, and the bake of those records into the baked textures done on the CPU, texel
// for texel what the compute program writes (position with w = 1, normal with w = 0, and the
// pose texture's bits). The headless build uses the CPU bake; tests compare it with the GPU one.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/VertexAnimation.h"
#include "game/presentation/HalfTexture.h"

namespace engine {
struct GltfModel;
struct SkinnedClip;
}  // namespace engine

namespace game {

// Frame-major records of mesh `meshIndex` of `model` playing `clip`: record f * V + v is vertex v
// at normalised clip time f / frames (V = the mesh's vertex count). A null clip, or a mesh
// without a skin, repeats the rest shape. Empty when the mesh does not exist or frames is 0.
std::vector<engine::VertInfo> SampleClipRecords(const engine::GltfModel& model, int meshIndex,
                                                const engine::SkinnedClip* clip, uint32_t frames);

struct CpuBake {
    HalfTexture position;
    HalfTexture normal;
    HalfTexture pose;  // bits as engine/render/VertexAnimation.h lays them out
};

// The three textures (vertexCount wide, frames high) from frame-major records. Records missing at
// the end leave their texels cleared to zero, as the compute program does.
CpuBake BakeOnCpu(std::span<const engine::VertInfo> records, uint32_t vertexCount, uint32_t frames);

}  // namespace game
