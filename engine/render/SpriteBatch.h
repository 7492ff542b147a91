#pragma once
// Screen-space quads (interface pictures, glyphs and plain panels) gathered for a frame and
// handed to the device as overlay draws. Positions are pixels with the origin at the top left;
// order of adding is order of drawing.
//
// Every kind of quad is drawn by one program that samples a picture or a glyph atlas page, so a
// draw call holds one picture texture and one glyph page at once: a button's picture and its
// label, and the next button of the same picture, are one run. A run ends only where a quad
// needs a picture (or page) other than the one its run already holds; a plain-colour quad needs
// neither and joins any run. Within a draw the quads are drawn in the order added, so the
// painter's order is kept exactly.
//
// All quads of a frame go into one mesh kept between frames, each run a sub-mesh of it; its
// vertex lists and runs keep their capacity and the device streams the mesh into the same
// buffers, so a screen that runs steadily allocates nothing per frame here.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderDevice.h"

namespace engine {

// Image: the texture's colours times the quad's; Glyph: the texture's one channel as coverage of
// the quad's colour. Without a texture, either is the quad's plain colour.
enum class QuadKind : uint8_t { Image, Glyph };

class SpriteBatch {
public:
    // Null (and an error naming the program) when the interface program does not compile.
    static std::unique_ptr<SpriteBatch> Create(RenderDevice& device, std::string* error);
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

private:
    SpriteBatch(RenderDevice& device, ProgramHandle program);

    struct Run {
        TextureHandle picture;  // none: no picture drawn yet
        TextureHandle glyphs;   // none: no glyph drawn yet
        uint32_t indexStart;
        uint32_t indexCount;
    };
    Material& MaterialFor(const Run& run);

    RenderDevice& device_;
    ProgramHandle program_;
    std::vector<Run> runs_;
    size_t quads_ = 0;
    RenderMesh frame_;     // every quad of the frame; sub-mesh i is run i
    MeshHandle mesh_;      // the device's copy of it, updated in place frame to frame
    bool failed_ = false;  // the device refused the last frame's mesh (reported once)
    std::map<std::pair<uint32_t, uint32_t>, std::unique_ptr<Material>> materials_;
};

}  // namespace engine
