/*
 * Gathers a frame's overlay quads into one mesh and draws it as runs of neighbouring quads that
 * share a texture and kind. A frame calls Begin, then AddQuad in drawing order, then Submit, which
 * uploads the mesh and submits one draw item per run. Materials are made on first use for each
 * texture and kind, and are kept until the batch is destroyed.
 */
#include "engine/render/SpriteBatch.h"

#include <iterator>

#include "engine/core/Log.h"

namespace engine {

SpriteBatch::SpriteBatch(RenderDevice& device, ProgramHandle sprite, ProgramHandle text)
    : device_(device), sprite_(sprite), text_(text) {
    TextureDesc desc;
    desc.width = 1;
    desc.height = 1;
    desc.filter = TextureFilter::Nearest;
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = device_.CreateTexture(desc, white);
    frame_.name = "SpriteBatch";
}

SpriteBatch::~SpriteBatch() {
    device_.Destroy(mesh_);
    device_.Destroy(white_);
}

void SpriteBatch::Begin() {
    runs_.clear();
    quads_ = 0;
    frame_.positions.clear();
    frame_.uvs.clear();
    frame_.colors.clear();
    frame_.indices.clear();
}

void SpriteBatch::AddQuad(TextureHandle texture, QuadKind kind, glm::vec2 p0, glm::vec2 p1,
                          glm::vec2 uv0, glm::vec2 uv1, Color color) {
    const glm::vec2 pos[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    const glm::vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    AddQuad(texture, kind, pos, uv, color);
}

void SpriteBatch::AddQuad(TextureHandle texture, QuadKind kind, const glm::vec2 (&pos)[4],
                          const glm::vec2 (&uv)[4], Color color) {
    // Replaced before the comparison below, so quads without a texture share a run with each other
    // and with quads that name the white texture.
    if (!texture) texture = white_;
    const uint32_t start = static_cast<uint32_t>(frame_.indices.size());
    // Only the last run is compared, because joining an earlier one would change the drawing
    // order. Textures A, A, B, A give three runs, with index counts 12, 6 and 6.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().kind != kind) {
        runs_.push_back(Run{texture, kind, start, 0});
    }
    RenderMesh& m = frame_;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back({pos[i], 0.0f});
        m.uvs.push_back(uv[i]);
        m.colors.push_back(color);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. For the second quad base is 4,
    // giving 4, 5, 6 and 4, 6, 7.
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    m.indices.insert(m.indices.end(), std::begin(quad), std::end(quad));
    runs_.back().indexCount += 6;
    ++quads_;
}

Material& SpriteBatch::MaterialFor(TextureHandle texture, QuadKind kind) {
    auto key = std::make_pair(texture.id, static_cast<int>(kind));
    auto it = materials_.find(key);
    if (it != materials_.end()) return *it->second;
    auto m = std::make_unique<Material>(kind == QuadKind::Glyph ? text_ : sprite_,
                                        kind == QuadKind::Glyph ? "Glyphs" : "Sprites");
    m->pass = RenderPass::Overlay;
    m->state.blend = BlendMode::Alpha;
    // Overlay quads all lie at z = 0, so submission order decides what covers what.
    m->state.depthTest = false;
    m->state.depthWrite = false;
    m->state.cull = CullMode::None;
    m->SetTexture("_MainTex", texture);
    // Taken before the move, which leaves m empty.
    Material& ref = *m;
    materials_.emplace(key, std::move(m));
    return ref;
}

void SpriteBatch::Submit() {
    if (runs_.empty()) return;
    frame_.subMeshes.resize(runs_.size());
    for (size_t i = 0; i < runs_.size(); ++i)
        frame_.subMeshes[i] = RenderSubMesh{runs_[i].indexStart, runs_[i].indexCount, 0};
    std::string error;
    if (!mesh_) {
        mesh_ = device_.CreateMesh(frame_, &error);
    } else if (!device_.UpdateMesh(mesh_, frame_, &error)) {
        mesh_ = {};  // the device dropped it; the next frame makes it again
    }
    if (!mesh_) {
        // Logged once per streak of failures; a frame that uploads again clears failed_.
        if (!failed_) Log::Error("interface: the overlay batch was not drawn: " + error);
        failed_ = true;
        return;
    }
    failed_ = false;
    for (size_t i = 0; i < runs_.size(); ++i) {
        DrawItem item;
        item.mesh = mesh_;
        item.subMesh = static_cast<uint32_t>(i);
        item.material = &MaterialFor(runs_[i].texture, runs_[i].kind);
        device_.Submit(item);
    }
}

}  // namespace engine
