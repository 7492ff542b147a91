/*
 * Turns sampled vertex records into two GPU textures for playback in a shader. The caller picks a
 * frame count with BakeFrameCount, supplies one record per vertex and frame, and
 * BakeVertexAnimation uploads them, runs the compute program and releases the upload buffer.
 */
#include "engine/render/VertexAnimation.h"

#include <cmath>
#include <vector>

namespace engine {

uint32_t NextPowerOfTwo(uint32_t n) {
    uint32_t p = 1;
    // The bound stops p at 2^31, since one more shift would give 0 and the loop would not end.
    while (p < n && p < (1u << 31))
        p <<= 1;
    return p;
}

uint32_t BakeFrameCount(float clipLength) {
    // Written as a negation so that NaN also gives one frame.
    if (!(clipLength > 0.0f)) return 1;
    // A small epsilon keeps lengths such as 0.7 (0.7 / 0.05 = 13.9999...) at their whole count.
    const auto steps = static_cast<uint32_t>(std::floor(clipLength / 0.05f + 1e-4f));
    // 0.7 s gives 14 steps and so 16 frames; 0.03 s gives 0 steps and 1 frame.
    return NextPowerOfTwo(steps);
}

std::string BakedPositionName(std::string_view object, std::string_view clip) {
    return std::string(object) + "." + std::string(clip) + ".posTex";
}

std::string BakedNormalName(std::string_view object, std::string_view clip) {
    return std::string(object) + "." + std::string(clip) + ".normTex";
}

BakedClip BakeVertexAnimation(RenderDevice& device, ProgramHandle bakeProgram,
                              std::span<const VertInfo> records, uint32_t vertexCount,
                              uint32_t frames, std::string* error) {
    BakedClip out;
    if (vertexCount == 0 || frames == 0) {
        if (error) *error = "vertex animation bake: no vertices or no frames";
        return out;
    }
    // The product is taken in size_t so that large counts do not wrap at 32 bits.
    if (records.size() != static_cast<size_t>(vertexCount) * frames) {
        if (error) {
            *error = "vertex animation bake: " + std::to_string(records.size()) + " records for " +
                     std::to_string(vertexCount) + " vertices x " + std::to_string(frames) +
                     " frames";
        }
        return out;
    }
    TextureDesc desc;
    desc.width = static_cast<int>(vertexCount);
    desc.height = static_cast<int>(frames);
    desc.format = TextureFormat::RGBA16F;
    desc.filter = TextureFilter::Nearest;
    desc.storage = true;
    // Cleared to zero before the bake writes them.
    std::vector<uint16_t> zero(static_cast<size_t>(vertexCount) * frames * 4, 0);
    out.position = device.CreateTexture(desc, zero.data());
    out.normal = device.CreateTexture(desc, zero.data());
    out.vertexCount = vertexCount;
    out.frames = frames;
    if (!out.position || !out.normal) {
        if (error) *error = "vertex animation bake: the device refused the textures";
        return out;
    }
    BufferHandle buffer =
        device.CreateBuffer(BufferKind::Storage, records.size_bytes(), records.data());
    ShaderValues values;
    values.SetInt("VertCount", static_cast<int>(vertexCount));
    values.SetBuffer("meshInfo", buffer);
    values.SetTexture("OutPosition", out.position);
    values.SetTexture("OutNormal", out.normal);
    const glm::uvec3 g = device.ComputeGroupSize(bakeProgram);
    ComputeDispatch d;
    d.program = bakeProgram;
    d.values = &values;
    // The division rounds down and the extra group covers the remainder: 100 vertices in groups of
    // 8 need 12 + 1 = 13 groups, which reach 104.
    d.groups = {vertexCount / g.x + 1, frames / g.y + 1, g.z};
    device.Dispatch(d);
    // Without this barrier, later texture reads could miss what the dispatch wrote.
    device.MemoryBarrier(BarrierBits::TextureFetch | BarrierBits::ShaderImageAccess);
    device.Destroy(buffer);
    return out;
}

}  // namespace engine
