// Every sprite decodes at the size the interface lays it out at, and icons keep a
// transparent surround around a visible picture.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>

#include "ExpectedContent.h"

namespace contenttest {

// GoogleTest finds this overload through the namespace of SpriteSpec, so it has to stay outside
// the unnamed namespace below; failures then show the path instead of raw bytes.
void PrintTo(const SpriteSpec& s, std::ostream* os) {
    *os << s.path;
}

namespace {

class SpriteFile : public ::testing::TestWithParam<SpriteSpec> {};

TEST_P(SpriteFile, DecodesAtItsSize) {
    const SpriteSpec& s = GetParam();
    int w = 0, h = 0, comp = 0;
    // The final 4 makes stb_image return RGBA whatever the file stores, so alpha sits at i * 4 + 3
    // throughout.
    unsigned char* px =
        stbi_load(ContentPath("sprites/" + s.path + ".png").c_str(), &w, &h, &comp, 4);
    ASSERT_NE(px, nullptr) << s.path << ": " << stbi_failure_reason();
    EXPECT_EQ(w, s.width);
    EXPECT_EQ(h, s.height);
    size_t visible = 0, opaque = 0;
    for (int i = 0; i < w * h; ++i) {
        visible += px[i * 4 + 3] > 16;
        opaque += px[i * 4 + 3] == 255;
    }
    if (s.opaque) {
        EXPECT_EQ(opaque, static_cast<size_t>(w * h)) << "a full-screen picture has no holes";
    } else {
        // The corners are worked out from the decoded w and h, so they stay inside the buffer even
        // when the size checks above have failed.
        for (int corner : {0, w - 1, (h - 1) * w, h * w - 1})
            EXPECT_EQ(px[corner * 4 + 3], 0) << s.path << " corner";
        // More than 4% must show: a 256 by 256 icon has 65536 pixels, so at least 2622 need alpha
        // above 16.
        EXPECT_GT(visible, static_cast<size_t>(w * h) / 25) << s.path << " is nearly empty";
    }
    // A picture, not a flat fill: some variety of colour among the visible pixels.
    std::set<int> colours;
    for (int i = 0; i < w * h && colours.size() < 8; ++i)
        if (px[i * 4 + 3] > 200)
            colours.insert(px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
    // Tint masks are one colour by design.
    static const std::set<std::string> masks = {"ui/Circle", "ui/CooldownMask", "ui/Glow",
                                                "ui/GlowFrame", "effects/Shadow"};
    if (!masks.count(s.path)) {
        EXPECT_GE(colours.size(), 2u) << s.path;
    }
    // Every check after the null test is an EXPECT, which carries on after a failure, so the
    // buffer is always released here.
    stbi_image_free(px);
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteFile, ::testing::ValuesIn(Sprites()), [](const auto& info) {
    std::string n = info.param.path;
    // Test names may hold only letters, digits and underscores, so "ui/Bar" becomes "ui_Bar".
    for (char& c : n)
        if (c == '/') c = '_';
    return n;
});

TEST(SpriteFolders, HoldOnlyExpectedSprites) {
    std::set<std::string> expected;
    for (const SpriteSpec& s : Sprites())
        expected.insert(s.path + ".png");
    size_t found = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ContentPath("sprites"))) {
        if (!entry.is_regular_file()) continue;
        std::string rel =
            std::filesystem::relative(entry.path(), ContentPath("sprites")).generic_string();
        EXPECT_TRUE(expected.count(rel)) << rel << " is not an expected sprite";
        ++found;
    }
    // Stray files fail above; equal counts then show that none is missing.
    EXPECT_EQ(found, expected.size());
}

}  // namespace
}  // namespace contenttest
