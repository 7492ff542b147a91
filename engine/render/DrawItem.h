#pragma once
// What is handed to the device each frame: draws, views, compute dispatches, and what the device
// reports back (counters and the executed draw list).
#include <array>
#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderCamera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderValues.h"

namespace engine {

// Attribute locations every program of ours uses for the mesh streams and per-instance data.
namespace attrib {
constexpr uint32_t kPosition = 0;
constexpr uint32_t kNormal = 1;
constexpr uint32_t kColor = 2;
constexpr uint32_t kUv = 3;
constexpr uint32_t kJoints = 4;
constexpr uint32_t kWeights = 5;
constexpr uint32_t kInstanceModel = 8;   // mat4 i_model takes 8, 9, 10, 11
constexpr uint32_t kInstanceData = 12;   // vec4 i_data
constexpr uint32_t kInstanceColor = 13;  // vec4 i_color
}  // namespace attrib

struct InstanceAttribute {
    uint8_t location = 0;
    uint8_t components = 4;  // 1..4 floats
    uint16_t offset = 0;     // bytes from the start of the record
};

// How one record of an instance buffer maps to instanced vertex attributes (divisor 1).
struct InstanceLayout {
    uint32_t stride = 64;
    uint8_t attributeCount = 0;
    std::array<InstanceAttribute, 8> attributes{};

    InstanceLayout& Add(uint8_t location, uint8_t components, uint16_t offset);
    // A 4x4 matrix per record (64 bytes), read as i_model.
    static InstanceLayout Matrix();
    // A matrix then one float (68 bytes), read as i_model and i_data.x.
    static InstanceLayout MatrixAndFloat();
};

// One draw argument record of glDrawElementsIndirect.
struct IndirectArgs {
    uint32_t indexCount = 0;
    uint32_t instanceCount = 0;
    uint32_t firstIndex = 0;
    int32_t baseVertex = 0;
    uint32_t reserved = 0;  // base instance; must stay 0 on ES
};
static_assert(sizeof(IndirectArgs) == 20);

struct DrawItem {
    MeshHandle mesh;
    uint32_t subMesh = 0;
    const Material* material = nullptr;         // must outlive the Render call
    const PropertyBlock* properties = nullptr;  // per-draw overrides; may be null
    glm::mat4 model{1.0f};

    // Instanced draw: records of `instanceBuffer` laid out as `instanceLayout`.
    BufferHandle instanceBuffer;
    InstanceLayout instanceLayout = InstanceLayout::Matrix();
    uint32_t instanceCount = 0;  // with an instance buffer and no indirect arguments

    // Indirect instanced draw: the argument record at `indirectOffset` bytes decides the counts.
    BufferHandle indirectArgs;
    uint32_t indirectOffset = 0;

    // Set by the device from Submit's joint matrices.
    uint32_t jointOffset = 0;
    uint32_t jointCount = 0;
    // Set by the device: distance to the camera, used to order transparent draws.
    float viewDistance = 0.0f;
    uint32_t sequence = 0;
};

struct RenderView {
    RenderCamera camera;
    RenderTargetHandle target;  // none: the window's back buffer
    glm::ivec2 size{0, 0};      // viewport in pixels
    bool clearColor = true;
    Color clearColorValue{0.1f, 0.12f, 0.15f, 1.0f};
    bool clearDepth = true;
};

struct ComputeDispatch {
    ProgramHandle program;
    glm::uvec3 groups{1, 1, 1};
    // Uniforms, storage buffers by block name and textures; a texture whose shader variable is an
    // image is bound for imageStore/imageLoad.
    const ShaderValues* values = nullptr;
};

struct FrameStats {
    uint32_t drawCalls = 0;
    uint64_t triangles = 0;
    uint64_t instances = 0;  // figures drawn; a plain draw counts one
    uint32_t indirectDraws = 0;
    uint32_t mergedDraws = 0;  // plain draws folded into an instanced draw
    uint32_t programChanges = 0;
    uint32_t materialChanges = 0;
    uint32_t dispatches = 0;
    uint32_t views = 0;
};

// One executed draw call, in execution order.
struct DrawRecord {
    MeshHandle mesh;
    uint32_t subMesh = 0;
    uint32_t materialId = 0;
    ProgramHandle program;
    RenderPass pass = RenderPass::Opaque;
    uint32_t instances = 1;
    uint64_t triangles = 0;
    bool indirect = false;
    uint32_t merged = 1;  // how many submitted draws this call drew
};

}  // namespace engine
