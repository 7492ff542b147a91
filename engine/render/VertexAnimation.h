#pragma once
// Baked vertex animation for crowds: a clip sampled at fixed steps into two half-float RGBA
// textures, one texel per (vertex, sample) — positions in one, normals in the other — and the
// pose texture the crowd programs read, where one texel holds both, so a sample is one fetch:
//   red, green, blue  the position's x, y, z as half floats (the bits of each)
//   alpha             the normal folded onto an octahedron, two signed bytes (x low, y high)
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/render/RenderDevice.h"

namespace engine {

// One baked vertex: object-space position and normal, 24 bytes.
struct VertInfo {
    glm::vec3 position;
    glm::vec3 normal;
};
static_assert(sizeof(VertInfo) == 24);

// Smallest power of two >= n (1 for n <= 1).
uint32_t NextPowerOfTwo(uint32_t n);
// Samples for a clip: the next power of two of floor(length / 0.05), so a clip is sampled at
// least every 0.05 s.
uint32_t BakeFrameCount(float clipLength);
// "{object}.{clip}.posTex" and "{object}.{clip}.normTex".
std::string BakedPositionName(std::string_view object, std::string_view clip);
std::string BakedNormalName(std::string_view object, std::string_view clip);

// The pose texture's alpha: `normal` (any length but zero; zero gives +z) folded onto the
// octahedron |x| + |y| + |z| = 1, its lower half folded out over the corners, x and y rounded to
// signed bytes as packSnorm4x8 does. The bake program writes the same bits.
uint16_t OctahedralNormal(glm::vec3 normal);
// The unit normal the crowd programs unfold from those bits.
glm::vec3 NormalFromOctahedral(uint16_t bits);

struct BakedClip {
    TextureHandle position;
    TextureHandle normal;
    TextureHandle pose;  // RGBA16UI, the layout above
    uint32_t vertexCount = 0;
    uint32_t frames = 0;
};

// Uploads `records` (frame-major: record f * vertexCount + v), makes the three textures
// (vertexCount wide, frames high, storage, cleared to zero: position and normal RGBA16F, the pose
// RGBA16UI) and writes them with one dispatch of the bake compute program ("OutPosition",
// "OutNormal", "OutPose"). The record buffer is released again. Gives empty textures on failure.
BakedClip BakeVertexAnimation(RenderDevice& device, ProgramHandle bakeProgram,
                              std::span<const VertInfo> records, uint32_t vertexCount,
                              uint32_t frames, std::string* error);

}  // namespace engine
