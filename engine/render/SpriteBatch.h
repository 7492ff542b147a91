#pragma once
// Screen-space quads (interface images and glyphs) gathered for a frame and handed to the device
// as overlay draws: consecutive quads with the same texture and kind become one draw call.
// Positions are pixels with the origin at the top left; order of adding is order of drawing.
//
// All quads of a frame go into one mesh kept between frames, each run a sub-mesh of it; its
// vertex lists and runs keep their capacity and the device streams the mesh into the same
// buffers, so a screen that runs steadily allocates nothing per frame here.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderDevice.h"

namespace engine {

enum class QuadKind : uint8_t { Image, Glyph };

class SpriteBatch {
public:
    // `sprite` and `text` are the overlay programs; a quad without a texture samples `white`.
    SpriteBatch(RenderDevice& device, ProgramHandle sprite, ProgramHandle text);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    void Begin();
    // An axis-aligned quad from top-left `p0` to bottom-right `p1`; uv0 at p0, uv1 at p1.
    void AddQuad(TextureHandle texture, QuadKind kind, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0,
                 glm::vec2 uv1, Color color);
    // Any four corners (clockwise from top left on screen) with their uvs.
    void AddQuad(TextureHandle texture, QuadKind kind, const glm::vec2 (&pos)[4],
                 const glm::vec2 (&uv)[4], Color color);
    // Submits the runs as overlay draws; call before the device renders the overlay view.
    void Submit();

    size_t QuadCount() const { return quads_; }
    size_t RunCount() const { return runs_.size(); }
    TextureHandle WhiteTexture() const { return white_; }

private:
    struct Run {
        TextureHandle texture;
        QuadKind kind;
        uint32_t indexStart;
        uint32_t indexCount;
    };
    Material& MaterialFor(TextureHandle texture, QuadKind kind);

    RenderDevice& device_;
    ProgramHandle sprite_;
    ProgramHandle text_;
    TextureHandle white_;
    std::vector<Run> runs_;
    size_t quads_ = 0;
    RenderMesh frame_;     // every quad of the frame; sub-mesh i is run i
    MeshHandle mesh_;      // the device's copy of it, updated in place frame to frame
    bool failed_ = false;  // the device refused the last frame's mesh (reported once)
    std::map<std::pair<uint32_t, int>, std::unique_ptr<Material>> materials_;
};

}  // namespace engine
