/*
 * Turns UTF-8 text into positioned glyph quads in two passes over one decoded buffer. The first
 * pass cuts the code points into lines using advances and kerning; the second walks those lines
 * again, places quads from the atlas and aligns each line horizontally. Vertical alignment comes
 * last, since it needs the height of the whole text. Both passes must measure with the same size,
 * advances and kerning, or wrapped lines would not match what is drawn.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {

TextLayoutResult LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view utf8,
                            const TextSettings& settings) {
    TextLayoutResult result;
    std::u32string codePoints;
    LayoutText(font, atlas, utf8, settings, result, codePoints);
    return result;
}

void LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view utf8,
                const TextSettings& settings, TextLayoutResult& result,
                std::u32string& codePoints) {
    // Clearing keeps the vectors' capacity, which is what lets a reused result avoid allocating.
    result.quads.clear();
    result.lines.clear();
    result.size = glm::vec2(0.0f);
    result.missingGlyphs = 0;
    DecodeUtf8(utf8, codePoints);
    const std::u32string& text = codePoints;
    // The clamped size is used for metrics, kerning and atlas lookups alike, so they always agree.
    const int size = std::clamp(settings.pixelSize, 1, 512);
    const FontMetrics metrics = font.Metrics(size);
    const float lineHeight = metrics.lineHeight * std::max(settings.lineSpacing, 0.0f);
    const bool wrap = settings.wrap && settings.box.x > 0.0f;
    const float maxWidth = settings.box.x;

    // Measuring goes through the atlas, so the glyphs are already cached when the second pass
    // places them.
    auto advanceOf = [&](char32_t c) { return atlas.Get(font, c, size).advance; };

    // Break into lines: greedy, preferring the last space or the place just after a hyphen
    // inside a word ("Пистолеты-|пулемёты"); a word wider than the line is split before the
    // character that does not fit.
    size_t i = 0;
    // The bound is inclusive so that text ending in a newline still gets its empty last line, and
    // empty text gets one empty line.
    while (i <= text.size()) {
        TextLine line;
        line.first = i;
        float width = 0.0f;
        size_t lastSpace = SIZE_MAX;    // index of the space ending the last complete word
        size_t afterHyphen = SIZE_MAX;  // index just after a hyphen that joins two letters
        size_t end = i;
        bool hardBreak = false;
        char32_t prev = 0;
        while (end < text.size()) {
            const char32_t c = text[end];
            if (c == U'\n') {
                hardBreak = true;
                break;
            }
            // A carriage return stays in the line's count but takes no width and leaves the
            // kerning pair around it intact.
            if (c == U'\r') {
                ++end;
                continue;
            }
            const float kern = prev ? font.Kerning(prev, c, size) : 0.0f;
            const float w = advanceOf(c) + kern;
            // Spaces never trigger a wrap; they may hang past the edge. Requiring end > i keeps at
            // least one code point on the line, so a glyph wider than the box cannot stall the
            // loop.
            if (wrap && !IsBreakingSpace(c) && width + w > maxWidth && end > i) {
                // The later break point wins. With advances of 10 and a width of 45, "ab cd"
                // overflows at d and ends at the space, index 2; "ab-cd" ends at index 3, keeping
                // the hyphen. With neither, end stays at the character that did not fit.
                if (lastSpace != SIZE_MAX &&
                    (afterHyphen == SIZE_MAX || lastSpace >= afterHyphen)) {
                    end = lastSpace;
                } else if (afterHyphen != SIZE_MAX) {
                    end = afterHyphen;
                }
                break;
            }
            if (IsBreakingSpace(c)) lastSpace = end;
            if ((c == U'-' || c == U'\u2010') && prev && !IsBreakingSpace(prev) && end > i) {
                afterHyphen = end + 1;
            }
            width += w;
            prev = c;
            ++end;
        }
        line.count = end - i;
        result.lines.push_back(line);
        // A newline as the very last character must not stop here, because the empty line after it
        // is still due.
        if (end >= text.size() && !hardBreak) break;
        // Skip the newline or the spaces where the line broke.
        i = end;
        if (hardBreak) {
            ++i;
        } else {
            while (i < text.size() && IsBreakingSpace(text[i]))
                ++i;
            // Only spaces were left after the wrap, so no extra empty line is added for them.
            if (i >= text.size()) break;
        }
    }

    // Place the glyphs of each line.
    struct Placed {
        GlyphQuad q;
        bool visible;
    };
    float y = 0.0f;
    for (size_t li = 0; li < result.lines.size(); ++li) {
        TextLine& line = result.lines[li];
        float pen = 0.0f, visibleWidth = 0.0f;
        char32_t prev = 0;
        // Quads are first placed from x = 0; this index marks where the line's own quads begin, so
        // they can be shifted once its width is known.
        const size_t firstQuad = result.quads.size();
        line.baseline = y + metrics.ascender;
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            const char32_t c = text[k];
            if (c == U'\r') continue;
            if (prev) pen += font.Kerning(prev, c, size);
            const AtlasGlyph& g = atlas.Get(font, c, size);
            if (g.missing) ++result.missingGlyphs;
            // Spaces and missing glyphs give no quad but still advance the pen below.
            if (g.page >= 0 && g.width > 0 && g.height > 0) {
                GlyphQuad q;
                q.p0 = {pen + static_cast<float>(g.bearingX),
                        line.baseline - static_cast<float>(g.bearingY)};
                q.p1 = q.p0 + glm::vec2(static_cast<float>(g.width), static_cast<float>(g.height));
                const float inv = 1.0f / static_cast<float>(atlas.PageSize());
                q.uv0 = {static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv};
                q.uv1 = {static_cast<float>(g.x + g.width) * inv,
                         static_cast<float>(g.y + g.height) * inv};
                q.page = g.page;
                q.character = c;
                q.line = static_cast<int>(li);
                result.quads.push_back(q);
            }
            pen += g.advance;
            // Trailing spaces are left out of the width, so they do not push centred or
            // right-aligned text to the left.
            if (!IsBreakingSpace(c)) visibleWidth = pen;
            prev = c;
        }
        line.width = visibleWidth;
        float x = 0.0f;
        // In a box 200 wide, a line of 151 leaves a slack of 49: centred it starts at 24,
        // right-aligned at 49. Flooring keeps the centring offset on whole pixels. A line wider
        // than the box has negative slack and starts left of it.
        if (settings.box.x > 0.0f) {
            const float slack = settings.box.x - line.width;
            if (settings.horizontal == HorizontalAlign::Center) x = std::floor(slack * 0.5f);
            if (settings.horizontal == HorizontalAlign::Right) x = slack;
        } else if (settings.horizontal != HorizontalAlign::Left) {
            x = settings.horizontal == HorizontalAlign::Center ? -std::floor(line.width * 0.5f)
                                                               : -line.width;
        }
        line.x = x;
        for (size_t q = firstQuad; q < result.quads.size(); ++q) {
            result.quads[q].p0.x += x;
            result.quads[q].p1.x += x;
        }
        result.size.x = std::max(result.size.x, line.width);
        y += lineHeight;
    }
    // Line spacing counts only between baselines. Three lines with a line height of 40, ascender
    // 30 and descender 8 are 2 * 40 + 38 = 118 high.
    const float textHeight = result.lines.empty()
                                 ? 0.0f
                                 : lineHeight * static_cast<float>(result.lines.size() - 1) +
                                       metrics.ascender + metrics.descender;
    result.size.y = textHeight;
    float dy = 0.0f;
    if (settings.box.y > 0.0f) {
        const float slack = settings.box.y - textHeight;
        if (settings.vertical == VerticalAlign::Middle) dy = std::floor(slack * 0.5f);
        if (settings.vertical == VerticalAlign::Bottom) dy = slack;
    }
    // Quads and baselines move together so that both stay in box coordinates; the size is
    // unaffected.
    if (dy != 0.0f) {
        for (GlyphQuad& q : result.quads) {
            q.p0.y += dy;
            q.p1.y += dy;
        }
        for (TextLine& l : result.lines)
            l.baseline += dy;
    }
}

}  // namespace engine
