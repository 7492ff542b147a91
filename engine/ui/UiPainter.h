#pragma once
// Draws interface quads through the renderer's sprite batch and keeps the textures of sprites
// and glyph atlas pages. Without a device (headless) it only counts what would be drawn.
// A sprite is put on a shared page of the sprite atlas when it is first drawn (its pixels
// decoded then), unless it is too large for one and gets a texture of its own. Its place is kept
// by the sprite's identity (never by its address, which a later sprite may take) and given up at
// the first frame after the sprite is destroyed.
#include <memory>
#include <unordered_map>

#include "engine/render/SpriteBatch.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

class UiPainter {
public:
    // `device` may be null: nothing is drawn, quads are still counted.
    explicit UiPainter(RenderDevice* device, SpriteAtlasConfig atlas = {});
    ~UiPainter();

    void Begin();
    void Quad(TextureHandle texture, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
              glm::vec4 color);
    // A quad of a sprite's picture, `uv0` and `uv1` in the picture's own coordinates.
    void Quad(const SpriteRegion& region, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
              glm::vec4 color);
    void Poly(const SpriteRegion& region, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4],
              glm::vec4 color);
    void Glyph(int page, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);
    // Hands the batch to the device as overlay draws.
    void Submit();

    // Where `sprite` is drawn from: its place on an atlas page, or a texture of its own, made on
    // first use, when its pixels are decoded (none without a device, for an empty image or for
    // one whose pixels could not be decoded).
    SpriteRegion RegionFor(const Sprite& sprite);
    TextureHandle TextureFor(const Sprite& sprite) { return RegionFor(sprite).texture; }
    // Sprites with a place held now (destroyed sprites' ones go at the next Begin).
    size_t SpriteTextureCount() const { return sprites_.size(); }
    // Null without a device.
    const SpriteAtlas* Sprites() const { return spriteAtlas_.get(); }
    // Keeps the corners of every quad of the frame (tests check the geometry this way).
    struct Recorded {
        glm::vec2 pos[4];
        glm::vec4 color;
        bool glyph;
    };
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<Recorded>& RecordedQuads() const { return recorded_; }
    GlyphAtlas& Atlas() { return atlas_; }
    size_t QuadCount() const { return quads_; }
    RenderDevice* Device() const { return device_; }

private:
    void SyncAtlas();
    // Destroys the textures of sprites that no longer exist.
    void DropFreedSprites();

    struct SpriteTexture {
        SpriteRegion region;              // own texture (a page's place is asked of the atlas)
        bool own = false;                 // a texture of its own, else a place on an atlas page
        SpriteAtlas::Slot slot;           // the place, when on a page
        std::weak_ptr<const void> alive;  // the sprite's identity token
    };

    RenderDevice* device_;
    std::unique_ptr<SpriteBatch> batch_;
    std::unique_ptr<SpriteAtlas> spriteAtlas_;
    GlyphAtlas atlas_{1024};
    std::vector<TextureHandle> pages_;
    std::vector<uint64_t> pageVersions_;
    std::unordered_map<uint64_t, SpriteTexture> sprites_;  // by SpriteIdentity::Id
    size_t quads_ = 0;
    bool recording_ = false;
    std::vector<Recorded> recorded_;
};

}  // namespace engine
