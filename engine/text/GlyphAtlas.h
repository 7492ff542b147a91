#pragma once
// Glyph bitmaps packed into pages of coverage (one byte per texel), filled on demand and cached
// per (face, glyph, pixel size). A page that changed says so, so the renderer can upload it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

struct AtlasGlyph {
    int page = -1;                            // -1: nothing to draw (space, or no face has it)
    int x = 0, y = 0, width = 0, height = 0;  // texels in the page
    int bearingX = 0, bearingY = 0;
    float advance = 0.0f;
    const Font* face = nullptr;  // the face that drew it (a fallback, maybe)
    bool missing = false;        // no face has the character
};

struct AtlasPage {
    int size = 0;
    std::vector<uint8_t> pixels;  // size * size, row 0 at the top
    uint64_t version = 0;         // bumped whenever glyphs are added
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    // The glyph for `c` drawn by `font` (or its fallbacks) at `pixelSize`.
    const AtlasGlyph& Get(const Font& font, char32_t c, int pixelSize);

    int PageSize() const { return pageSize_; }
    size_t PageCount() const { return pages_.size(); }
    const AtlasPage& Page(size_t i) const { return pages_[i]; }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    struct Key {
        uint32_t font;
        char32_t c;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return (static_cast<size_t>(k.font) * 1000003u) ^ (static_cast<size_t>(k.c) * 31u) ^
                   static_cast<size_t>(k.size);
        }
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    int pageSize_;
    std::vector<AtlasPage> pages_;
    // Shelf packing per page: current row's top, height and next free x.
    struct Shelf {
        int top = 0, height = 0, x = 0;
    };
    std::vector<Shelf> shelves_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
};

}  // namespace engine
