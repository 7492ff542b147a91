/*
 * Fetches the pixels of a half-float RGBA texture into a HalfTexture by one of two routes. The
 * headless device gets a copy from the bake library; otherwise a compute program packs the texels
 * into a temporary storage buffer, which is read back and destroyed. The caller's texture is
 * assigned only on success.
 */
#include "game/presentation/TextureReadback.h"

#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/CrowdPrograms.h"

namespace game {

namespace {

// One thread per texel: texel (x, y) goes to words 2 (y * width + x) and the one after, two
// half floats each (red and green, blue and alpha), as the CPU keeps them.
const char* kCopyTexels = R"(#version 310 es
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;
layout(rgba16f, binding = 0) readonly uniform highp image2D Source;
layout(std430, binding = 0) writeonly buffer Texels { uint words[]; };
void main() {
    ivec2 id = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(Source);
    if (id.x >= size.x || id.y >= size.y) return;
    vec4 c = imageLoad(Source, id);
    int i = (id.y * size.x + id.x) * 2;
    words[i] = packHalf2x16(c.xy);
    words[i + 1] = packHalf2x16(c.zw);
}
)";

}  // namespace

bool ReadHalfTexture(engine::RenderDevice& device, engine::TextureHandle texture, HalfTexture& out,
                     std::string* error) {
    const engine::TextureDesc desc = device.GetTextureDesc(texture);
    if (desc.width <= 0 || desc.format != engine::TextureFormat::RGBA16F) {
        if (error) *error = "texture read-back: not a half-float RGBA texture";
        return false;
    }
    // Must come before the storage check and the dispatch, which matter only when a device does
    // the copying.
    if (std::string_view(device.BackendName()) == "headless") {
        const HalfTexture* copy = BakedAnimationLibrary::Get().CpuCopy(texture);
        if (!copy) {
            if (error) *error = "texture read-back: the headless renderer holds no pixels of it";
            return false;
        }
        out = *copy;
        return true;
    }
    if (!desc.storage) {
        if (error) *error = "texture read-back: the texture cannot be read by compute programs";
        return false;
    }
    engine::ProgramHandle program =
        CrowdPrograms::ComputeFromSource("TextureReadback", kCopyTexels, error);
    if (!program) return false;
    HalfTexture texels(desc.width, desc.height);
    // Four 16-bit values make 8 bytes per texel, the same as the two 32-bit words the program
    // writes for it.
    const size_t bytes = texels.texels.size() * sizeof(uint16_t);
    engine::BufferHandle buffer = device.CreateBuffer(engine::BufferKind::Storage, bytes, nullptr,
                                                      engine::BufferUsage::Dynamic);
    if (!buffer) {
        if (error) *error = "texture read-back: no buffer for the texels";
        return false;
    }
    engine::ShaderValues values;
    values.SetTexture("Source", texture);
    values.SetBuffer("Texels", buffer);
    engine::ComputeDispatch dispatch;
    dispatch.program = program;
    dispatch.values = &values;
    const glm::uvec3 g = device.ComputeGroupSize(program);
    // Adding one covers a partial last group. With groups of 8, a width of 60 gives 7 + 1 = 8
    // groups, and 64 gives 9; the program's bounds test discards the threads beyond the edge.
    dispatch.groups = {static_cast<uint32_t>(desc.width) / g.x + 1,
                       static_cast<uint32_t>(desc.height) / g.y + 1, 1};
    device.Dispatch(dispatch);
    // Without the barrier the read could miss what the compute program has written.
    device.MemoryBarrier(engine::BarrierBits::All);
    const bool read = device.ReadBuffer(buffer, 0, bytes, texels.texels.data());
    // Destroyed before the result is tested, so that success and failure both release the buffer.
    device.Destroy(buffer);
    if (!read) {
        if (error) *error = "texture read-back: the buffer could not be read";
        return false;
    }
    out = std::move(texels);
    return true;
}

}  // namespace game
