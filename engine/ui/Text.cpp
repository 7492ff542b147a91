/*
 * Lays out a label's text and hands its glyphs to the painter. Draw takes the font from GetFont
 * and calls LayoutInto only when something the layout depends on has changed; otherwise it replays
 * the cached quads at the label's present position. LayoutInto also does the best-fit shrinking,
 * judging each attempt with RunsOut and BreaksAWord. NaturalSize measures apart from all this,
 * with its own settings and atlas, and leaves the cache alone.
 */
#include "engine/ui/Text.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Text::Bind(Binder& b) {
    Graphic::Bind(b);
    b.Field("text", text);
    b.Field("fontName", fontName);
    b.Field("fontSize", fontSize);
    b.Field("alignment", alignment);
    b.Field("horizontalOverflow", horizontalOverflow);
    b.Field("verticalOverflow", verticalOverflow);
    b.Field("lineSpacing", lineSpacing);
    b.Field("bestFit", bestFit);
    b.Field("minFontSize", minFontSize);
}

namespace {

// Letters of alphabets that break lines only at spaces and hyphens.
bool BreaksAtSpacesOnly(char32_t c) {
    if (c >= U'0' && c <= U'9') return true;
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    // The two code points left out are the multiplication and division signs, which sit among the
    // accented letters.
    if (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) return true;  // Latin accents
    return c >= 0x0400 && c <= 0x04FF;                                          // Cyrillic
}

// A size in canvas units as whole pixels at the canvas's scale, at least one.
int PixelSize(int canvasSize, float scale) {
    // 40 units at a scale of 0.75 give 30 pixels.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(canvasSize) * scale)));
}

}  // namespace

bool Text::RunsOut(const TextLayoutResult& layout, const TextSettings& settings,
                   const FontMetrics& metrics) {
    if (layout.lines.empty()) return false;
    // A line's height is the font's ascender and descender, a little more than its size: a
    // single line a few pixels taller than a snug box still reads as inside it.
    const float slackY = 0.25f * metrics.lineHeight;
    // With a line height of 48 the slack is 12 pixels, so a box 50 high takes a layout up to 62.
    // The width gets one pixel only.
    if (layout.size.y > settings.box.y + slackY) return true;
    return layout.size.x > settings.box.x + 1.0f;
}

bool Text::BreaksAWord(const TextLayoutResult& layout, std::u32string_view text) {
    for (size_t i = 1; i < layout.lines.size(); ++i) {
        const TextLine& before = layout.lines[i - 1];
        const TextLine& after = layout.lines[i];
        if (before.count == 0 || after.count == 0) continue;
        const size_t last = before.first + before.count - 1;
        // Lines are ranges of indices into the decoded text. "hello" cut into 0..2 and 3..4 has
        // last = 2 and after.first = 3, adjacent letters, hence a broken word. The bound on
        // after.first covers last too, which is one less.
        if (after.first != last + 1 || after.first >= text.size()) continue;  // a space between
        if (BreaksAtSpacesOnly(text[last]) && BreaksAtSpacesOnly(text[after.first])) return true;
    }
    return false;
}

TextLayoutResult Text::Layout(const Font& font, GlyphAtlas& atlas, glm::vec2 box, float scale,
                              TextSettings& s) const {
    TextLayoutResult layout;
    std::u32string points;
    LayoutInto(font, atlas, box, scale, s, layout, points);
    return layout;
}

void Text::LayoutInto(const Font& font, GlyphAtlas& atlas, glm::vec2 box, float scale,
                      TextSettings& s, TextLayoutResult& layout, std::u32string& points) const {
    s.pixelSize = PixelSize(fontSize, scale);
    s.box = box;
    const int a = static_cast<int>(alignment);
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, giving column 2 and
    // row 1. Reordering TextAnchor would break this.
    s.horizontal = static_cast<HorizontalAlign>(a % 3);
    s.vertical = static_cast<VerticalAlign>(a / 3);
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    LayoutText(font, atlas, text, s, layout, points);
    if (!bestFit) return;
    const int smallest = PixelSize(minFontSize, scale);
    while (s.pixelSize > smallest &&
           (RunsOut(layout, s, font.Metrics(s.pixelSize)) || BreaksAWord(layout, points))) {
        // From 40 with a smallest of 24 the sizes tried are 37, 34, 31, 29, 27, 25, 24. Each step
        // loses at least a pixel, so the loop ends; the last size is kept even if the text still
        // does not fit. s.pixelSize holds the result, which Draw needs for its metrics.
        s.pixelSize = std::max(smallest, std::min(s.pixelSize - 1, s.pixelSize * 15 / 16));
        LayoutText(font, atlas, text, s, layout, points);
    }
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    // A null font must also stop GetFont from falling back to fontName, which an empty font_ alone
    // would not do.
    fontCleared_ = font_ == nullptr;
    // The cache knows its font by address only, and a new font may take the address of one just
    // released.
    layoutValid_ = false;
}

std::shared_ptr<Font> Text::GetFont() const {
    if (font_) return font_;
    if (fontCleared_ || fontName.empty()) return nullptr;
    return UiSystem::Fonts().Get(fontName);
}

void Text::Draw(UiPainter& painter, const UiRect& r, float alpha, float scale) {
    const glm::vec4 c = DrawColor(alpha);
    if (text.empty() || c.a <= 0.0f) return;
    std::shared_ptr<Font> font = GetFont();
    if (!font) return;  // reported by the library, once per name
    const int nominal = PixelSize(fontSize, scale);
    const int smallest = PixelSize(minFontSize, scale);
    // The nominal size is compared because layoutSettings_.pixelSize may have been shrunk by best
    // fit. The rectangle's position is not compared: quads are relative to its corner, so a label
    // that only moves keeps its layout.
    const bool same = layoutValid_ && layoutFont_ == font.get() && layoutText_ == text &&
                      layoutNominal_ == nominal && layoutBestFit_ == bestFit &&
                      (!bestFit || layoutSmallest_ == smallest) &&
                      layoutSettings_.box == r.Size() &&
                      static_cast<int>(layoutAlignment_) == static_cast<int>(alignment) &&
                      layoutSettings_.wrap == (horizontalOverflow == HorizontalWrapMode::Wrap) &&
                      layoutSettings_.lineSpacing == lineSpacing;
    if (!same) {
        LayoutInto(*font, painter.Atlas(), r.Size(), scale, layoutSettings_, layout_,
                   layoutPoints_);
        layoutText_ = text;
        layoutFont_ = font.get();
        layoutNominal_ = nominal;
        layoutSmallest_ = smallest;
        layoutBestFit_ = bestFit;
        layoutAlignment_ = alignment;
        layoutValid_ = true;
    }
    const TextSettings& s = layoutSettings_;
    const FontMetrics m = font->Metrics(s.pixelSize);
    for (const GlyphQuad& q : layout_.quads) {
        if (verticalOverflow == VerticalWrapMode::Truncate) {
            // In a box 100 high, a line ending at 100.4 is drawn and one ending at 101 is dropped.
            // The first line is drawn however small the box.
            const float bottom = layout_.lines[static_cast<size_t>(q.line)].baseline + m.descender;
            if (bottom > s.box.y + 0.5f && q.line > 0) continue;  // lines that do not fit
        }
        painter.Glyph(q.page, r.min + q.p0, r.min + q.p1, q.uv0, q.uv1, c);
    }
}

glm::vec2 Text::NaturalSize(float width) const {
    std::shared_ptr<Font> font = GetFont();
    if (!font || text.empty()) return glm::vec2(0.0f);
    TextSettings settings;
    // The canvas scale and bestFit play no part here: one canvas unit is set as one pixel.
    settings.pixelSize = fontSize;
    settings.wrap = width > 0.0f;
    settings.box = {std::max(width, 0.0f), 0.0f};
    settings.lineSpacing = lineSpacing;
    return LayoutText(*font, MeasuringAtlas(), text, settings).size;
}

GlyphAtlas& Text::MeasuringAtlas() {
    // Made on the first call and shared by every label from then on.
    static GlyphAtlas atlas(1024);
    return atlas;
}

}  // namespace engine
