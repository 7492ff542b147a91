#pragma once
// What one view of a frame drew, kept so that the next frame's view can be compared with it: a
// still menu submits exactly the draws it submitted the frame before, and the device then has no
// need to draw it again (RenderDevice::SetSkipUnchangedFrames). Everything a draw reads is
// compared: the view and its camera, each draw in execution order with its mesh, model matrix,
// instance and indirect buffers and joint matrices, its material's identity, version and state,
// the contents of its property block, and the values every draw sees (light, fog, globals;
// the shader clock only when a program of the view reads it). Resource contents (textures,
// buffers, meshes) are not compared here: the device treats any change to them as a change of
// the frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderMesh.h"
#include "engine/render/ShaderValues.h"

namespace engine {

// A run of sorted draws executed as one call.
struct RecordedCall {
    uint32_t first = 0;
    uint32_t count = 1;
    uint32_t instances = 1;
    bool operator==(const RecordedCall&) const = default;
};

// What of a draw's material and property block the draw reads, as values to compare.
struct DrawStamp {
    uint32_t materialId = 0;
    uint64_t materialVersion = 0;
    uint32_t program = 0;
    RenderState state;
    RenderPass pass = RenderPass::Opaque;
    int renderQueue = 0;
    uint64_t properties = 0;  // hash of the property block's contents; 0 without one
    bool operator==(const DrawStamp&) const = default;
};

struct RecordedView {
    RenderView view;
    uint64_t sceneValues = 0;  // light, fog and globals as this view's programs read them
    std::vector<DrawItem> items;
    std::vector<DrawStamp> stamps;
    std::vector<glm::mat4> joints;
    std::vector<RecordedCall> calls;
};

DrawStamp StampOf(const DrawItem& item);

// A hash of the values, textures and buffers held; the value named `skip` is left out (the
// shader clock, for views whose programs do not read it). Equal contents hash equal.
uint64_t HashValues(const ShaderValues& values, std::string_view skip = {}, uint64_t seed = 0);
uint64_t HashLightAndFog(const DirectionalLight& light, const Fog& fog);

// Whether two recorded views draw the same.
bool SameView(const RecordedView& a, const RecordedView& b);

// Whether two meshes hold the same bytes in every stream (a bit-for-bit test: -0 and 0 differ,
// which only ever costs a redraw).
bool SameMesh(const RenderMesh& a, const RenderMesh& b);

// Whether a shader source reads the value `name` (a whole word, not a longer name it starts).
bool SourceReads(std::string_view source, std::string_view name);

}  // namespace engine
