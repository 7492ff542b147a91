#include "game/frontend/NameRules.h"

#include <string>

#include "engine/text/Utf8.h"

namespace game {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// White space (Unicode White_Space), control characters, and characters that show nothing.
constexpr Range kRefused[] = {
    {0x0000, 0x0020},    // C0 controls and the space
    {0x007F, 0x00A0},    // delete, C1 controls, no-break space
    {0x00AD, 0x00AD},    // soft hyphen
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x061C, 0x061C},    // Arabic letter mark
    {0x115F, 0x1160},    // Hangul choseong and jungseong fillers
    {0x1680, 0x1680},    // Ogham space mark
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180F},    // Mongolian variation selectors and vowel separator
    {0x2000, 0x200F},    // spaces, zero-width characters, direction marks
    {0x2028, 0x202F},    // line and paragraph separators, embeddings, narrow no-break space
    {0x205F, 0x206F},    // medium space, word joiner, invisible operators, deprecated formats
    {0x2800, 0x2800},    // braille pattern blank
    {0x3000, 0x3000},    // ideographic space
    {0x3164, 0x3164},    // Hangul filler
    {0xD800, 0xDFFF},    // surrogates (never valid on their own)
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFEFF, 0xFEFF},    // zero width no-break space
    {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    {0xFFF0, 0xFFFF},    // interlinear annotations, object replacement, replacement, non-chars
    {0x1D159, 0x1D159},  // musical symbol null notehead
    {0x1D173, 0x1D17A},  // musical formatting
    {0xE0000, 0xE0FFF},  // tags and supplementary variation selectors
};

}  // namespace

bool NameRules::IsBlankOrInvisible(char32_t c) {
    for (const Range& r : kRefused) {
        if (c >= r.first && c <= r.last) return true;
    }
    return c > 0x10FFFF;
}

std::optional<std::string_view> NameRules::Check(std::string_view displayed) {
    std::u32string t = engine::DecodeUtf8(displayed);
    if (t.size() <= 1) return "EmptyError";
    if (t.size() > kMaxDisplayedLength) return "TooLong";
    // The last character is the entry's end character, no part of the name.
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (IsBlankOrInvisible(t[i])) return "CantContainEmpty";
    }
    return std::nullopt;
}

}  // namespace game
