#pragma once
// Shaping-free text layout: UTF-8 text set in a box with alignment, word wrapping (a word too
// long for the line breaks between characters, so Hangul breaks per syllable where needed),
// line spacing and a pixel size. Gives one quad per visible glyph, in box pixels with the origin
// at the box's top left and y down.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/GlyphAtlas.h"

namespace engine {

enum class HorizontalAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextSettings {
    int pixelSize = 32;
    glm::vec2 box{0.0f, 0.0f};  // width and height; a width of 0 never wraps
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct GlyphQuad {
    glm::vec2 p0{0.0f}, p1{0.0f};    // top left, bottom right
    glm::vec2 uv0{0.0f}, uv1{0.0f};  // in the page, v = 0 at the page's top row
    int page = 0;
    char32_t character = 0;
    int line = 0;
};

struct TextLine {
    size_t first = 0, count = 0;  // code points of the text on this line
    float width = 0.0f;
    float x = 0.0f;         // left edge after alignment
    float baseline = 0.0f;  // y of the baseline
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};   // extent of the set text
    int missingGlyphs = 0;  // characters no face could draw
};

TextLayoutResult LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view utf8,
                            const TextSettings& settings);
// The same into `out` (replaced), reusing its lists' room and `codePoints` for the decoded text,
// so that a text set again and again in a warmed-up result allocates nothing.
void LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view utf8,
                const TextSettings& settings, TextLayoutResult& out, std::u32string& codePoints);

}  // namespace engine
