#pragma once
// Interface pictures packed onto shared textures (pages), so that a screen's icons, panels and
// buttons draw in one run of the sprite batch instead of one run per picture. Pictures are put
// on a page as they are first drawn (their pixels are decoded then, not before), in shelves of
// their height, each surrounded by a border of copies of its own edge texels: a picture sampled
// with linear filtering up to its edge reads what it read from a texture of its own (clamped to
// the edge), never its neighbour. A picture larger than `maxSide` on a side is not packed (it
// keeps a texture of its own). A freed picture's place is reused by a later one that fits in it;
// a page with no picture left is destroyed.
//
// A page starts small (`firstPageSize`) and doubles when a picture does not fit, up to
// `pageSize`, so a screen of a few pictures does not hold a whole large page. Until it is full
// size a page keeps a copy of its texels to make the larger texture from; the texture it
// replaces stays alive until ReleaseRetired (the painter calls it when a frame begins), since
// quads already batched in the frame read it. A picture's place in texture coordinates changes
// when its page grows: ask RegionOf for it when drawing.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct SpriteAtlasConfig {
    int pageSize = 2048;      // texels a side, at most
    int maxSide = 256;        // larger pictures are not packed; 0: none is
    int padding = 2;          // edge texels copied around each picture
    int firstPageSize = 512;  // a new page's side, doubled as it fills
};

// Where a picture lies for drawing: a texture and the picture's rectangle in that texture's
// coordinates (the whole texture for a picture with one of its own).
struct SpriteRegion {
    TextureHandle texture;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvSize{1.0f};

    explicit operator bool() const { return static_cast<bool>(texture); }
    // A point in the picture's own texture coordinates (0..1, v = 0 at its bottom) in the page's.
    glm::vec2 Map(glm::vec2 uv) const { return uvMin + uv * uvSize; }
};

class SpriteAtlas {
public:
    // A picture's place, to free it by.
    struct Slot {
        uint32_t page = 0;
        uint32_t index = 0;
    };

    SpriteAtlas(RenderDevice& device, SpriteAtlasConfig config = {});
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    bool Fits(int width, int height) const;
    // Puts `image` (bottom row first, as textures are uploaded) on a page; nothing when it does
    // not fit (`Fits`) or the device refused a page.
    std::optional<Slot> Place(const Bitmap& image);
    // Where a placed picture is now (none for a freed slot).
    SpriteRegion RegionOf(Slot slot) const;
    void Free(Slot slot);
    // Destroys the textures of pages that grew since the last call.
    void ReleaseRetired();

    size_t PageCount() const;  // pages alive
    size_t PictureCount() const;
    int PageSide(Slot slot) const;  // the side of the slot's page now (0: none)
    const SpriteAtlasConfig& Config() const { return config_; }

private:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;           // the place, with the picture's border
        int pictureWidth = 0, pictureHeight = 0;  // what lies there now
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        TextureHandle texture;
        int size = 0;                 // texels a side now
        std::vector<uint8_t> texels;  // a copy while it may still grow
        std::vector<Shelf> shelves;
        int top = 0;              // height taken by shelves
        std::vector<Rect> slots;  // by slot index; a freed one is listed in `free`
        std::vector<uint32_t> free;
        size_t live = 0;
    };
    // A place of w x h texels on `page` (reusing a freed one first), or nothing.
    std::optional<uint32_t> Allocate(Page& page, int w, int h);
    // A page of `size` texels a side made from its copy; false when the device refused it.
    bool MakeTexture(Page& page, int size);

    RenderDevice& device_;
    SpriteAtlasConfig config_;
    std::vector<std::unique_ptr<Page>> pages_;  // a destroyed page leaves a null
    std::vector<uint8_t> scratch_;              // a padded picture on its way to its page
    std::vector<TextureHandle> retired_;        // pages' textures before they grew
};

}  // namespace engine
