#include "engine/render/SpriteBatch.h"

namespace engine {

SpriteBatch::SpriteBatch(RenderDevice& device, ProgramHandle sprite, ProgramHandle text)
    : device_(device), sprite_(sprite), text_(text) {
    TextureDesc desc;
    desc.width = 1;
    desc.height = 1;
    desc.filter = TextureFilter::Nearest;
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = device_.CreateTexture(desc, white);
}

SpriteBatch::~SpriteBatch() {
    for (MeshHandle m : meshes_)
        device_.Destroy(m);
    device_.Destroy(white_);
}

void SpriteBatch::Begin() {
    runs_.clear();
    quads_ = 0;
}

void SpriteBatch::AddQuad(TextureHandle texture, QuadKind kind, glm::vec2 p0, glm::vec2 p1,
                          glm::vec2 uv0, glm::vec2 uv1, Color color) {
    const glm::vec2 pos[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    const glm::vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    AddQuad(texture, kind, pos, uv, color);
}

void SpriteBatch::AddQuad(TextureHandle texture, QuadKind kind, const glm::vec2 (&pos)[4],
                          const glm::vec2 (&uv)[4], Color color) {
    if (!texture) texture = white_;
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().kind != kind) {
        runs_.push_back(Run{texture, kind, RenderMesh{}});
        runs_.back().mesh.name = "SpriteBatch";
    }
    RenderMesh& m = runs_.back().mesh;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back({pos[i], 0.0f});
        m.uvs.push_back(uv[i]);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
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
    m->state.depthTest = false;
    m->state.depthWrite = false;
    m->state.cull = CullMode::None;
    m->SetTexture("_MainTex", texture);
    Material& ref = *m;
    materials_.emplace(key, std::move(m));
    return ref;
}

void SpriteBatch::Submit() {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        std::string error;
        if (i >= meshes_.size()) {
            MeshHandle h = device_.CreateMesh(run.mesh, &error);
            if (!h) continue;
            meshes_.push_back(h);
        } else if (!device_.UpdateMesh(meshes_[i], run.mesh, &error)) {
            continue;
        }
        DrawItem item;
        item.mesh = meshes_[i];
        item.material = &MaterialFor(run.texture, run.kind);
        device_.Submit(item);
    }
}

}  // namespace engine
