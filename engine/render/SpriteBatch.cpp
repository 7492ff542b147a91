#include "engine/render/SpriteBatch.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

// What the interface program does with a quad, carried in its vertices' z.
constexpr float kPicture = 0.0f;
constexpr float kGlyph = 1.0f;
constexpr float kPlain = 2.0f;

}  // namespace

std::unique_ptr<SpriteBatch> SpriteBatch::Create(RenderDevice& device, std::string* error) {
    const ProgramHandle program = device.CreateProgram(ShaderLibrary::Interface(), error);
    if (!program) return nullptr;
    return std::unique_ptr<SpriteBatch>(new SpriteBatch(device, program));
}

SpriteBatch::SpriteBatch(RenderDevice& device, ProgramHandle program)
    : device_(device), program_(program) {
    frame_.name = "SpriteBatch";
}

SpriteBatch::~SpriteBatch() {
    device_.Destroy(mesh_);
    device_.Destroy(program_);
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
    const bool glyph = kind == QuadKind::Glyph;
    // Without a texture either kind is its plain colour (full coverage).
    const float what = !texture ? kPlain : glyph ? kGlyph : kPicture;
    // The run's slot this quad needs (none for a plain colour), and whether it is free or holds
    // the same texture already.
    auto fits = [&](const Run& r) {
        if (!texture) return true;
        const TextureHandle held = glyph ? r.glyphs : r.picture;
        return !held || held == texture;
    };
    const uint32_t start = static_cast<uint32_t>(frame_.indices.size());
    if (runs_.empty() || !fits(runs_.back())) runs_.push_back(Run{{}, {}, start, 0});
    Run& run = runs_.back();
    if (texture) (glyph ? run.glyphs : run.picture) = texture;
    RenderMesh& m = frame_;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back({pos[i], what});
        m.uvs.push_back(uv[i]);
        m.colors.push_back(color);
    }
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    m.indices.insert(m.indices.end(), std::begin(quad), std::end(quad));
    run.indexCount += 6;
    ++quads_;
}

Material& SpriteBatch::MaterialFor(const Run& run) {
    const auto key = std::make_pair(run.picture.id, run.glyphs.id);
    auto it = materials_.find(key);
    if (it != materials_.end()) return *it->second;
    auto m = std::make_unique<Material>(program_, "Interface");
    m->pass = RenderPass::Overlay;
    m->state.blend = BlendMode::Alpha;
    m->state.depthTest = false;
    m->state.depthWrite = false;
    m->state.cull = CullMode::None;
    // An unset sampler reads the device's white texture; no quad of the run reads it.
    if (run.picture) m->SetTexture("_MainTex", run.picture);
    if (run.glyphs) m->SetTexture("_GlyphTex", run.glyphs);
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
        if (!failed_) Log::Error("interface: the overlay batch was not drawn: " + error);
        failed_ = true;
        return;
    }
    failed_ = false;
    for (size_t i = 0; i < runs_.size(); ++i) {
        DrawItem item;
        item.mesh = mesh_;
        item.subMesh = static_cast<uint32_t>(i);
        item.material = &MaterialFor(runs_[i]);
        device_.Submit(item);
    }
}

}  // namespace engine
