#include "engine/render/VertexAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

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

namespace {

// packSnorm4x8 of one channel: clamped, scaled to 127, rounded to the nearest (ties to even).
uint16_t SignedByte(float value) {
    const float scaled = std::nearbyint(std::clamp(value, -1.0f, 1.0f) * 127.0f);
    return static_cast<uint16_t>(static_cast<uint8_t>(static_cast<int8_t>(scaled)));
}

float FromSignedByte(uint16_t byte) {
    return std::max(static_cast<float>(static_cast<int8_t>(static_cast<uint8_t>(byte))) / 127.0f,
                    -1.0f);
}

}  // namespace

uint16_t OctahedralNormal(glm::vec3 n) {
    const float sum = std::abs(n.x) + std::abs(n.y) + std::abs(n.z);
    if (!(sum > 0.0f)) return 0;
    n /= sum;
    glm::vec2 e(n.x, n.y);
    if (n.z < 0.0f) {
        e = glm::vec2((1.0f - std::abs(n.y)) * (n.x >= 0.0f ? 1.0f : -1.0f),
                      (1.0f - std::abs(n.x)) * (n.y >= 0.0f ? 1.0f : -1.0f));
    }
    return static_cast<uint16_t>(SignedByte(e.x) | (SignedByte(e.y) << 8));
}

glm::vec3 NormalFromOctahedral(uint16_t bits) {
    const glm::vec2 e(FromSignedByte(bits & 0xFFu), FromSignedByte(bits >> 8));
    glm::vec3 n(e, 1.0f - std::abs(e.x) - std::abs(e.y));
    const float t = std::max(-n.z, 0.0f);
    n.x += n.x >= 0.0f ? -t : t;
    n.y += n.y >= 0.0f ? -t : t;
    return glm::normalize(n);
}

BakedClip BakeVertexAnimation(RenderDevice& device, ProgramHandle bakeProgram,
                              std::span<const VertInfo> records, uint32_t vertexCount,
                              uint32_t frames, std::string* error) {
    BakedClip out;
    if (vertexCount == 0 || frames == 0) {
        if (error) *error = "vertex animation bake: no vertices or no frames";
        return out;
    }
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
    desc.format = TextureFormat::RGBA16UI;
    out.pose = device.CreateTexture(desc, zero.data());
    out.vertexCount = vertexCount;
    out.frames = frames;
    if (!out.position || !out.normal || !out.pose) {
        if (error) *error = "vertex animation bake: the device refused the textures";
        for (TextureHandle t : {out.position, out.normal, out.pose}) {
            if (t) device.Destroy(t);
        }
        return {};
    }
    BufferHandle buffer =
        device.CreateBuffer(BufferKind::Storage, records.size_bytes(), records.data());
    ShaderValues values;
    values.SetInt("VertCount", static_cast<int>(vertexCount));
    values.SetBuffer("meshInfo", buffer);
    values.SetTexture("OutPosition", out.position);
    values.SetTexture("OutNormal", out.normal);
    values.SetTexture("OutPose", out.pose);
    const glm::uvec3 g = device.ComputeGroupSize(bakeProgram);
    ComputeDispatch d;
    d.program = bakeProgram;
    d.values = &values;
    d.groups = {vertexCount / g.x + 1, frames / g.y + 1, g.z};
    device.Dispatch(d);
    device.MemoryBarrier(BarrierBits::TextureFetch | BarrierBits::ShaderImageAccess);
    device.Destroy(buffer);
    return out;
}

}  // namespace engine
