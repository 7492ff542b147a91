#pragma once
// The rules of a registration name. The entry shows the typed name followed by one invisible end
// character, so the displayed text T is the name N plus one character. Tested in this order:
//   1. T is empty, or holds only the end character           -> "EmptyError"
//   2. T has 8 or more characters (N has 7 or more)          -> "TooLong"
//   3. N holds a blank, a control character or an invisible
//      character (so also a name of invisible characters only) -> "CantContainEmpty"
// Characters are Unicode code points: a Hangul syllable counts as one.
#include <optional>
#include <string_view>

namespace game {

struct NameRules {
    static constexpr size_t kMaxDisplayedLength = 7;      // the name plus its end character
    static constexpr char32_t kEndCharacter = U'\u200B';  // zero width space
    static constexpr std::string_view kEndCharacterUtf8 = "\xE2\x80\x8B";

    // The language key of the message refusing the displayed text, or nothing when the name
    // may be registered.
    static std::optional<std::string_view> Check(std::string_view displayed);

    // A character that is no part of a readable name: white space, control characters and
    // characters that draw nothing (zero-width marks, direction marks, fillers, broken bytes).
    static bool IsBlankOrInvisible(char32_t c);
};

}  // namespace game
