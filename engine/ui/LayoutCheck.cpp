/*
 * Measures the laid-out interface for text that does not fit and for small touch targets.
 * CheckLayout walks the entries the interface collects, lays each visible text out again at its
 * entry's rectangle and scale, and measures the other graphics as possible buttons. Findings come
 * back in collection order, each an object path with a description put together by two formatting
 * helpers.
 */
#include "engine/ui/LayoutCheck.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::string Pixels(glm::vec2 size) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0fx%.0f px", static_cast<double>(size.x),
                  static_cast<double>(size.y));
    return buf;
}

// Cuts by code points, not bytes, so a multi-byte character is never split: 40 points stay whole,
// 41 become 40 and an ellipsis.
std::string Shortened(const std::string& text) {
    const std::u32string points = DecodeUtf8(text);
    if (points.size() <= 40) return text;
    return EncodeUtf8(std::u32string_view(points).substr(0, 40)) + "…";
}

}  // namespace

std::vector<LayoutProblem> CheckLayout(UiSystem& ui, const LayoutCheckOptions& options) {
    std::vector<LayoutProblem> problems;
    GlyphAtlas& atlas = Text::MeasuringAtlas();
    // On a 1080-pixel-wide screen with the default options this is 2, so the 48-pixel limit
    // becomes 96. The reference width is a divisor and must not be zero.
    const float pixelsPerReference = Input::Get().screenSize.x / options.referenceWidth;
    const float minTouch = options.minTouch * pixelsPerReference;
    for (const UiSystem::Entry& e : ui.Collect()) {
        if (e.alpha <= 0.0f) continue;
        const GameObject& object = e.graphic->GetObject();
        if (auto* text = dynamic_cast<Text*>(e.graphic)) {
            if (text->text.empty() || text->color.a <= 0.0f) continue;
            std::shared_ptr<Font> font = text->GetFont();
            if (!font) continue;
            TextSettings settings;
            const TextLayoutResult layout =
                text->Layout(*font, atlas, e.rect.Size(), e.scale, settings);
            const std::string quoted = " \"" + Shortened(text->text) + "\"";
            if (Text::RunsOut(layout, settings, font->Metrics(settings.pixelSize))) {
                problems.push_back({object.Path(), "text runs out of its box (" +
                                                       Pixels(layout.size) + " in " +
                                                       Pixels(e.rect.Size()) + "):" + quoted});
            } else if (Text::BreaksAWord(layout, DecodeUtf8(text->text))) {
                problems.push_back({object.Path(), "text breaks a word across lines:" + quoted});
            }
            continue;
        }
        // Only the graphic's own object is searched, so a graphic on a button's child is not
        // measured.
        const Button* button = object.GetComponent<Button>();
        if (!button || !e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (!button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
        const glm::vec2 size = e.rect.Size();
        // The shorter side decides, with half a pixel of tolerance: against 96, a side of 95.6
        // passes and 95.4 is reported.
        if (std::min(size.x, size.y) + 0.5f < minTouch) {
            char limit[32];
            std::snprintf(limit, sizeof limit, " < %.0f px", static_cast<double>(minTouch));
            problems.push_back({object.Path(), "touch target " + Pixels(size) + limit});
        }
    }
    return problems;
}

}  // namespace engine
