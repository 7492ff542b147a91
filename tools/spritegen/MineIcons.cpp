// Icons of the mine: ores in their rock, metal bars, crystals, gems and relics.
#include <cmath>

#include "ResourceArt.h"
#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

constexpr float kPi = 3.14159265358979f;
const vec2 kC{128, 128};

// A 32-bit FNV-1a hash; unsigned overflow wraps by design of the language. The cast keeps
// characters above 127 from being sign-extended. The name alone decides the seed, so renaming an
// ore also changes the shape of its rock.
uint32_t Seed(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char ch : s)
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

struct Ore {
    uint32_t rock;
    uint32_t mineral;
    // 0 means no sparkles, so pure black cannot be used as a glint.
    uint32_t glint;
    // 0 leaves bare rock, and mineral is then not used.
    int specks;
    // Changes only the size of the specks, 18 instead of 13.
    bool nuggets;
};

Canvas OreIcon(const std::string& name, const Ore& ore) {
    Canvas c(256, 256);
    uint32_t seed = Seed(name);
    auto rock = Blob(seed, {128, 136}, {96, 78}, 9, 0.16f, -10.0f);
    Facets(c, rock, {112, 116}, Pal(ore.rock), 0.45f);
    // Mineral: specks or nuggets lodged in the rock.
    for (int i = 0; i < ore.specks; ++i) {
        // Specks are spread evenly by angle, and noise varies their distance so they don't form a
        // ring. With five of them the step is 72 degrees. The division is reached only when specks
        // is above 0.
        float a = 2 * kPi * i / ore.specks + 0.6f;
        float r = 22.0f + 36.0f * Noise(seed, {static_cast<float>(i) * 1.7f, 0.5f});
        vec2 p = vec2(128, 136) + vec2(std::cos(a) * r * 1.15f, std::sin(a) * r * 0.85f);
        float size = ore.nuggets ? 18.0f : 13.0f;
        // Adding i * 31 to the seed gives each speck an outline of its own. The factor 57 roughly
        // converts a from radians to degrees.
        auto speck =
            Blob(seed + static_cast<uint32_t>(i) * 31u, p, {size, size * 0.8f}, 6, 0.3f, a * 57.0f);
        Path sp;
        sp.Polygon(speck);
        // Atop cuts off any part of a speck that would stick out past the rock.
        c.Fill(sp, Lit(Pal(ore.mineral), p.y - size, p.y + size, 1.45f, 0.6f), Blend::Atop);
        Sheen(c, p + vec2(-size * 0.3f, -size * 0.35f), {size * 0.45f, size * 0.3f}, -30, 0.7f);
    }
    if (ore.glint) {
        Sparkle(c, {86, 96}, 16, Pal(ore.glint));
        Sparkle(c, {170, 150}, 11, Pal(ore.glint));
    }
    return FinishIcon(c);
}

// A metal bar in three-quarter view.
Canvas IngotIcon(uint32_t metal, bool shiny) {
    Canvas c(256, 256);
    Color base = Pal(metal);
    // o lies on the front edge of the top face, and all corners are offsets from it times s, so
    // one set of numbers serves both bars. The top is lightest, the front darker and the right
    // side darkest, which puts the light above.
    auto bar = [&](vec2 o, float s) {
        vec2 a = o + vec2(-78, 0) * s, b = o + vec2(58, 0) * s, bt = o + vec2(40, -34) * s,
             at = o + vec2(-48, -34) * s;
        vec2 fa = o + vec2(-92, 36) * s, fb = o + vec2(72, 36) * s;
        Path top, front, side, left;
        top.Polygon({at, bt, b, a});
        front.Polygon({a, b, fb, fa});
        side.Polygon({b, bt, fb + vec2(-6, -2) * s});
        c.Fill(front, Lit(base, a.y, fa.y, 1.05f, 0.75f));
        c.Fill(top, Lit(base, at.y, a.y, 1.5f, 1.1f));
        c.Fill(side, Shade(base, 0.6f));
        left.Polygon({at, a, fa});
        c.Fill(left, Shade(base, 0.85f));
        Path edge;
        edge.MoveTo(a).LineTo(b);
        c.Stroke(edge, 3.0f * s, Shade(base, 1.6f));
    };
    // The lower bar goes first, so the upper one overlaps it. The upper bar's foot is at 122 + 36
    // * 0.85, about 153, right at the back edge of the lower bar's top at 152.
    bar({118, 186}, 1.0f);
    bar({142, 122}, 0.85f);
    if (shiny) {
        Sparkle(c, {82, 110}, 18);
        Sparkle(c, {196, 160}, 12);
    }
    return FinishIcon(c);
}

Canvas CrystalIcon() {
    Canvas c(256, 256);
    struct Shard {
        vec2 base;
        float len, width, tilt;
    };
    // Later shards cover earlier ones: the two long side shards, then the tallest in the middle,
    // then the two short ones in front.
    const Shard shards[] = {{{108, 206}, 150, 44, -18},
                            {{150, 208}, 120, 40, 20},
                            {{128, 212}, 176, 50, 2},
                            {{84, 210}, 84, 30, -40},
                            {{176, 210}, 80, 28, 42}};
    for (const Shard& s : shards) {
        // Each shard is worked out standing upright on its base, and t then leans it about that
        // point.
        Affine t = Affine::Around(s.base, s.tilt);
        float hw = s.width / 2;
        std::vector<vec2> left = {t(s.base + vec2(-hw, 0)), t(s.base + vec2(-hw, -s.len * 0.78f)),
                                  t(s.base + vec2(0, -s.len))};
        std::vector<vec2> right = {t(s.base + vec2(hw, 0)), t(s.base + vec2(hw, -s.len * 0.78f)),
                                   t(s.base + vec2(0, -s.len))};
        Path l, r;
        // Both halves share the tip and a point a tenth of the way up the middle, so they meet
        // without a gap along the ridge. For a length of 150 the shoulder is 117 px up and the
        // shared point 15 px up.
        l.Polygon({left[0], left[1], left[2], t(s.base + vec2(0, -s.len * 0.1f))});
        r.Polygon({right[0], t(s.base + vec2(0, -s.len * 0.1f)), right[2], right[1]});
        c.Fill(l, Paint::Linear(left[0], left[2], {{0, Hex(0x4fb6d8)}, {1, Hex(0xc8f4ff)}}));
        c.Fill(r, Paint::Linear(right[0], right[2], {{0, Hex(0x2a6f9a)}, {1, Hex(0x86d8f0)}}));
    }
    Sparkle(c, {140, 60}, 18);
    // The glow is taken from the bare shards, before FinishIcon, and laid down first so that it
    // shows only around the finished icon.
    Canvas glow = c.Silhouette({0, 0}, 14, Hex(0x7fe0ff, 0.6f));
    Canvas out = FinishIcon(c);
    Canvas final(256, 256);
    final.Composite(glow, 1.0f, Blend::Over);
    final.Composite(out);
    return final;
}

Canvas SoulStoneIcon() {
    Canvas c(256, 256);
    Path orb;
    orb.Circle(kC, 86);
    c.Fill(orb, Paint::Radial({110, 104}, 110,
                              {{0, Hex(0xe8c8ff)},
                               {0.35f, Hex(0x9a52d8)},
                               {0.8f, Hex(0x4a1f78)},
                               {1, Hex(0x2a1044)}}));
    // Wisps turning inside.
    for (int k = 0; k < 3; ++k) {
        Path wisp;
        // Wisps start at 40, 160 and 280 degrees with radii 40, 54 and 68, getting thinner
        // outwards. The widest one ends about 70 px from the centre, well inside the orb's 86.
        float a0 = 40.0f + 120.0f * k;
        wisp.Arc(kC, 40.0f + 14.0f * k, a0, a0 + 150.0f);
        c.Stroke(wisp, 7.0f - k, Hex(0xf0d8ff, 0.55f), Blend::Add);
    }
    Sheen(c, {100, 88}, {34, 20}, -35, 0.7f);
    Canvas glow = c.Silhouette({0, 0}, 18, Hex(0xb070ff, 0.8f));
    Canvas out(256, 256);
    out.Composite(glow);
    out.Composite(FinishIcon(c));
    return out;
}

Canvas ArtifactIcon() {
    Canvas c(256, 256);
    Color gold = Pal(pal::Brass);
    Path ring;
    ring.Circle(kC, 92);
    // The gradient limits match the disc, 128 - 92 and 128 + 92. The inner disc does the same with
    // its radius of 70.
    c.Fill(ring, Lit(gold, 36, 220, 1.45f, 0.6f));
    Path inner;
    inner.Circle(kC, 70);
    c.Fill(inner, Lit(Shade(gold, 0.7f), 58, 198, 1.2f, 0.7f));
    // Engraved rays and marks around the rim.
    for (int i = 0; i < 12; ++i) {
        float a = 2 * kPi * i / 12;
        Path mark;
        // Marks run from 74 to 88, within the band between the inner disc at 70 and the rim at 92.
        mark.MoveTo(kC + vec2(std::cos(a), std::sin(a)) * 74.0f)
            .LineTo(kC + vec2(std::cos(a), std::sin(a)) * 88.0f);
        c.Stroke(mark, 4, Shade(gold, 0.45f));
    }
    Path eye;
    eye.Ellipse(kC, 44, 24);
    c.Fill(eye, Shade(gold, 0.45f));
    Path gem;
    gem.Circle(kC, 20);
    c.Fill(gem, Paint::Radial({122, 120}, 24, {{0, Hex(0x9af0d0)}, {1, Hex(0x1f6a58)}}));
    Sparkle(c, {118, 116}, 8);
    Path crack;
    crack.MoveTo({60, 80}).LineTo({80, 96}).LineTo({74, 112});
    c.Stroke(crack, 2.5f, Shade(gold, 0.4f));
    Sheen(c, {96, 80}, {40, 22}, -35, 0.45f);
    return FinishIcon(c);
}

SpriteJob Job(std::string name, std::function<Canvas()> draw) {
    // The size handed to the job is ignored, as these icons are drawn at a fixed 256. draw is
    // captured by value because the job is run after this call has returned.
    return {"resources", std::move(name), 256, 256, [draw](int, int) { return draw(); }};
}

}  // namespace

// A cut gem seen from the front: crown facets over a pointed pavilion.
Canvas CutGemIcon(uint32_t light, uint32_t mid, uint32_t dark) {
    Canvas c(256, 256);
    // Three levels make up the gem: the flat top at y 56, the widest line at 104 and the point at
    // 222. Facets reuse the same named corners, so moving one corner moves its neighbours too and
    // opens no gaps.
    vec2 l{36, 104}, r{220, 104}, tl{80, 56}, tr{176, 56}, bottom{128, 222};
    vec2 t1{108, 104}, t2{148, 104}, tm1{104, 56}, tm2{152, 56};
    Path crown1, crown2, crown3, crown4, crown5, pav1, pav2, pav3, pav4;
    crown1.Polygon({l, tl, t1});
    crown2.Polygon({tl, tm1, t1});
    crown3.Polygon({tm1, tm2, t2, t1});
    crown4.Polygon({tm2, tr, t2});
    crown5.Polygon({tr, r, t2});
    pav1.Polygon({l, t1, bottom});
    pav2.Polygon({t1, t2, bottom});
    pav3.Polygon({t2, r, bottom});
    c.Fill(crown1, Hex(mid));
    c.Fill(crown2, Shade(Hex(light), 1.1f));
    c.Fill(crown3, Hex(light));
    c.Fill(crown4, Hex(mid));
    c.Fill(crown5, Hex(dark));
    c.Fill(pav1, Shade(Hex(mid), 1.05f));
    c.Fill(pav2, Paint::Linear({128, 104}, bottom, {{0, Hex(light)}, {1, Hex(mid)}}));
    c.Fill(pav3, Hex(dark));
    Path lines;
    // The test at 80 tells the two levels apart. Corners at y 56 get a line straight down to 104,
    // while t1 and t2 at 104 get one to the bottom point.
    for (vec2 a : {tl, tm1, tm2, tr, t1, t2})
        lines.MoveTo(a).LineTo(a.y < 80 ? vec2(a.x, 104) : bottom);
    c.Stroke(lines, 1.5f, Hex(0xffffff, 0.35f));
    Sparkle(c, {96, 76}, 20);
    Sparkle(c, {176, 130}, 10);
    return FinishIcon(c);
}

std::vector<SpriteJob> MineSprites() {
    std::vector<SpriteJob> jobs;
    // The lambda keeps the bare name pointer, so pass string literals or other text that outlives
    // the jobs. The Ore is copied.
    auto ore = [&](const char* name, Ore o) {
        jobs.push_back(Job(name, [name, o] { return OreIcon(name, o); }));
    };
    ore("Stone", {0x8d8a82, 0x8d8a82, 0, 0, false});
    ore("CoalOre", {0x5a5650, 0x1a1a1e, 0x9ab0d0, 6, false});
    ore("IronOre", {0x7a7068, 0x8a4a2a, 0, 7, false});
    ore("CopperOre", {0x766c62, 0xd07a3a, 0, 6, false});
    ore("SilverOre", {0x5e5a58, 0xd8dce0, 0xffffff, 6, false});
    ore("GoldOre", {0x6a625a, 0xf0c040, 0xfff0a0, 5, true});
    jobs.push_back(Job("Iron", [] { return IngotIcon(0x8a929a, false); }));
    jobs.push_back(Job("Copper", [] { return IngotIcon(0xc8743a, false); }));
    jobs.push_back(Job("Silver", [] { return IngotIcon(0xd0d4d8, true); }));
    jobs.push_back(Job("Gold", [] { return IngotIcon(0xf0c040, true); }));
    jobs.push_back(Job("Crystal", CrystalIcon));
    // Colours go in as light, mid, dark; the facets on the right take the dark one.
    jobs.push_back(Job("Saphire", [] { return CutGemIcon(0x6a8ae8, 0x2a48b0, 0x142262); }));
    jobs.push_back(Job("SoulStone", SoulStoneIcon));
    jobs.push_back(Job("AncientArtifact", ArtifactIcon));
    return jobs;
}

}  // namespace spritegen
