/*
 * Lays out a label's string for its rectangle and pixel size, keeps the result for later frames
 * and sends its glyphs to the painter. Draw picks the font through GetFont, compares every layout
 * input with the stored ones and lays the text out again only when one differs.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Binder.h"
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
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    fontCleared_ = font_ == nullptr;
    // The cache compares fonts by address, so it is dropped here in case a new font lies where the
    // old one was.
    layoutValid_ = false;
}

std::shared_ptr<Font> Text::GetFont() const {
    if (font_) return font_;
    // After SetFont(nullptr) the name is no longer tried, until a font is set again.
    if (fontCleared_ || fontName.empty()) return nullptr;
    return UiSystem::Fonts().Get(fontName);
}

void Text::Draw(UiPainter& painter, const UiRect& r, float alpha, float scale) {
    const glm::vec4 c = DrawColor(alpha);
    // Returning here leaves LastLayout with the result of an earlier draw.
    if (text.empty() || c.a <= 0.0f) return;
    std::shared_ptr<Font> font = GetFont();
    if (!font) return;  // reported by the library, once per name
    TextSettings s;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    s.box = r.Size();
    // TextAnchor runs row by row, three to a row: MiddleRight is 5, so column 2 and row 1.
    // Reordering the enum would break this.
    const int a = static_cast<int>(alignment);
    s.horizontal = static_cast<HorizontalAlign>(a % 3);
    s.vertical = static_cast<VerticalAlign>(a / 3);
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    const bool same = layoutValid_ && layoutFont_ == font.get() && layoutText_ == text &&
                      layoutSettings_.pixelSize == s.pixelSize && layoutSettings_.box == s.box &&
                      layoutSettings_.horizontal == s.horizontal &&
                      layoutSettings_.vertical == s.vertical && layoutSettings_.wrap == s.wrap &&
                      layoutSettings_.lineSpacing == s.lineSpacing;
    if (!same) {
        layout_ = LayoutText(*font, painter.Atlas(), text, s);
        layoutText_ = text;
        layoutFont_ = font.get();
        layoutSettings_ = s;
        layoutValid_ = true;
    }
    const FontMetrics m = font->Metrics(s.pixelSize);
    for (const GlyphQuad& q : layout_.quads) {
        if (verticalOverflow == VerticalWrapMode::Truncate) {
            // With y down and a box 50 high, a baseline at 44 plus a descender of 8 ends at 52,
            // past 50.5, and the line is dropped. The first line is drawn even when it does not
            // fit.
            const float bottom = layout_.lines[static_cast<size_t>(q.line)].baseline + m.descender;
            if (bottom > s.box.y + 0.5f && q.line > 0) continue;  // lines that do not fit
        }
        painter.Glyph(q.page, r.min + q.p0, r.min + q.p1, q.uv0, q.uv1, c);
    }
}

}  // namespace engine
