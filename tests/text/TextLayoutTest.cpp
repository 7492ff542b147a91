// Fonts found at run time, glyph coverage for Latin, Cyrillic and Hangul, the glyph atlas, and
// layout: wrapping (by word, and per syllable or character where a word does not fit),
// alignment, line spacing and missing fonts.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "tests/support/TempPath.h"

namespace engine {
namespace {

// The font library is made once per suite and shared by its tests, so fonts are not loaded again
// for each; the atlas is new for every test. WrapTest and AlignTest inherit the set-up and, being
// suites of their own, each get a library of their own.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    // ASSERT cannot be used in a function that returns a value, so a missing font is only recorded
    // here and null comes back. Callers follow with ASSERT_TRUE before they dereference it.
    std::shared_ptr<Font> Need(const std::string& name) {
        std::string error;
        auto f = library->Get(name, &error);
        EXPECT_TRUE(f) << error;
        return f;
    }
    // Width of `text` set on one line.
    float Width(const Font& font, const std::string& text, int size = 32) {
        // WrapTest measures with the default size here but lays out with TextSettings' own
        // default, so the two sizes have to agree.
        TextSettings s;
        s.pixelSize = size;
        s.wrap = false;
        return LayoutText(font, atlas, text, s).size.x;
    }
    // The text of each line of a layout.
    static std::vector<std::string> Lines(const std::string& text, const TextLayoutResult& r) {
        // A line's `first` and `count` are in characters, not bytes, so the text is decoded before
        // it is cut. In "방어선을지켜라" the second line starts at character 3, which is byte 9.
        const std::u32string u = DecodeUtf8(text);
        std::vector<std::string> out;
        for (const TextLine& l : r.lines)
            out.push_back(EncodeUtf8(u.substr(l.first, l.count)));
        return out;
    }
    static FontLibrary* library;
    GlyphAtlas atlas{1024};
};
FontLibrary* TextTest::library = nullptr;

TEST_F(TextTest, FontsCoverTheirScripts) {
    // An empty `lacks` simply runs its loop zero times. That DejaVuSans lacks Hangul is also what
    // the fallback test below rests on.
    const struct {
        const char* font;
        std::u32string has;
        std::u32string lacks;
    } cases[] = {
        {"NanumGothic", U"Aa가힣한글ЖжЯя", U""},
        {"NanumSquare", U"Aa가힣방어선", U""},
        {"NanumSquareB", U"Aa가힣", U""},
        {"DejaVuSans", U"AaЖжЯяРубеж", U"가힣"},
    };
    for (const auto& c : cases) {
        auto f = Need(c.font);
        ASSERT_TRUE(f);
        for (char32_t ch : c.has)
            EXPECT_TRUE(f->HasGlyph(ch))
                << c.font << " U+" << std::hex << static_cast<uint32_t>(ch);
        for (char32_t ch : c.lacks)
            EXPECT_FALSE(f->HasGlyph(ch)) << c.font;
    }
}

TEST_F(TextTest, EveryHangulSyllableIsInNanumGothic) {
    auto f = Need("NanumGothic");
    ASSERT_TRUE(f);
    // The range holds 11172 syllables, so the gaps are counted and checked once instead of
    // printing a failure for each.
    int missing = 0;
    for (char32_t c = 0xAC00; c <= 0xD7A3; ++c)
        missing += f->HasGlyph(c) ? 0 : 1;
    EXPECT_EQ(missing, 0);
}

TEST_F(TextTest, DefaultFaceFallsBackToHangul) {
    std::string error;
    auto f = library->Default(&error);
    ASSERT_TRUE(f) << error;
    // HasGlyph asks this face alone, while FaceFor also looks through the fallbacks, so the first
    // says no and the second finds NanumGothic.
    EXPECT_FALSE(f->HasGlyph(U'가'));
    ASSERT_NE(f->FaceFor(U'가'), nullptr);
    EXPECT_EQ(f->FaceFor(U'가')->Name(), "NanumGothic");
    TextSettings s;
    // Seven Latin letters and three syllables give the ten quads expected below; the space adds
    // none.
    TextLayoutResult r = LayoutText(*f, atlas, "Bulwark 방어선", s);
    EXPECT_EQ(r.missingGlyphs, 0);
    EXPECT_EQ(r.quads.size(), 10u);  // every visible character, no space
}

TEST_F(TextTest, MissingFontIsReportedByNameOnce) {
    // Marks the end of the log, so lines written by earlier tests are not counted.
    const uint64_t since = Log::NextIndex();
    std::string error;
    EXPECT_FALSE(library->Get("NanumImaginary", &error));
    EXPECT_NE(error.find("NanumImaginary"), std::string::npos) << error;
    // The second request must fail with nothing new in the log, which is why exactly one line is
    // expected below.
    EXPECT_FALSE(library->Get("NanumImaginary", &error));
    int lines = 0;
    for (const LogLine& l : Log::LinesSince(since))
        lines += l.text.find("NanumImaginary") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TextTest, CorruptFontFileIsNamed) {
    const auto dir = bulwark::test::TempPath("fonts");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "BrokenFace.ttf") << "definitely not a font";
    // A library of its own, so the folder with the broken file never joins the search path of the
    // shared one.
    FontLibrary lib;
    lib.AddSearchPath(dir.string());
    std::string error;
    EXPECT_FALSE(lib.Get("BrokenFace", &error));
    EXPECT_NE(error.find("BrokenFace"), std::string::npos) << error;
    EXPECT_NE(error.find("not a font"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

// One text, the width it is given and the lines it must give. The expected lines show what a break
// keeps: a space or newline at the break belongs to neither line, while a hyphen stays at the end
// of the first.
struct WrapCase {
    // Shown in failure messages. The test's registered name is caseN instead, since GoogleTest
    // names may not hold spaces.
    const char* name;
    const char* font;
    std::string text;
    std::string fitsOnALine;  // the box is as wide as this text (plus a hair)
    std::vector<std::string> expected;
};

class WrapTest : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, BreaksWhereExpected) {
    const WrapCase& c = GetParam();
    auto font = Need(c.font);
    ASSERT_TRUE(font);
    TextSettings s;
    // The half pixel keeps rounding from pushing out a text that fits exactly. The height of zero
    // must not drop lines: "one word per line" still expects three.
    s.box = {Width(*font, c.fitsOnALine) + 0.5f, 0.0f};
    TextLayoutResult r = LayoutText(*font, atlas, c.text, s);
    EXPECT_EQ(Lines(c.text, r), c.expected) << c.name;
    for (const TextLine& l : r.lines)
        EXPECT_LE(l.width, s.box.x) << c.name;
}

// Worked cases: in a box as wide as "wall", "wallwallwa" has no place to break and is cut into 4,
// 4 and 2 letters. "Пистолеты-пул" would fit, but the break goes back to the hyphen rather than
// splitting the second half. In "anti-tank gun" both the hyphen and the space fit, and the later
// one, the space, is taken. The seven syllables of "방어선을지켜라" fall into 3, 3 and 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        WrapCase{"fits", "DejaVuSans", "hold the wall", "hold the wall", {"hold the wall"}},
        WrapCase{"breaks at the last space that fits",
                 "DejaVuSans",
                 "hold the wall",
                 "hold the",
                 {"hold the", "wall"}},
        WrapCase{
            "one word per line", "DejaVuSans", "hold the wall", "hold", {"hold", "the", "wall"}},
        WrapCase{"a long word breaks between letters",
                 "DejaVuSans",
                 "wallwallwa",
                 "wall",
                 {"wall", "wall", "wa"}},
        WrapCase{"newline always breaks",
                 "DejaVuSans",
                 "gold\ngems",
                 "gold gems gold",
                 {"gold", "gems"}},
        WrapCase{"empty line kept", "DejaVuSans", "a\n\nb", "abc", {"a", "", "b"}},
        WrapCase{"Cyrillic breaks at spaces",
                 "DejaVuSans",
                 "Защитите стену",
                 "Защитите",
                 {"Защитите", "стену"}},
        WrapCase{"a hyphenated word breaks after its hyphen",
                 "DejaVuSans",
                 "Пистолеты-пулемёты",
                 "Пистолеты-пул",
                 {"Пистолеты-", "пулемёты"}},
        WrapCase{"a later space wins over an earlier hyphen",
                 "DejaVuSans",
                 "anti-tank gun",
                 "anti-tank gu",
                 {"anti-tank", "gun"}},
        WrapCase{"Korean breaks at spaces first",
                 "NanumGothic",
                 "성벽을 지켜라",
                 "성벽을 지",
                 {"성벽을", "지켜라"}},
        WrapCase{"Hangul breaks per syllable where needed",
                 "NanumGothic",
                 "방어선을지켜라",
                 "방어선",
                 {"방어선", "을지켜", "라"}},
        WrapCase{
            "mixed scripts", "NanumGothic", "Wave 10 웨이브", "Wave 10", {"Wave 10", "웨이브"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// No syllable fits in one pixel, yet each line must take at least one character, or the layout
// would lose text or never get to its end.
TEST_F(TextTest, NarrowBoxStillPlacesOneCharacterPerLine) {
    auto font = Need("NanumGothic");
    ASSERT_TRUE(font);
    TextSettings s;
    s.box = {1.0f, 0.0f};
    TextLayoutResult r = LayoutText(*font, atlas, "가나다", s);
    EXPECT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.quads.size(), 3u);
}

// The slack is the part of the box the text leaves free: a share of 0 puts it at the left or top,
// 0.5 in the middle, 1 at the right or bottom.
struct AlignCase {
    HorizontalAlign h;
    VerticalAlign v;
    float expectedX;  // as a share of the horizontal slack
    float expectedY;  // as a share of the vertical slack
};

class AlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, PlacesLinesInTheBox) {
    const AlignCase& c = GetParam();
    auto font = Need("DejaVuSans");
    ASSERT_TRUE(font);
    TextSettings s;
    s.box = {400.0f, 300.0f};
    s.horizontal = c.h;
    s.vertical = c.v;
    // Two lines of different widths, so each must be aligned by its own width and not by that of
    // the block.
    TextLayoutResult r = LayoutText(*font, atlas, "Gold\nGems and grain", s);
    ASSERT_EQ(r.lines.size(), 2u);
    const FontMetrics m = font->Metrics(s.pixelSize);
    const float slackY = s.box.y - r.size.y;
    for (const TextLine& l : r.lines) {
        EXPECT_NEAR(l.x, std::floor((s.box.x - l.width) * c.expectedX + 0.01f), 1.0f);
    }
    // Vertical slack is shared by the block as a whole: with a block 60 high in the box of 300,
    // the middle moves the first baseline 120 below the ascender.
    EXPECT_NEAR(r.lines[0].baseline, m.ascender + slackY * c.expectedY, 1.0f);
    EXPECT_NEAR(r.lines[1].baseline - r.lines[0].baseline, m.lineHeight, 0.01f);
    for (const GlyphQuad& q : r.quads) {
        // Glyph shapes may reach slightly past their advance widths, so two pixels are allowed on
        // every side.
        EXPECT_GE(q.p0.x, -2.0f);
        EXPECT_LE(q.p1.x, s.box.x + 2.0f);
        EXPECT_GE(q.p0.y, -2.0f);
        EXPECT_LE(q.p1.y, s.box.y + 2.0f);
    }
}

// The first three cases use the same share on both axes; the last differs, so mixing up the axes
// would show there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignTest,
    ::testing::Values(AlignCase{HorizontalAlign::Left, VerticalAlign::Top, 0.0f, 0.0f},
                      AlignCase{HorizontalAlign::Center, VerticalAlign::Middle, 0.5f, 0.5f},
                      AlignCase{HorizontalAlign::Right, VerticalAlign::Bottom, 1.0f, 1.0f},
                      AlignCase{HorizontalAlign::Center, VerticalAlign::Top, 0.5f, 0.0f}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TextTest, LineSpacingAndSizeScaleTheLayout) {
    auto font = Need("NanumGothic");
    ASSERT_TRUE(font);
    TextSettings s;
    s.pixelSize = 20;
    TextLayoutResult one = LayoutText(*font, atlas, "가\n나", s);
    s.lineSpacing = 1.5f;
    TextLayoutResult wide = LayoutText(*font, atlas, "가\n나", s);
    const float step1 = one.lines[1].baseline - one.lines[0].baseline;
    const float step15 = wide.lines[1].baseline - wide.lines[0].baseline;
    // Only the step between baselines is compared, which leaves the height of the first line out
    // of the ratio.
    EXPECT_NEAR(step15, step1 * 1.5f, 0.01f);
    // Spacing goes back to 1 so that the second comparison changes the size alone.
    s.lineSpacing = 1.0f;
    s.pixelSize = 40;
    TextLayoutResult big = LayoutText(*font, atlas, "가\n나", s);
    // Twice the size gives about twice the width; rounding at each size need not scale exactly,
    // hence the two pixels.
    EXPECT_NEAR(big.size.x, one.size.x * 2.0f, 2.0f);
}

TEST_F(TextTest, AtlasCachesGlyphsAndOpensPagesWhenFull) {
    auto font = Need("NanumGothic");
    ASSERT_TRUE(font);
    // Pages of 128 by 128 hold 16384 pixels, while 40 cells of 48 by 48 would take 92160, so the
    // loop below has to open further pages.
    GlyphAtlas small(128);
    const AtlasGlyph& a = small.Get(*font, U'가', 48);
    const size_t count = small.GlyphCount();
    const AtlasGlyph& again = small.Get(*font, U'가', 48);
    // The same address, not just an equal glyph, shows that the entry came from the cache. It is
    // compared before more glyphs go in, and neither reference is used after that.
    EXPECT_EQ(&a, &again);
    EXPECT_EQ(small.GlyphCount(), count);
    // The first of these, U+AC00, is 가 itself and already cached, so 39 glyphs are new.
    for (char32_t c = 0xAC00; c < 0xAC00 + 40; ++c)
        small.Get(*font, c, 48);
    EXPECT_GT(small.PageCount(), 1u);
    // Each placed glyph's pixels are inside its page and not all empty.
    const AtlasGlyph& g = small.Get(*font, U'힣', 48);
    // `page` is signed: a negative value would turn into a huge index in the cast below, so the
    // test stops here first.
    ASSERT_GE(g.page, 0);
    EXPECT_LE(g.x + g.width, small.PageSize());
    EXPECT_LE(g.y + g.height, small.PageSize());
    const AtlasPage& page = small.Page(static_cast<size_t>(g.page));
    // Pixels lie row by row: in a page 128 wide, x 5 and y 2 are at 2 * 128 + 5 = 261. Only values
    // above 128 count as ink, so faint edges alone do not pass.
    int ink = 0;
    for (int y = g.y; y < g.y + g.height; ++y) {
        for (int x = g.x; x < g.x + g.width; ++x)
            ink += page.pixels[static_cast<size_t>(y) * page.size + x] > 128;
    }
    EXPECT_GT(ink, 20);
}

TEST_F(TextTest, CharacterNoFaceHasIsCountedAndDrawnAsReplacement) {
    auto font = Need("DejaVuSans");
    ASSERT_TRUE(font);
    TextSettings s;
    // \U takes exactly eight hex digits, so the B after them is a letter of its own. The text is
    // three characters: A, one that is missing, and B.
    TextLayoutResult r = LayoutText(*font, atlas, "A\U0001F9DFB", s);  // a zombie emoji between
    EXPECT_EQ(r.missingGlyphs, 1);
    // The missing character still gets a quad, so the letters around it do not close up.
    EXPECT_EQ(r.quads.size(), 3u);
}

// Valid sequences decode to one character each: EA B0 80 gives U+AC00. In a broken one every byte
// is replaced singly, as decoding moves on by one byte and tries again: the two bytes of the
// sequence cut short give two U+FFFD, not one.
TEST(Utf8Test, DecodesAndRepairsSequences) {
    const struct {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"abc", U"abc"},
        {"\xEA\xB0\x80\xD0\x96", U"가Ж"},
        {"\xF0\x9F\xA7\x9F", U"\U0001F9DF"},
        {"a\xFFz", U"a\uFFFDz"},                  // stray byte
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},  // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xEA\xB0", U"\uFFFD\uFFFD"},            // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
    }
    std::string s = "방어";
    // Takes off a whole character, here three bytes; removing one byte would leave a broken
    // sequence.
    PopBackUtf8(s);
    EXPECT_EQ(s, "방");
    // Two syllables, a space and four letters make 7 characters, though the string is 11 bytes
    // long.
    EXPECT_EQ(Utf8Length("방어 Wall"), 7u);
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("Рубеж 방어")), "Рубеж 방어");
}

}  // namespace
}  // namespace engine
