// The registration name rules on the entry's displayed text (the typed name followed by the
// invisible end character), in the order they are tested.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/frontend/NameRules.h"

namespace game {
namespace {

const std::string kEnd(NameRules::kEndCharacterUtf8);

struct Case {
    const char* what;
    std::string displayed;
    std::optional<std::string_view> message;
};

TEST(NameRules, RefusalsAndAcceptedNames) {
    const Case cases[] = {
        {"an empty displayed text", "", "EmptyError"},
        {"nothing typed (only the end character)", kEnd, "EmptyError"},
        {"one letter", "K" + kEnd, std::nullopt},
        {"six letters exactly", "Kmdr01" + kEnd, std::nullopt},
        {"seven letters", "Kmdr012" + kEnd, "TooLong"},
        {"six Hangul syllables", "지휘관님안녕" + kEnd, std::nullopt},
        {"seven Hangul syllables", "지휘관님안녕히" + kEnd, "TooLong"},
        {"six Cyrillic letters", "Бастио" + kEnd, std::nullopt},
        {"a blank between two words", "ab cd" + kEnd, "CantContainEmpty"},
        {"a leading blank", " Kane" + kEnd, "CantContainEmpty"},
        {"blanks only", "   " + kEnd, "CantContainEmpty"},
        {"too long wins over a blank", "ab cdef" + kEnd, "TooLong"},
        {"a tab", "ab\tcd" + kEnd, "CantContainEmpty"},
        {"a no-break space", "ab\u00A0cd" + kEnd, "CantContainEmpty"},
        {"an ideographic space", "지휘\u3000관" + kEnd, "CantContainEmpty"},
        {"a bell control character", "ab\acd" + kEnd, "CantContainEmpty"},
        {"a delete control character", "ab\x7F" + kEnd, "CantContainEmpty"},
        {"a C1 control character", "ab\u0085" + kEnd, "CantContainEmpty"},
        {"a right-to-left override", "ab\u202Ecd" + kEnd, "CantContainEmpty"},
        {"a zero width space inside", "ab\u200Bcd" + kEnd, "CantContainEmpty"},
        {"only zero width spaces", "\u200B\u200B" + kEnd, "CantContainEmpty"},
        {"only Hangul fillers", "\u3164\u3164" + kEnd, "CantContainEmpty"},
        {"a byte-order mark", "\uFEFFKane" + kEnd, "CantContainEmpty"},
        {"a braille blank", "\u2800" + kEnd, "CantContainEmpty"},
        {"broken UTF-8", std::string("ab\xC3") + kEnd, "CantContainEmpty"},
        {"an accented letter", "Zoë" + kEnd, std::nullopt},
        {"digits and a hyphen", "K-9" + kEnd, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameRules::Check(c.displayed), c.message) << c.what;
    }
}

TEST(NameRules, TheEndCharacterItselfIsNoPartOfTheName) {
    // Whatever the last character is, it is dropped before the blank rule: an entry whose end
    // character is missing loses its last letter to the check, not the whole name.
    EXPECT_EQ(NameRules::Check("Kane "), std::nullopt);
    EXPECT_EQ(NameRules::Check("Ka ne"), "CantContainEmpty");
    EXPECT_TRUE(NameRules::IsBlankOrInvisible(NameRules::kEndCharacter));
}

}  // namespace
}  // namespace game
