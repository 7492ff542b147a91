// Sprites for effect quads: snowflakes (a four-cell atlas), muzzle flash, smoke, blood
// and the blob shadow. White or coloured on transparent, meant for additive or alpha use.
#include <cmath>

#include "Rng.h"
#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace {

// Paints effect sprites at the size passed in, with most measures given as fractions of the width.
// Shapes are built from paths for the flakes, flash and blood, while smoke and shadow compute a
// colour for each pixel from its distance to the centre. The draw functions already take width and
// height, so EffectSprites lists them directly without an adapter.
constexpr float kPi = 3.14159265358979f;

// Draws one flake around at, staying within r. The farthest point is a side branch of kind 2: its
// tip lies about 0.95 r out, plus 0.04 r of stroke.
void Flake(Canvas& c, vec2 at, float r, int kind) {
    const Color white{1, 1, 1, 1};
    switch (kind) {
        case 0: {  // a soft round flake
            Path p;
            p.Circle(at, r * 0.55f);
            c.Fill(p, Paint::Radial(
                          at, r * 0.55f,
                          {{0, white}, {0.5f, Color{1, 1, 1, 0.8f}}, {1, Color{1, 1, 1, 0}}}));
            break;
        }
        case 1: {  // six plain arms
            Path arms;
            // Three lines are enough for six arms, since each runs through the centre to both
            // sides.
            for (int i = 0; i < 3; ++i) {
                float a = kPi * i / 3;
                arms.MoveTo(at + r * 0.85f * vec2(std::cos(a), std::sin(a)))
                    .LineTo(at - r * 0.85f * vec2(std::cos(a), std::sin(a)));
            }
            c.Stroke(arms, r * 0.12f, white);
            break;
        }
        case 2: {  // arms with side branches
            Path arms;
            for (int i = 0; i < 6; ++i) {
                float a = kPi * i / 3;
                // n is d turned by 90 degrees, so d + n and d - n lean 45 degrees to either side
                // of the arm, pointing outward.
                vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
                arms.MoveTo(at).LineTo(at + d * r * 0.9f);
                for (float t : {0.45f, 0.7f}) {
                    vec2 b = at + d * r * t;
                    arms.MoveTo(b).LineTo(b + (d + n) * r * 0.22f);
                    arms.MoveTo(b).LineTo(b + (d - n) * r * 0.22f);
                }
            }
            c.Stroke(arms, r * 0.08f, white);
            break;
        }
        default: {  // a hexagonal plate
            Path hex;
            // The ratio 0.6 / 0.7 = 0.857 is just under cos 30 = 0.866, where a six-pointed star
            // becomes a true hexagon, so the sides look almost straight.
            hex.Star(at, r * 0.7f, r * 0.6f, 6, 0);
            c.Fill(hex, Color{1, 1, 1, 0.85f});
            Path inner;
            inner.Star(at, r * 0.35f, r * 0.3f, 6, 30);
            c.Fill(inner, Color{0.85f, 0.92f, 1.0f, 1});
            break;
        }
    }
}

Canvas Snowflakes(int w, int h) {
    Canvas c(w, h);
    int cells = 4;
    float cw = static_cast<float>(w) / cells;
    // The cell index doubles as the flake kind. At 512 wide a cell is 128 and r is 57.6, less than
    // the 64 to the cell's edge, so no flake spills into its neighbour.
    for (int k = 0; k < cells; ++k)
        Flake(c, {cw * (k + 0.5f), h * 0.5f}, cw * 0.45f, k);
    return c;
}

Canvas MuzzleFlash(int w, int h) {
    Canvas c(w, h);
    vec2 at{w * 0.5f, h * 0.5f};
    Path halo;
    // Halo, star and core are stacked from back to front. Both gradients reach alpha 0 at the
    // radius of their own shape, so the halo and the ray tips fade out instead of ending in a hard
    // edge.
    halo.Circle(at, w * 0.48f);
    c.Fill(halo,
           Paint::Radial(
               at, w * 0.48f,
               {{0, Hex(0xffc060, 0.8f)}, {0.5f, Hex(0xff8a2a, 0.3f)}, {1, Hex(0xff6a1a, 0)}}));
    Path star;
    star.Star(at, w * 0.46f, w * 0.12f, 7, -90);
    c.Fill(star,
           Paint::Radial(at, w * 0.46f,
                         {{0, Hex(0xffffff)}, {0.35f, Hex(0xffe08a)}, {1, Hex(0xff8a2a, 0)}}));
    Path core;
    core.Circle(at, w * 0.1f);
    c.Fill(core, Hex(0xffffff));
    return c;
}

Canvas Smoke(int w, int h) {
    Canvas c(w, h);
    c.PaintAll([&](vec2 p) {
        vec2 d = (p - vec2(w, h) * 0.5f) / (w * 0.5f);
        float r = glm::length(d);
        float n = Fbm(404, p * 0.02f, 5);
        // Noise makes the fade ragged. With n = 0.5 the centre gives 1.8 * 0.7 - 0.15 = 1.11,
        // clamped to 1, and alpha reaches 0 at r of about 0.88, before the border.
        float a = std::clamp((1.0f - r) * 1.8f * (n + 0.2f) - 0.15f, 0.0f, 1.0f);
        return Color{0.62f + 0.2f * n, 0.6f + 0.2f * n, 0.58f + 0.2f * n, a};
    });
    return c;
}

Canvas BloodSplat(int w, int h) {
    Canvas c(w, h);
    vec2 at{w * 0.5f, h * 0.5f};
    Path splat;
    splat.Polygon(Blob(71, at, {w * 0.3f, h * 0.28f}, 14, 0.3f));
    content::Rng rng(72);
    for (int i = 0; i < 10; ++i) {
        // Each drop takes its angle, distance and radius from rng in this order; adding or moving
        // a call changes all later drops. The largest reach is 0.46 w + 0.04 w, exactly half the
        // width.
        float a = rng.Range(0, 2 * kPi), d = rng.Range(0.32f, 0.46f) * w;
        float r = rng.Range(0.015f, 0.04f) * w;
        splat.Circle(at + d * vec2(std::cos(a), std::sin(a)), r);
        Path streak;
        // Streaks are stroked at once, while the drops gather in splat and are filled after the
        // loop, so the body and drops cover the streak ends.
        streak.MoveTo(at + d * 0.6f * vec2(std::cos(a), std::sin(a)))
            .LineTo(at + d * vec2(std::cos(a), std::sin(a)));
        c.Stroke(streak, r * 0.9f, Hex(0x6e1414, 0.9f));
    }
    c.Fill(splat, Paint::Radial(at, w * 0.45f,
                                {{0, Hex(0x4a0c0c)}, {0.6f, Hex(0x7a1616)}, {1, Hex(0x5a1010)}}));
    Sheen(c, at + vec2(-w * 0.08f, -h * 0.08f), {w * 0.1f, h * 0.05f}, -20, 0.25f);
    return c;
}

Canvas ShadowBlob(int w, int h) {
    Canvas c(w, h);
    c.PaintAll([&](vec2 p) {
        float r = glm::length((p - vec2(w, h) * 0.5f) / (w * 0.5f));
        float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        // The smoothstep a * a * (3 - 2 * a) flattens the falloff at the centre and at the rim.
        // Alpha is 0.6 in the middle, 0.3 halfway out and 0 from r = 1.
        return Color{0, 0, 0, 0.6f * a * a * (3 - 2 * a)};
    });
    return c;
}

}  // namespace

std::vector<SpriteJob> EffectSprites() {
    // Snowflakes is four times as wide as high to give its four cells a square shape.
    return {{"effects", "Snowflakes", 512, 128, Snowflakes},
            {"effects", "MuzzleFlash", 256, 256, MuzzleFlash},
            {"effects", "Smoke", 256, 256, Smoke},
            {"effects", "BloodSplat", 256, 256, BloodSplat},
            {"effects", "Shadow", 128, 128, ShadowBlob}};
}

}  // namespace spritegen
