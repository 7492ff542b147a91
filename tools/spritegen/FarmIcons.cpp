// Icons of the farm's crops and products.
#include <cmath>

#include "ResourceArt.h"
#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace {

// Draws the farm icons from hand-placed points on 256 by 256 canvases, y growing downward. Leaf,
// Stem and Round supply the parts that several plants share, and each icon adds its own outlines.
// Painting order sets the depth: stalks drawn before a fruit have their ends hidden by it, and
// surface marks come after the body because Atop paints only where paint already lies. Each
// drawing returns the result of FinishIcon, and FarmSprites wraps the functions as jobs without
// running them.
const vec2 kC{128, 128};

// Lays the blade out along +x from base and turns every point about base, so 0 degrees points
// right and -90 straight up. A quadratic curve reaches only half way to its control point: with
// width 22 the blade bulges 11 to each side. The Lit range is in canvas coordinates and does not
// turn with the leaf.
void Leaf(Canvas& c, vec2 base, float len, float width, float degrees, Color col) {
    Affine t = Affine::Around(base, degrees);
    Path p;
    p.MoveTo(t(base))
        .QuadTo(t(base + vec2(len * 0.5f, -width)), t(base + vec2(len, 0)))
        .QuadTo(t(base + vec2(len * 0.5f, width)), t(base))
        .Close();
    c.Fill(p, Lit(col, base.y - width, base.y + width, 1.25f, 0.75f));
    Path vein;
    vein.MoveTo(t(base)).LineTo(t(base + vec2(len * 0.85f, 0)));
    c.Stroke(vein, 2, Shade(col, 0.7f));
}

// ctrl pulls the curve without lying on it; the middle is (a + 2 ctrl + b) / 4. The first cherry
// stem, with ctrl (110, 90), passes through (116.5, 96).
void Stem(Canvas& c, vec2 a, vec2 ctrl, vec2 b, float width, Color col) {
    Path p;
    p.MoveTo(a).QuadTo(ctrl, b);
    c.Stroke(p, width, col);
}

void Round(Canvas& c, vec2 centre, vec2 r, Color col, float sheen = 0.5f) {
    Path p;
    p.Ellipse(centre, r.x, r.y);
    c.Fill(p, Paint::Radial(centre + vec2(-r.x * 0.35f, -r.y * 0.4f), std::max(r.x, r.y) * 1.5f,
                            {{0, Shade(col, 1.35f)}, {0.5f, col}, {1, Shade(col, 0.55f)}}));
    if (sheen > 0) Sheen(c, centre + vec2(-r.x * 0.35f, -r.y * 0.4f), r * 0.35f, -30, sheen);
}

// Shared by several icons so that their leaves and stalks match; a change here recolours all of
// them.
const Color kLeaf = Hex(0x5f8a3a);
const Color kStem = Hex(0x6a4a2a);

Canvas Mushroom() {
    Canvas c(256, 256);
    Path stem;
    stem.MoveTo({104, 210})
        .QuadTo({100, 150}, {110, 124})
        .LineTo({150, 124})
        .QuadTo({158, 160}, {156, 210})
        .Close();
    c.Fill(stem, Lit(Hex(0xe6dcc0), 124, 210));
    Path cap;
    // Painted over the stem. The lower edge sags to y 145 in the middle, hiding the stem's flat
    // top at 124.
    cap.MoveTo({34, 136})
        .CubicTo({40, 40}, {216, 40}, {222, 136})
        .QuadTo({128, 154}, {34, 136})
        .Close();
    c.Fill(cap, Lit(Hex(0x9a4a2e), 50, 150, 1.35f, 0.65f));
    for (vec2 s : {vec2{88, 92}, vec2{140, 72}, vec2{178, 104}, vec2{118, 118}}) {
        Path spot;
        spot.Ellipse(s, 12, 8);
        c.Fill(spot, Hex(0xf0e6cc), Blend::Atop);
    }
    Sheen(c, {96, 78}, {40, 20}, -20, 0.4f);
    return FinishIcon(c);
}

Canvas Cherry() {
    Canvas c(256, 256);
    // Both stems meet at (150, 44), where the leaf also starts. Their lower ends lie inside the
    // cherries, which are painted afterwards and hide them.
    Stem(c, {96, 160}, {110, 90}, {150, 44}, 6, kStem);
    Stem(c, {170, 176}, {168, 100}, {150, 44}, 6, kStem);
    Leaf(c, {150, 46}, 70, 22, -20, kLeaf);
    Round(c, {90, 176}, {46, 44}, Hex(0xb0202a));
    Round(c, {168, 190}, {44, 42}, Hex(0x9a1822));
    return FinishIcon(c);
}

Canvas BellPepper() {
    Canvas c(256, 256);
    Path body;
    // The outline is symmetric about x = 128: a point at x has its partner at 256 - x, for example
    // 206 and 50. Move both to keep the shape even. The three curves along the bottom form the
    // lobes.
    body.MoveTo({128, 72})
        .CubicTo({206, 52}, {226, 130}, {196, 192})
        .QuadTo({176, 232}, {150, 214})
        .QuadTo({128, 236}, {106, 214})
        .QuadTo({80, 232}, {60, 192})
        .CubicTo({30, 130}, {50, 52}, {128, 72})
        .Close();
    c.Fill(body, Paint::Radial({100, 110}, 150,
                               {{0, Hex(0xe8503a)}, {0.6f, Hex(0xb8281e)}, {1, Hex(0x6a1010)}}));
    Path groove;
    groove.MoveTo({128, 80}).QuadTo({122, 150}, {128, 214});
    c.Stroke(groove, 5, Hex(0x7a1410, 0.7f));
    Sheen(c, {92, 116}, {22, 46}, 10, 0.5f);
    Path stem;
    stem.MoveTo({120, 78})
        .QuadTo({118, 50}, {140, 34})
        .LineTo({148, 42})
        .QuadTo({132, 56}, {136, 80})
        .Close();
    c.Fill(stem, Lit(Hex(0x4f7a2a), 34, 80));
    Path cap;
    // Covers the joint between the stem's foot and the body, so it has to come after both.
    cap.Ellipse({128, 78}, 32, 12);
    c.Fill(cap, Hex(0x4f7a2a));
    return FinishIcon(c);
}

Canvas Strawberry() {
    Canvas c(256, 256);
    Path body;
    body.MoveTo({128, 228})
        .CubicTo({60, 200}, {26, 120}, {60, 86})
        .QuadTo({128, 60}, {196, 86})
        .CubicTo({230, 120}, {196, 200}, {128, 228})
        .Close();
    c.Fill(body, Paint::Radial({104, 110}, 150,
                               {{0, Hex(0xf0584a)}, {0.6f, Hex(0xc0222a)}, {1, Hex(0x701018)}}));
    for (int i = 0; i < 18; ++i) {
        // Integer division gives rows of five, with three seeds in the last. Odd rows shift 12 to
        // the right to stagger the seeds: i = 7 is row 1, column 2, at (140, 134).
        float row = static_cast<float>(i / 5), col = static_cast<float>(i % 5);
        vec2 p{76 + col * 26 + (static_cast<int>(row) % 2) * 12, 106 + row * 28};
        if (glm::length(p - vec2(128, 140)) > 80) continue;
        Path seed;
        seed.Ellipse(p, 4, 6);
        c.Fill(seed, Hex(0xf0d060), Blend::Atop);
    }
    Sheen(c, {90, 110}, {24, 34}, 20, 0.45f);
    Path top;
    // The leaf crown comes after the seeds and the sheen so that it lies on top of them, and the
    // stem then rises from its middle.
    top.Star({128, 80}, 48, 18, 6, -90);
    c.Fill(top, Lit(Hex(0x4f8a2a), 40, 110));
    Stem(c, {128, 72}, {126, 50}, {138, 34}, 7, Hex(0x4f7a2a));
    return FinishIcon(c);
}

Canvas Tomato() {
    Canvas c(256, 256);
    Round(c, {128, 144}, {96, 82}, Hex(0xc8362a), 0.55f);
    Path top;
    // The crown's centre is 14 below the fruit's top at y 62, so its upper points stick out above
    // the fruit while the others lie on it.
    top.Star({128, 76}, 44, 14, 5, -90);
    c.Fill(top, Lit(Hex(0x4f8a2a), 40, 100));
    Stem(c, {128, 72}, {130, 52}, {140, 40}, 8, Hex(0x4f7a2a));
    return FinishIcon(c);
}

Canvas Chili() {
    Canvas c(256, 256);
    Path body;
    body.MoveTo({72, 64})
        .CubicTo({96, 40}, {130, 66}, {150, 110})
        .CubicTo({172, 160}, {200, 196}, {224, 222})
        .CubicTo({180, 222}, {130, 190}, {100, 140})
        .CubicTo({82, 110}, {60, 90}, {72, 64})
        .Close();
    c.Fill(body, Lit(Hex(0x4f9a32), 60, 220, 1.35f, 0.6f));
    Sheen(c, {120, 100}, {14, 46}, -40, 0.55f);
    Path stem;
    stem.MoveTo({74, 66}).QuadTo({56, 46}, {60, 24});
    c.Stroke(stem, 9, Hex(0x3a5a20));
    Path cap;
    // Tilted to follow the pod's shoulder and painted last, over the place where the stem enters
    // the body.
    cap.Ellipse({80, 66}, 22, 14, -40);
    c.Fill(cap, Hex(0x3a6a22));
    return FinishIcon(c);
}

Canvas Onion() {
    Canvas c(256, 256);
    Path body;
    body.MoveTo({128, 50})
        .CubicTo({150, 96}, {222, 110}, {214, 168})
        .CubicTo({206, 220}, {50, 220}, {42, 168})
        .CubicTo({34, 110}, {106, 96}, {128, 50})
        .Close();
    c.Fill(body, Paint::Radial({104, 130}, 140,
                               {{0, Hex(0xe8b070)}, {0.6f, Hex(0xb87a3a)}, {1, Hex(0x6a3a18)}}));
    // All skin lines start at the neck and fan out, k setting side and spread. For k = 0.6 the
    // control is x = 218 and the end 164, so the line passes x = 182 at its middle. Atop trims
    // whatever leaves the bulb.
    for (float k : {-0.6f, -0.25f, 0.25f, 0.6f}) {
        Path line;
        line.MoveTo({128, 60}).QuadTo({128 + k * 150, 150}, {128 + k * 60, 206});
        c.Stroke(line, 3, Hex(0x7a4a20, 0.6f), Blend::Atop);
    }
    Sheen(c, {96, 140}, {20, 36}, 15, 0.45f);
    Path roots;
    for (int i = -2; i <= 2; ++i)
        roots.MoveTo({128, 208}).LineTo({128.0f + i * 9, 230});
    c.Stroke(roots, 3, Hex(0xd8c8a0));
    Stem(c, {128, 54}, {124, 34}, {112, 20}, 8, Hex(0x6a8a3a));
    return FinishIcon(c);
}

Canvas Carrot() {
    Canvas c(256, 256);
    // With the extra -40 the leaves point at -100, -80 and -60 degrees, a fan around nearly
    // upright. They are painted first so the root covers their bases.
    for (float a : {-60.0f, -40.0f, -20.0f})
        Leaf(c, {92, 84}, 74, 16, a - 40, kLeaf);
    Path body;
    body.MoveTo({70, 96})
        .QuadTo({96, 60}, {128, 84})
        .LineTo({214, 216})
        .QuadTo({196, 208}, {70, 96})
        .Close();
    c.Fill(body, Paint::Linear({80, 70}, {130, 120}, {{0, Hex(0xf8a048)}, {1, Hex(0xc8601a)}}));
    for (int i = 0; i < 5; ++i) {
        float t = 0.2f + 0.14f * i;
        // Steps p along the root from shoulder to tip. The factor 1 - t shortens each ridge as the
        // root narrows: 0.8 of full size at t = 0.2, but 0.24 at t = 0.76.
        vec2 p = vec2(96, 86) + (vec2(214, 216) - vec2(96, 86)) * t;
        Path ridge;
        ridge.MoveTo(p + vec2(-14, 8) * (1 - t)).LineTo(p + vec2(6, -6) * (1 - t));
        c.Stroke(ridge, 3, Hex(0x9a4a12), Blend::Atop);
    }
    return FinishIcon(c);
}

Canvas Cabbage() {
    Canvas c(256, 256);
    Round(c, {128, 140}, {100, 90}, Hex(0x8ab85a), 0.3f);
    for (int i = 0; i < 5; ++i) {
        float a = -160.0f + 35.0f * i;
        Path leaf;
        // Arcs start 35 degrees apart and run for 80, so neighbours overlap by 45. The alternating
        // radii 70 and 62 keep the overlapping parts from merging into one line.
        leaf.Arc({128, 150}, 70.0f - 8.0f * (i % 2), a, a + 80.0f);
        c.Stroke(leaf, 5, Hex(0x4f7a32), Blend::Atop);
    }
    Path vein;
    vein.MoveTo({128, 60}).QuadTo({118, 140}, {128, 226});
    c.Stroke(vein, 5, Hex(0xd0e8a0, 0.8f), Blend::Atop);
    // This leaf points down and left, with its tip near (39, 226), outside the head. It therefore
    // uses normal blending, as Atop would cut it off at the head's edge.
    Leaf(c, {84, 200}, 52, 20, 150, Hex(0x6a9a40));
    return FinishIcon(c);
}

Canvas Turnip() {
    Canvas c(256, 256);
    for (float a : {-110.0f, -90.0f, -70.0f})
        Leaf(c, {128, 92}, 76, 22, a, kLeaf);
    Path body;
    body.MoveTo({128, 86})
        .CubicTo({200, 86}, {226, 150}, {186, 190})
        .QuadTo({150, 214}, {128, 236})
        .QuadTo({106, 214}, {70, 190})
        .CubicTo({30, 150}, {56, 86}, {128, 86})
        .Close();
    // The close stops at 0.45 and 0.6 turn purple into white within a short band, from about y 137
    // to 154.
    c.Fill(body, Paint::Linear({128, 86}, {128, 200},
                               {{0, Hex(0x8a3a7a)},
                                {0.45f, Hex(0xb05a98)},
                                {0.6f, Hex(0xf0e8e0)},
                                {1, Hex(0xc8c0b8)}}));
    Sheen(c, {96, 140}, {20, 30}, 10, 0.4f);
    return FinishIcon(c);
}

Canvas Apple() {
    Canvas c(256, 256);
    Path body;
    // The curves meet at (128, 78) and (128, 214), higher and lower control points on both sides
    // making the dents. The outline mirrors about x = 128.
    body.MoveTo({128, 78})
        .CubicTo({170, 52}, {226, 80}, {220, 140})
        .CubicTo({214, 200}, {170, 234}, {128, 214})
        .CubicTo({86, 234}, {42, 200}, {36, 140})
        .CubicTo({30, 80}, {86, 52}, {128, 78})
        .Close();
    c.Fill(body, Paint::Radial({100, 116}, 150,
                               {{0, Hex(0xe8503a)}, {0.5f, Hex(0xb0221e)}, {1, Hex(0x5a0e10)}}));
    Sheen(c, {90, 116}, {24, 36}, 15, 0.5f);
    // Starts 6 below the top dent and after the body, so the stalk appears to grow out of the
    // hollow.
    Stem(c, {128, 84}, {126, 56}, {138, 36}, 8, kStem);
    Leaf(c, {134, 52}, 64, 22, -25, kLeaf);
    return FinishIcon(c);
}

Canvas Grape() {
    Canvas c(256, 256);
    Stem(c, {128, 60}, {130, 40}, {150, 28}, 7, kStem);
    Leaf(c, {132, 50}, 76, 28, -160, kLeaf);
    // Berries per row from top to bottom; the loop below expects five entries.
    const int rows[] = {4, 4, 3, 2, 1};
    float y = 82;
    for (int r = 0; r < 5; ++r) {
        // Centres the row on x = 128: four berries start at 128 - 57 = 71, three at 90. The step
        // of 38 is less than the diameter of 44, so berries overlap and later ones lie in front.
        float x0 = 128 - (rows[r] - 1) * 19.0f;
        for (int k = 0; k < rows[r]; ++k)
            Round(c, {x0 + k * 38.0f, y}, {22, 22}, Hex(0x6a3a8a), 0.55f);
        y += 30;
    }
    return FinishIcon(c);
}

Canvas Corn() {
    Canvas c(256, 256);
    // The cob, kernels and husks are all laid out upright and turned by this one transform; a part
    // that skipped it would come loose from the rest.
    Affine t = Affine::Around(kC, 35);
    Path cob;
    cob.Ellipse({128, 120}, 40, 92);
    c.Fill(cob.Transformed(t), Lit(Hex(0xf0c040), 30, 210, 1.3f, 0.7f));
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 4; ++col) {
            Path k;
            // Odd rows shift by half a column. The grid is wider than the cob at its ends: the
            // first kernel's centre (100, 46) is already outside the ellipse, and Atop trims it.
            k.Ellipse({100.0f + col * 18 + (row % 2) * 9, 46.0f + row * 17}, 7, 7);
            c.Fill(k.Transformed(t), Hex(0xffe080, 0.8f), Blend::Atop);
        }
    for (float side : {-1.0f, 1.0f}) {
        Path husk;
        // The outer edge bends towards 70 and returns towards 40, which leaves a blade about 15
        // wide half way up. Side mirrors it, and normal blending lets it extend past the cob.
        husk.MoveTo({128, 230})
            .QuadTo({128 + side * 70, 170}, {128 + side * 30, 70})
            .QuadTo({128 + side * 40, 170}, {128, 230})
            .Close();
        c.Fill(husk.Transformed(t), Lit(Hex(0x7aa04a), 70, 230));
    }
    return FinishIcon(c);
}

Canvas Flour() {
    Canvas c(256, 256);
    Path sack;
    sack.MoveTo({88, 64})
        .QuadTo({128, 84}, {168, 64})
        .CubicTo({210, 110}, {224, 196}, {196, 224})
        .QuadTo({128, 240}, {60, 224})
        .CubicTo({32, 196}, {46, 110}, {88, 64})
        .Close();
    c.Fill(sack, Lit(Hex(0xc8b48a), 64, 230, 1.25f, 0.7f));
    Path tie;
    tie.Ellipse({128, 70}, 42, 10);
    c.Fill(tie, Hex(0x8a6a3a));
    Path top;
    // The gathered cloth above the tie; its lower edge at y 66 overlaps the upper part of the tie,
    // which reaches up to 60.
    top.MoveTo({96, 66})
        .LineTo({106, 28})
        .LineTo({128, 44})
        .LineTo({150, 26})
        .LineTo({160, 66})
        .Close();
    c.Fill(top, Lit(Hex(0xc8b48a), 26, 66));
    // A wheat stalk printed on the sack.
    Path stalk;
    stalk.MoveTo({128, 206}).LineTo({128, 118});
    c.Stroke(stalk, 5, Hex(0x8a6a3a));
    for (int i = 0; i < 4; ++i)
        for (float s : {-1.0f, 1.0f}) {
            // Grains sit in mirrored pairs 12 to each side of the stalk, tilted 30 degrees in
            // opposite directions. They share its opaque colour, so overlaps do not show.
            Path g;
            g.Ellipse({128 + s * 12, 124.0f + i * 18}, 7, 12, s * 30);
            c.Fill(g, Hex(0x8a6a3a));
        }
    Path dust;
    // Crosses the sack's lower edge near (196, 224), so the spilled flour lies partly on the sack
    // and partly beside it.
    dust.Ellipse({192, 226}, 26, 8);
    c.Fill(dust, Hex(0xf4f0e6));
    return FinishIcon(c);
}

// The lambda keeps its own copy of draw, so the job stays valid after this call returns. It drops
// the requested size, because the drawings fix theirs at 256.
SpriteJob Job(std::string name, std::function<Canvas()> draw) {
    return {"resources", std::move(name), 256, 256, [draw](int, int) { return draw(); }};
}

}  // namespace

// The string, not the function, names the job: BellPepper is listed as Pepper and Chili as
// Pepper_2. Renaming a function leaves the sprite's name as it is.
std::vector<SpriteJob> FarmSprites() {
    std::vector<SpriteJob> jobs;
    jobs.push_back(Job("Mushroom", Mushroom));
    jobs.push_back(Job("Cherry", Cherry));
    jobs.push_back(Job("Pepper", BellPepper));
    jobs.push_back(Job("Strawberry", Strawberry));
    jobs.push_back(Job("Tomato", Tomato));
    jobs.push_back(Job("Pepper_2", Chili));
    jobs.push_back(Job("Onion", Onion));
    jobs.push_back(Job("Carrot", Carrot));
    jobs.push_back(Job("Cabbage", Cabbage));
    jobs.push_back(Job("Turnip", Turnip));
    jobs.push_back(Job("Apple", Apple));
    jobs.push_back(Job("Grape", Grape));
    jobs.push_back(Job("Corn", Corn));
    jobs.push_back(Job("Flour", Flour));
    return jobs;
}

}  // namespace spritegen
