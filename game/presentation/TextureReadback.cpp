/*
 * Gets a texture's texels by one of two routes, after checking that it has four 16-bit channels.
 * The headless device is answered from the bake library's CPU copy; otherwise a compute program
 * from CopyTexels packs each texel into a storage buffer, which is read in one call. `out` is
 * assigned only as the last step of either route, so a false return leaves the caller's texture as
 * it was.
 */
#include "game/presentation/TextureReadback.h"

#include <string>

#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/CrowdPrograms.h"

namespace game {

namespace {

// One thread per texel: texel (x, y) goes to words 2 (y * width + x) and the one after, two
// 16-bit channels each (red and green, blue and alpha), as the CPU keeps them: half floats
// packed again, or the bits of 16-bit unsigned integers as they are.
std::string CopyTexels(bool uintTexels) {
    // The image format is part of the shader text, so each texel kind needs its own source. The
    // integer PACK masks only its first channel, because the shift already pushes the second one's
    // high bits out of the word.
    const char* source =
        uintTexels ? "layout(rgba16ui, binding = 0) readonly uniform highp uimage2D Source;\n"
                     "#define TEXEL uvec4\n"
                     "#define PACK(a, b) (((a) & 0xFFFFu) | ((b) << 16))\n"
                   : "layout(rgba16f, binding = 0) readonly uniform highp image2D Source;\n"
                     "#define TEXEL vec4\n"
                     "#define PACK(a, b) packHalf2x16(vec2(a, b))\n";
    // GLSL ES wants the #version line before anything else, so the source is joined with it in
    // front of the chosen macros.
    return std::string(
               "#version 310 es\n"
               "layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;\n") +
           source + R"(layout(std430, binding = 0) writeonly buffer Texels { uint words[]; };
void main() {
    ivec2 id = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(Source);
    if (id.x >= size.x || id.y >= size.y) return;
    TEXEL c = imageLoad(Source, id);
    int i = (id.y * size.x + id.x) * 2;
    words[i] = PACK(c.x, c.y);
    words[i + 1] = PACK(c.z, c.w);
}
)";
}

}  // namespace

bool ReadHalfTexture(engine::RenderDevice& device, engine::TextureHandle texture, HalfTexture& out,
                     std::string* error) {
    const engine::TextureDesc desc = device.GetTextureDesc(texture);
    const bool uintTexels = desc.format == engine::TextureFormat::RGBA16UI;
    if (desc.width <= 0 || (desc.format != engine::TextureFormat::RGBA16F && !uintTexels)) {
        if (error) *error = "texture read-back: not a texture of four 16-bit channels";
        return false;
    }
    // Decided before the storage flag is looked at, so a headless texture needs no storage usage.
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
    engine::ProgramHandle program = CrowdPrograms::ComputeFromSource(
        uintTexels ? "TextureReadbackUint" : "TextureReadback", CopyTexels(uintTexels), error);
    if (!program) return false;
    HalfTexture texels(desc.width, desc.height);
    // Four 16-bit values per texel make 8 bytes, the same as the two words the shader writes: a 4
    // x 2 texture takes 64 bytes.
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
    // The added group covers the remainder of the division: with groups of 8, a width of 100 gives
    // 13 groups, or 104 threads. A width of 64 gives 9, one more than needed, and the shader's
    // bounds test makes the surplus threads return.
    dispatch.groups = {static_cast<uint32_t>(desc.width) / g.x + 1,
                       static_cast<uint32_t>(desc.height) / g.y + 1, 1};
    device.Dispatch(dispatch);
    // Without the barrier the read could miss words the dispatch has written.
    device.MemoryBarrier(engine::BarrierBits::All);
    const bool read = device.ReadBuffer(buffer, 0, bytes, texels.texels.data());
    // Destroyed before the result is tested, so a failed read frees the buffer too.
    device.Destroy(buffer);
    if (!read) {
        if (error) *error = "texture read-back: the buffer could not be read";
        return false;
    }
    out = std::move(texels);
    return true;
}

}  // namespace game
