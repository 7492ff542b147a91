/*
 * Caches rasterised glyphs and packs their coverage into square pages. On a miss, Get picks a
 * face, renders the character, has Place find room and copies the pixels in. Nothing is evicted,
 * so a glyph keeps its place for the atlas's lifetime.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kPadding = 1;
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(pageSize, 64)) {}

// Fills rows left to right, with one spare texel right of and below each glyph. On a 64 page,
// 30x10 glyphs take 31x11: two go at x 0 and 31, and the third, needing 62 + 31 = 93, starts a row
// at y 11.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    const int pw = w + kPadding, ph = h + kPadding;
    if (pw > pageSize_ || ph > pageSize_) return false;
    auto tryPage = [&](size_t p) {
        Shelf& s = shelves_[p];
        if (s.x + pw > pageSize_) {  // next row
            s.top += s.height;
            s.height = 0;
            s.x = 0;
        }
        if (s.top + ph > pageSize_) return false;
        x = s.x;
        y = s.top;
        s.x += pw;
        s.height = std::max(s.height, ph);
        page = static_cast<int>(p);
        return true;
    };
    // Only the newest page is tried; earlier ones are not revisited.
    if (!pages_.empty() && tryPage(pages_.size() - 1)) return true;
    AtlasPage np;
    np.size = pageSize_;
    np.pixels.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
    pages_.push_back(std::move(np));
    shelves_.push_back({});
    return tryPage(pages_.size() - 1);
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, char32_t c, int pixelSize) {
    const Key key{font.Id(), c, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    const Font* face = font.FaceFor(c);
    RasterGlyph r;
    if (!face || !face->Render(c, pixelSize, r)) {
        // Drawn as the face's replacement box when it has one, else nothing.
        g.missing = true;
        if (font.Render(0xFFFD, pixelSize, r) || font.Render(U'?', pixelSize, r))
            face = &font;
        else
            return glyphs_.emplace(key, g).first->second;
    }
    g.face = face;
    g.advance = r.advance;
    g.bearingX = r.bearingX;
    g.bearingY = r.bearingY;
    g.width = r.width;
    g.height = r.height;
    if (r.width > 0 && r.height > 0 && Place(r.width, r.height, g.page, g.x, g.y)) {
        AtlasPage& p = pages_[static_cast<size_t>(g.page)];
        for (int row = 0; row < r.height; ++row) {
            std::copy_n(r.pixels.begin() + static_cast<ptrdiff_t>(row) * r.width, r.width,
                        p.pixels.begin() + static_cast<ptrdiff_t>(g.y + row) * p.size + g.x);
        }
        ++p.version;
    } else {
        // Blank or too large for a page: nothing is drawn, but the advance still moves the pen.
        g.page = -1;
    }
    // The reference stays valid as the cache grows, since unordered_map does not move its
    // elements.
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
