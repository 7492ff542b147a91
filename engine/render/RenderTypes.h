#pragma once
// Small value types shared by every renderer backend: typed handles, formats and render states.
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

// A typed id of a GPU-side object. Zero is "none"; ids are never reused while a device lives.
template <class Tag>
struct Handle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Handle&) const = default;
    auto operator<=>(const Handle&) const = default;
};

struct ProgramTag;
struct MeshTag;
struct TextureTag;
struct BufferTag;
struct RenderTargetTag;

using ProgramHandle = Handle<ProgramTag>;
using MeshHandle = Handle<MeshTag>;
using TextureHandle = Handle<TextureTag>;
using BufferHandle = Handle<BufferTag>;
using RenderTargetHandle = Handle<RenderTargetTag>;

enum class TextureFormat : uint8_t {
    R8,        // one channel, used for glyph atlases
    RGBA8,     // colour images
    RGBA16F,   // half-float data, used for baked vertex animation
    RGBA16UI,  // four 16-bit unsigned integers, read as bits: a baked pose, one texel a vertex
};

enum class TextureFilter : uint8_t { Nearest, Linear };
enum class TextureWrap : uint8_t { Clamp, Repeat };

struct TextureDesc {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool storage = false;  // may be written by compute programs (imageStore)
};

// Number of bytes of one texel of `format`.
int BytesPerTexel(TextureFormat format);

enum class BufferKind : uint8_t {
    Vertex,        // per-instance data bound as instanced vertex attributes
    Storage,       // read or written by shaders as a storage block
    IndirectArgs,  // five-uint draw argument records
    Uniform,
};

enum class BufferUsage : uint8_t { Static, Dynamic };

enum class BlendMode : uint8_t { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode : uint8_t { Back, Front, None };

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;
    bool operator==(const RenderState&) const = default;
};

// Which part of the frame a draw belongs to. Opaque draws are sorted by material to keep state
// changes low, transparent draws back to front, overlay draws (screen-space interface) keep their
// submission order.
enum class RenderPass : uint8_t { Opaque, Transparent, Overlay };

// Memory barrier bits after a compute dispatch, combined with |.
enum class BarrierBits : uint32_t {
    None = 0,
    VertexAttribArray = 1u << 0,
    ShaderStorage = 1u << 1,
    TextureFetch = 1u << 2,
    ShaderImageAccess = 1u << 3,
    Command = 1u << 4,  // indirect draw arguments
    BufferUpdate = 1u << 5,
    All = 0xffffffffu,
};
constexpr BarrierBits operator|(BarrierBits a, BarrierBits b) {
    return static_cast<BarrierBits>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool Any(BarrierBits bits, BarrierBits test) {
    return (static_cast<uint32_t>(bits) & static_cast<uint32_t>(test)) != 0;
}

using Color = glm::vec4;

}  // namespace engine
