// Soldier ranks 1..10: chevrons, then bars, then stars, from bronze through silver to gold.
#include <cmath>
#include <cstdio>

#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace {

// Three 0xRRGGBB tones that MetalPaint spreads from top to bottom. The light tone also serves as a
// star's highlight and the dark one as a bar's groove.
struct Metal {
    uint32_t light, mid, dark;
};
const Metal kBronze{0xe0a86a, 0xa86a34, 0x5a3418};
const Metal kSilver{0xf0f2f4, 0xa8b0b8, 0x50565e};
const Metal kGold{0xfff0a0, 0xe0b030, 0x7a5210};

// y0 and y1 are canvas coordinates, not fractions of the shape, so each caller passes the top and
// bottom of its own shape to get the full range of tones.
Paint MetalPaint(const Metal& m, float y0, float y1) {
    return Paint::Linear({0, y0}, {0, y1},
                         {{0, Hex(m.light)}, {0.5f, Hex(m.mid)}, {1, Hex(m.dark)}});
}

// y is a reference height, not the top: the peak lies at y - 16 and the arm ends reach y + 62.
// Chevron(c, 104, ...) therefore covers 88 to 166.
void Chevron(Canvas& c, float y, const Metal& m) {
    Path p;
    p.Polygon(
        {{40, y + 34}, {128, y - 16}, {216, y + 34}, {216, y + 62}, {128, y + 12}, {40, y + 62}});
    c.Fill(p, MetalPaint(m, y - 16, y + 62));
}

// A quadratic curve goes only halfway to its control point, so the lower edge dips to y + 44 in
// the middle, not to y + 64.
void Rocker(Canvas& c, float y, const Metal& m) {
    Path p;
    p.MoveTo({40, y})
        .QuadTo({128, y + 40}, {216, y})
        .LineTo({216, y + 24})
        .QuadTo({128, y + 64}, {40, y + 24})
        .Close();
    c.Fill(p, MetalPaint(m, y, y + 64));
}

void Bar(Canvas& c, float y, const Metal& m) {
    Path p;
    p.RoundRect(52, y, 152, 40, 6);
    c.Fill(p, MetalPaint(m, y, y + 40));
    Path groove;
    groove.RoundRect(64, y + 10, 128, 20, 4);
    c.Stroke(groove, 3, Hex(m.dark, 0.6f));
}

void StarAt(Canvas& c, vec2 p, float r, const Metal& m) {
    Path s;
    s.Star(p, r, r * 0.42f, 5);
    c.Fill(s, MetalPaint(m, p.y - r, p.y + r));
    Path hl;
    hl.Star(p + vec2(-r * 0.05f, -r * 0.08f), r * 0.55f, r * 0.22f, 5);
    c.Fill(hl, Hex(m.light, 0.5f));
}

void Wreath(Canvas& c, const Metal& m) {
    // Two laurel branches rising from the bottom round both sides.
    const vec2 centre{128, 138};
    const float r = 94.0f, kDeg = 3.14159265f / 180.0f;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 8; ++i) {
            // Canvas y points down, so 90 degrees is the bottom and 180 the left. The eight leaves
            // run from 100 to 233 degrees, which leaves the top of the wreath open.
            float a = 100.0f + 19.0f * i;  // from the bottom, up the left side
            if (side > 0) a = 180.0f - a;  // mirrored for the right side
            vec2 p = centre + r * vec2(std::cos(a * kDeg), std::sin(a * kDeg));
            Path leaf;
            // The leaf follows the circle's tangent, a + 90, and leans 28 degrees off it. The lean
            // changes sign with the side, which keeps the two branches mirror images.
            leaf.Ellipse(p, 17, 8, a + 90.0f + side * 28.0f);
            c.Fill(leaf, MetalPaint(m, p.y - 17, p.y + 17));
        }
    Path ribbon;
    ribbon.Polygon({{104, 226}, {128, 214}, {152, 226}, {146, 240}, {128, 230}, {110, 240}});
    c.Fill(ribbon, Hex(0x8a2a22));
}

// Later shapes cover earlier ones, so rank 10 draws its wreath before the stars. A level outside 1
// to 10 gets no art.
Canvas Rank(int level) {
    Canvas c(256, 256);
    switch (level) {
        case 1:
            Chevron(c, 104, kBronze);
            break;
        case 2:
            Chevron(c, 72, kBronze);
            Chevron(c, 130, kBronze);
            break;
        case 3:
            Chevron(c, 50, kBronze);
            Chevron(c, 104, kBronze);
            Chevron(c, 158, kBronze);
            break;
        case 4:
            Chevron(c, 30, kSilver);
            Chevron(c, 78, kSilver);
            Chevron(c, 126, kSilver);
            Rocker(c, 178, kSilver);
            break;
        case 5:
            Chevron(c, 20, kSilver);
            Chevron(c, 64, kSilver);
            Chevron(c, 108, kSilver);
            Rocker(c, 150, kSilver);
            Rocker(c, 190, kSilver);
            break;
        case 6:
            Bar(c, 108, kSilver);
            break;
        case 7:
            Bar(c, 78, kSilver);
            Bar(c, 138, kSilver);
            break;
        case 8:
            StarAt(c, {128, 132}, 84, kGold);
            break;
        case 9:
            StarAt(c, {76, 132}, 56, kGold);
            StarAt(c, {180, 132}, 56, kGold);
            break;
        case 10:
            Wreath(c, kGold);
            StarAt(c, {128, 86}, 40, kGold);
            StarAt(c, {84, 150}, 36, kGold);
            StarAt(c, {172, 150}, 36, kGold);
            break;
        default:
            break;
    }
    return FinishIcon(c);
}

}  // namespace

std::vector<SpriteJob> RankSprites() {
    std::vector<SpriteJob> jobs;
    for (int level = 1; level <= 10; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "Rank_%02d", level);
        // The level is captured by value because drawing happens later, when the loop variable is
        // gone. Rank has a fixed canvas, so the size arguments are ignored and must stay 256 x 256
        // here.
        jobs.push_back({"ranks", name, 256, 256, [level](int, int) { return Rank(level); }});
    }
    return jobs;
}

}  // namespace spritegen
