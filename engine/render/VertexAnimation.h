#pragma once
// Baked vertex animation for crowds: a clip sampled at fixed steps into two half-float RGBA
// textures, one texel per (vertex, sample) — positions in one, normals in the other.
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

struct BakedClip {
    TextureHandle position;
    TextureHandle normal;
    uint32_t vertexCount = 0;
    uint32_t frames = 0;
};

// Uploads `records` (frame-major: record f * vertexCount + v), makes both textures (vertexCount
// wide, frames high, RGBA16F, storage, cleared to zero) and writes them with one dispatch of the
// bake compute program. The record buffer is released again. Gives empty textures on failure.
BakedClip BakeVertexAnimation(RenderDevice& device, ProgramHandle bakeProgram,
                              std::span<const VertInfo> records, uint32_t vertexCount,
                              uint32_t frames, std::string* error);

}  // namespace engine
