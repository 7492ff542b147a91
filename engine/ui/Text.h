#pragma once
// A text label: UTF-8 text in a font at a size (canvas units), colour, alignment in its
// rectangle, wrapping and line spacing. A font that cannot be found is reported by name once and
// the text is not drawn. The automation driver reads the text through DriverText.
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Input.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::array<std::string_view, 2> names = {"Wrap", "Overflow"};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::array<std::string_view, 2> names = {"Truncate", "Overflow"};
};

class Text : public Graphic, public DriverText {
public:
    Text() { raycastTarget = false; }

    std::string text;
    std::string fontName = "NanumGothic";  // found through the interface's font library
    int fontSize = 40;                     // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    // Shrink to fit: the size goes down (to `minFontSize` at most) until the text fits its box
    // without running out of it or breaking a word across lines.
    bool bestFit = false;
    int minFontSize = 24;  // canvas units

    void Bind(Binder& b) override;
    void Draw(UiPainter& painter, const UiRect& screenRect, float alpha, float scale) override;
    std::string DriverGetText() const override { return text; }
    int BatchKind() const override { return 1; }
    const void* BatchTexture() const override { return nullptr; }  // the glyph atlas

    // A font set from code (the language manager's choice); null clears it, so the widget has no
    // font and draws nothing.
    void SetFont(std::shared_ptr<Font> font);
    // The font in use: the one set from code, else `fontName` from the library (may be null).
    std::shared_ptr<Font> GetFont() const;
    // The size of the text set at `fontSize` on one line, or wrapped at `width` when it is given,
    // in canvas units (0 without a font): for a screen that places a widget after a text of its
    // own length or makes room for its lines.
    glm::vec2 NaturalSize(float width = 0.0f) const;
    // The atlas texts are measured with (the width above, the layout check): its own, so that
    // measuring does not fill the one the screen draws from.
    static GlyphAtlas& MeasuringAtlas();
    // The layout of the last draw (for tests and input fields' carets).
    const TextLayoutResult& LastLayout() const { return layout_; }

    // The text set in a box of `box` pixels at canvas scale `scale`, as it is drawn (shrunk to
    // fit when `bestFit` asks for it); `settings` receives what it was set with.
    TextLayoutResult Layout(const Font& font, GlyphAtlas& atlas, glm::vec2 box, float scale,
                            TextSettings& settings) const;
    // Whether a layout runs out of a box, or breaks a word between two letters of an alphabet
    // that breaks at spaces (Hangul may break between syllables).
    static bool RunsOut(const TextLayoutResult& layout, const TextSettings& settings,
                        const FontMetrics& metrics);
    static bool BreaksAWord(const TextLayoutResult& layout, std::u32string_view text);

private:
    // Layout into `layout`, with `points` for the decoded text, reusing their room.
    void LayoutInto(const Font& font, GlyphAtlas& atlas, glm::vec2 box, float scale,
                    TextSettings& settings, TextLayoutResult& layout, std::u32string& points) const;

    std::shared_ptr<Font> font_;
    bool fontCleared_ = false;
    // Cache of the last layout, redone when anything it depends on changes.
    TextLayoutResult layout_;
    std::u32string layoutPoints_;
    std::string layoutText_;
    const Font* layoutFont_ = nullptr;
    TextSettings layoutSettings_;
    int layoutNominal_ = 0;
    int layoutSmallest_ = 0;
    bool layoutBestFit_ = false;
    TextAnchor layoutAlignment_ = TextAnchor::UpperLeft;
    bool layoutValid_ = false;
};

}  // namespace engine
