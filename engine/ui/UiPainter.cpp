/*
 * Collects a frame's interface quads into one sprite batch and keeps the textures they read. A
 * frame runs Begin, then quads and glyphs, then Submit; Begin is also where textures no longer
 * needed are let go. RegionFor maps a sprite to its texture and caches the result by identity,
 * while SyncAtlas copies the glyph atlas to the device. device_, batch_ and spriteAtlas_ are
 * either all set or all null, and quads are counted in both cases.
 */
#include "engine/ui/UiPainter.h"

#include "engine/core/Log.h"

namespace engine {

UiPainter::UiPainter(RenderDevice* device, SpriteAtlasConfig atlas) : device_(device) {
    if (!device_) return;
    std::string error;
    batch_ = SpriteBatch::Create(*device_, &error);
    if (!batch_) {
        Log::Error("interface: " + error);
        // From here the painter behaves as if it had been given no device.
        device_ = nullptr;
        return;
    }
    spriteAtlas_ = std::make_unique<SpriteAtlas>(*device_, atlas);
}

UiPainter::~UiPainter() {
    if (!device_) return;
    batch_.reset();
    for (TextureHandle t : pages_)
        device_->Destroy(t);
    for (auto& [id, entry] : sprites_) {
        // The other entries lie on pages that belong to spriteAtlas_, which destroys those
        // textures itself.
        if (entry.own) device_->Destroy(entry.region.texture);
    }
    spriteAtlas_.reset();
}

void UiPainter::Begin() {
    quads_ = 0;
    recorded_.clear();
    DropFreedSprites();
    if (spriteAtlas_) spriteAtlas_->ReleaseRetired();  // the last frame's quads are drawn
    if (batch_) batch_->Begin();
}

// Without a device RegionFor stores nothing, so the loop has no entry for which it would need
// device_ or spriteAtlas_.
void UiPainter::DropFreedSprites() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.alive.expired()) {
            if (it->second.own) {
                device_->Destroy(it->second.region.texture);
            } else {
                spriteAtlas_->Free(it->second.slot);
            }
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiPainter::Quad(TextureHandle texture, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0,
                     glm::vec2 uv1, glm::vec4 color) {
    ++quads_;
    // Corners go round the quad from p0, the order in which Poly's callers' corners are kept as
    // given.
    if (recording_) recorded_.push_back({{p0, {p1.x, p0.y}, p1, {p0.x, p1.y}}, color, false});
    if (batch_) batch_->AddQuad(texture, QuadKind::Image, p0, p1, uv0, uv1, color);
}

void UiPainter::Quad(const SpriteRegion& region, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0,
                     glm::vec2 uv1, glm::vec4 color) {
    Quad(region.texture, p0, p1, region.Map(uv0), region.Map(uv1), color);
}

void UiPainter::Poly(const SpriteRegion& region, const glm::vec2 (&pos)[4],
                     const glm::vec2 (&uv)[4], glm::vec4 color) {
    ++quads_;
    if (recording_) recorded_.push_back({{pos[0], pos[1], pos[2], pos[3]}, color, false});
    if (!batch_) return;
    // Each corner is mapped by itself, as the four need not form a rectangle. With uvMin 0.25 and
    // uvSize 0.125, a coordinate of 0.5 becomes 0.3125.
    const glm::vec2 mapped[4] = {region.Map(uv[0]), region.Map(uv[1]), region.Map(uv[2]),
                                 region.Map(uv[3])};
    batch_->AddQuad(region.texture, QuadKind::Image, pos, mapped, color);
}

void UiPainter::Glyph(int page, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                      glm::vec4 color) {
    ++quads_;
    if (recording_) recorded_.push_back({{p0, {p1.x, p0.y}, p1, {p0.x, p1.y}}, color, true});
    if (!batch_) return;
    // Laying out text during the frame can add an atlas page, and the batch needs its texture
    // handle now. New glyphs on pages already known can wait for Submit.
    if (page >= 0 && static_cast<size_t>(page) >= pages_.size()) SyncAtlas();  // a new page
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return;
    batch_->AddQuad(pages_[static_cast<size_t>(page)], QuadKind::Glyph, p0, p1, uv0, uv1, color);
}

void UiPainter::SyncAtlas() {
    // pages_ and pageVersions_ run parallel to the atlas's pages. A page is uploaded whole, and
    // only when its version differs from the one last sent.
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
    // Must come before the batch is submitted, since its quads may read glyphs added to the atlas
    // during this frame.
    SyncAtlas();
    batch_->Submit();
}

SpriteRegion UiPainter::RegionFor(const Sprite& sprite) {
    if (!device_ || sprite.Empty()) return {};
    auto it = sprites_.find(sprite.identity.Id());
    if (it != sprites_.end()) {
        const SpriteTexture& e = it->second;
        // A sprite's own texture never moves, so its stored region holds. For a page the atlas is
        // asked again on each call.
        return e.own ? e.region : spriteAtlas_->RegionOf(e.slot);  // a page may have grown
    }
    Bitmap flipped = sprite.Image();  // decoded here, at the picture's first draw
    if (flipped.Empty()) return {};   // damaged inside its pixels (logged once)
    flipped.FlipVertically();         // v = 0 at the image's bottom, as every texture of ours
    SpriteTexture entry;
    // Held weakly, so the cache does not keep the identity alive and DropFreedSprites can see it
    // expire.
    entry.alive = sprite.identity.Token();
    if (auto slot = spriteAtlas_->Place(flipped)) {
        entry.slot = *slot;
        entry.region = spriteAtlas_->RegionOf(*slot);
    } else {
        // Too large for a page (or no page could be made): a texture of its own.
        TextureDesc desc{flipped.width, flipped.height, TextureFormat::RGBA8};
        entry.region.texture = device_->CreateTexture(desc, flipped.pixels.data());
        entry.own = true;
        // Nothing has been stored at this point, so the next call for this sprite starts over.
        if (!entry.region.texture) return {};
    }
    sprites_.emplace(sprite.identity.Id(), entry);
    return entry.region;
}

}  // namespace engine
