#include "engine/ui/UiPainter.h"

#include "engine/core/Log.h"

namespace engine {

UiPainter::UiPainter(RenderDevice* device) : device_(device) {
    if (!device_) return;
    std::string error;
    batch_ = SpriteBatch::Create(*device_, &error);
    if (!batch_) {
        Log::Error("interface: " + error);
        device_ = nullptr;
    }
}

UiPainter::~UiPainter() {
    if (!device_) return;
    batch_.reset();
    for (TextureHandle t : pages_)
        device_->Destroy(t);
    for (auto& [id, entry] : sprites_)
        device_->Destroy(entry.texture);
}

void UiPainter::Begin() {
    quads_ = 0;
    recorded_.clear();
    DropFreedSprites();
    if (batch_) batch_->Begin();
}

void UiPainter::DropFreedSprites() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.alive.expired()) {
            if (device_) device_->Destroy(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiPainter::Quad(TextureHandle texture, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0,
                     glm::vec2 uv1, glm::vec4 color) {
    ++quads_;
    if (recording_) recorded_.push_back({{p0, {p1.x, p0.y}, p1, {p0.x, p1.y}}, color, false});
    if (batch_) batch_->AddQuad(texture, QuadKind::Image, p0, p1, uv0, uv1, color);
}

void UiPainter::Poly(TextureHandle texture, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4],
                     glm::vec4 color) {
    ++quads_;
    if (recording_) recorded_.push_back({{pos[0], pos[1], pos[2], pos[3]}, color, false});
    if (batch_) batch_->AddQuad(texture, QuadKind::Image, pos, uv, color);
}

void UiPainter::Glyph(int page, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                      glm::vec4 color) {
    ++quads_;
    if (recording_) recorded_.push_back({{p0, {p1.x, p0.y}, p1, {p0.x, p1.y}}, color, true});
    if (!batch_) return;
    if (page >= 0 && static_cast<size_t>(page) >= pages_.size()) SyncAtlas();  // a new page
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return;
    batch_->AddQuad(pages_[static_cast<size_t>(page)], QuadKind::Glyph, p0, p1, uv0, uv1, color);
}

void UiPainter::SyncAtlas() {
    for (size_t p = 0; p < atlas_.PageCount(); ++p) {
        const AtlasPage& page = atlas_.Page(p);
        if (p >= pages_.size()) {
            TextureDesc desc{page.size, page.size, TextureFormat::R8};
            pages_.push_back(device_->CreateTexture(desc, page.pixels.data()));
            pageVersions_.push_back(page.version);
        } else if (pageVersions_[p] != page.version) {
            device_->UpdateTexture(pages_[p], 0, 0, page.size, page.size, page.pixels.data());
            pageVersions_[p] = page.version;
        }
    }
}

void UiPainter::Submit() {
    if (!batch_) return;
    SyncAtlas();
    batch_->Submit();
}

TextureHandle UiPainter::TextureFor(const Sprite& sprite) {
    if (!device_ || sprite.Empty()) return {};
    auto it = sprites_.find(sprite.identity.Id());
    if (it != sprites_.end()) return it->second.texture;
    Bitmap flipped = sprite.Image();  // decoded here, at the picture's first draw
    if (flipped.Empty()) return {};   // damaged inside its pixels (logged once)
    flipped.FlipVertically();         // v = 0 at the image's bottom, as every texture of ours
    TextureDesc desc{flipped.width, flipped.height, TextureFormat::RGBA8};
    TextureHandle t = device_->CreateTexture(desc, flipped.pixels.data());
    sprites_.emplace(sprite.identity.Id(), SpriteTexture{t, sprite.identity.Token()});
    return t;
}

}  // namespace engine
