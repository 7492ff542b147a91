// The sprite rasteriser: coverage at edges, fill rules, blending and PNG output.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Canvas.h"
#include "tests/support/TempPath.h"

namespace spritegen {
namespace {

// Draws simple shapes on small canvases and reads single pixels back to check coverage, winding,
// blending, strokes and PNG output. Each test builds a Path, hands it to Fill or Stroke and
// compares Pixel with a value worked out from the geometry. The rectangle cases run as a table,
// and the PNG test reads its file back with stb_image.
struct CoverCase {
    const char* what;
    float x, y, w, h;  // rectangle
    int px, py;        // pixel probed
    float alpha;       // expected coverage
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of CoverCase.
void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.what;
}

class RectCoverage : public ::testing::TestWithParam<CoverCase> {};

TEST_P(RectCoverage, MatchesTheAreaInsideThePixel) {
    const CoverCase& c = GetParam();
    Canvas canvas(16, 16);
    Path p;
    p.Rect(c.x, c.y, c.w, c.h);
    canvas.Fill(p, Color{1, 1, 1, 1});
    // The paint is opaque, so the pixel's alpha equals its coverage. A rectangle starting at x =
    // 2.5 covers half of pixel 2.
    EXPECT_NEAR(canvas.Pixel(c.px, c.py).a, c.alpha, 0.07f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, RectCoverage,
    ::testing::Values(CoverCase{"inside", 2, 2, 8, 8, 5, 5, 1.0f},
                      CoverCase{"outside", 2, 2, 8, 8, 12, 12, 0.0f},
                      CoverCase{"half a pixel across", 2.5f, 2, 8, 8, 2, 5, 0.5f},
                      CoverCase{"quarter pixel down", 2, 2.75f, 8, 8, 5, 2, 0.25f},
                      CoverCase{"corner quarter", 2.5f, 2.5f, 8, 8, 2, 2, 0.25f},
                      CoverCase{"thin sliver", 4.2f, 0, 0.3f, 16, 4, 8, 0.3f}),
    [](const auto& info) {
        // Test names may not contain spaces, so "corner quarter" becomes "corner_quarter".
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(CanvasFill, OverlappingPiecesMergeWhateverTheirWinding) {
    Canvas c(20, 20);
    Path p;
    p.Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});  // one way round
    // Pixel (10, 10) lies in both squares. Summing their opposite windings would give zero there
    // and leave a hole.
    p.Polygon({{8, 8}, {8, 18}, {18, 18}, {18, 8}});  // the other way round
    c.Fill(p, Color{1, 0, 0, 1});
    EXPECT_NEAR(c.Pixel(10, 10).a, 1.0f, 1e-3f) << "the overlap must not cancel out";
}

TEST(CanvasFill, EvenOddLeavesHoles) {
    Canvas c(20, 20);
    Path p;
    p.Circle({10, 10}, 8).Circle({10, 10}, 3);
    // The last argument selects the even-odd rule. The centre is inside both circles and stays
    // empty, while (10, 4) lies between the radii 3 and 8 and is filled.
    c.Fill(p, Color{1, 1, 1, 1}, Blend::Over, true);
    EXPECT_LT(c.Pixel(10, 10).a, 0.01f);
    EXPECT_GT(c.Pixel(10, 4).a, 0.99f);
}

TEST(CanvasBlend, AtopPaintsOnlyOverExistingPaint) {
    Canvas c(10, 10);
    Path left;
    left.Rect(0, 0, 5, 10);
    c.Fill(left, Color{0, 0, 1, 1});
    Path all;
    all.Rect(0, 0, 10, 10);
    c.Fill(all, Color{1, 0, 0, 1}, Blend::Atop);
    EXPECT_NEAR(c.Pixel(2, 5).r, 1.0f, 1e-3f);
    EXPECT_NEAR(c.Pixel(2, 5).a, 1.0f, 1e-3f);
    EXPECT_LT(c.Pixel(8, 5).a, 1e-3f) << "atop must not paint empty canvas";
}

TEST(CanvasStroke, CoversTheLineWidth) {
    Canvas c(40, 20);
    Path line;
    line.MoveTo({5, 10}).LineTo({35, 10});
    // A width of 4 around y = 10 covers y from 8 to 12, so rows 9 and 11 are full and row 13 is
    // clear.
    c.Stroke(line, 4.0f, Color{1, 1, 1, 1}, Blend::Over, Cap::Butt);
    EXPECT_GT(c.Pixel(20, 9).a, 0.99f);
    EXPECT_GT(c.Pixel(20, 11).a, 0.99f);
    EXPECT_LT(c.Pixel(20, 13).a, 0.01f);
    EXPECT_LT(c.Pixel(2, 10).a, 0.01f) << "butt caps end at the end points";
}

TEST(CanvasPng, RoundTripsThroughStbImage) {
    Canvas c(8, 4);
    Path p;
    p.Rect(0, 0, 4, 4);
    c.Fill(p, Color{1, 0.5f, 0, 1});
    std::string path = bulwark::test::TempPath("canvas.png").string();
    ASSERT_TRUE(c.SavePng(path));
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &comp, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(px[0], 255);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[3], 255);
    // Row 1, column 6 is pixel 14. At four bytes each its alpha is byte 59.
    EXPECT_EQ(px[(1 * 8 + 6) * 4 + 3], 0) << "unpainted pixels stay transparent";
    stbi_image_free(px);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace spritegen
