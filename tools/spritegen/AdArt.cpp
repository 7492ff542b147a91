// The house ads' pictures: the camp's own broadcasts. A supply crate under its parachute
// dropping behind the wall at dusk (the rewarded card), the wall at night under a searchlight
// with the camp's lamps behind it (the interstitial card), and the crate as a small badge (the
// banner strip). Painted in the backgrounds' palette.
#include <cmath>

#include "Rng.h"
#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

// Fills the whole canvas with a top-to-bottom gradient roughened by noise. The stops are taken by
// value and moved into the paint, and h should be the canvas height so that the last stop lands on
// the bottom edge.
void Ramp(Canvas& c, float h, std::vector<Stop> stops, uint32_t seed) {
    Paint ramp = Paint::Linear({0, 0}, {0, h}, std::move(stops));
    c.PaintAll([&](vec2 p) {
        // Noise is sampled five times more finely down than across, which stretches it into
        // horizontal streaks. Subtracting 0.5 centres it, so a noise value of 0.75 brightens the
        // sky by 3.5 percent.
        float n = Fbm(seed, {p.x * 0.004f, p.y * 0.02f}, 4) - 0.5f;
        return Shade(ramp.At(p), 1.0f + n * 0.14f);
    });
}

// The wall's top along the bottom of a picture: stone blocks with battlements.
void WallTop(Canvas& c, float w, float top, float h, Color stone, uint32_t seed) {
    content::Rng rng(seed);
    Path wall;
    // The solid wall starts 40 below top and the battlements are 44 tall, so they overlap by 4 and
    // leave no seam. With a step of 90 and a width of 56, the gaps are 34 wide.
    wall.Rect(-10, top + 40, w + 20, h);
    for (float x = -10; x < w + 10; x += 90)
        wall.Rect(x, top, 56, 44);
    c.Fill(wall, Paint::Linear({0, top}, {0, top + h},
                               {{0, Shade(stone, 1.1f)}, {1, Shade(stone, 0.45f)}}));
    Path joints;
    for (float y = top + 70; y < top + h; y += 34) {
        joints.Rect(-10, y, w + 20, 3);
        // Each course draws a fresh starting offset, so upright joints do not line up between
        // rows. The number of draws depends on w, so a new width also changes the pattern in the
        // rows below the first.
        for (float x = rng.Range(0, 60); x < w; x += rng.Range(70, 110))
            joints.Rect(x, y, 3, 34);
    }
    c.Fill(joints, WithAlpha(Hex(kInk), 0.35f));
}

void Crate(Canvas& c, vec2 centre, float size) {
    const float s = size / 2;
    Path box;
    box.RoundRect(centre.x - s, centre.y - s, size, size, size * 0.06f);
    c.Fill(box, Lit(Pal(pal::LightWood), centre.y - s, centre.y + s));
    Path planks;
    for (int i = 1; i < 4; ++i)
        planks.Rect(centre.x - s, centre.y - s + size * i / 4.0f, size, 3);
    c.Fill(planks, WithAlpha(Hex(kInk), 0.45f));
    Path brace;
    // A diagonal from upper left to lower right. Its 8 and 12 offsets are pixels and do not scale,
    // so the brace looks heavier on a small crate, such as the badge's at about 44 wide, than on
    // the 95 wide one.
    brace.Polygon({{centre.x - s, centre.y - s + 8},
                   {centre.x - s + 12, centre.y - s},
                   {centre.x + s, centre.y + s - 8},
                   {centre.x + s - 12, centre.y + s}});
    c.Fill(brace, Pal(pal::DarkWood));
    Path frame;
    frame.RoundRect(centre.x - s, centre.y - s, size, size, size * 0.06f);
    c.Stroke(frame, size * 0.06f, Pal(pal::DarkWood));
    // The camp's mark: an orange band.
    Path band;
    // Painted last so that it crosses over the planks, brace and frame.
    band.Rect(centre.x - s, centre.y - size * 0.08f, size, size * 0.16f);
    c.Fill(band, Pal(pal::LampOrange, 0.9f));
}

void Parachute(Canvas& c, vec2 top, float width, vec2 load) {
    Path canopy;
    // top is the middle of the canopy's flat lower edge, not its crown, which lies width / 2
    // higher.
    canopy.Pie(top, width / 2, 180, 360);
    c.Fill(canopy, Paint::Linear({top.x - width / 2, 0}, {top.x + width / 2, 0},
                                 {{0, Shade(Pal(pal::Fire), 0.8f)},
                                  {0.5f, Pal(pal::LampOrange)},
                                  {1, Shade(Pal(pal::Fire), 0.7f)}}));
    Path gores;
    for (int i = 1; i < 6; ++i) {
        float x = top.x - width / 2 + width * i / 6.0f;
        // The seams rise as a half sine to at most 0.45 of the width, which stays inside the
        // canopy's radius of 0.5.
        gores.Rect(x - 1.5f, top.y - width * 0.45f * std::sin(3.14159f * i / 6.0f), 3,
                   width * 0.45f * std::sin(3.14159f * i / 6.0f));
    }
    c.Fill(gores, WithAlpha(Hex(kInk), 0.3f));
    Path lines;
    for (int i = 0; i <= 4; ++i) {
        float x = top.x - width / 2 + width * i / 4.0f;
        lines.MoveTo({x, top.y}).LineTo(load);
    }
    c.Stroke(lines, 2.5f, Hex(0x2a241e));
}

Canvas SupplyDrop(int w, int h) {
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Ramp(c, fh, {{0, Hex(0x2b2c44)}, {0.55f, Hex(0x9a5a3c)}, {1, Hex(0xe09a52)}}, 11);
    // The sun low behind the wall.
    Path sun;
    sun.Circle({fw * 0.72f, fh * 0.82f}, fh * 0.5f);
    c.Fill(sun,
           Paint::Radial({fw * 0.72f, fh * 0.82f}, fh * 0.5f,
                         {{0, Hex(0xffd9a0, 0.7f)}, {1, Hex(0xffd9a0, 0.0f)}}),
           Blend::Add);
    // The cords meet at 0.55 of the height, just below the crate's upper edge at 0.535, so the
    // crate painted next hides the knot. The canopy is sized from the width but placed by the
    // height, so a much wider picture would cut off its crown.
    Parachute(c, {fw * 0.46f, fh * 0.34f}, fw * 0.42f, {fw * 0.46f, fh * 0.55f});
    Crate(c, {fw * 0.46f, fh * 0.62f}, fh * 0.17f);
    WallTop(c, fw, fh * 0.78f, fh * 0.3f, Pal(pal::DarkConcrete), 5);
    return c;
}

Canvas WallAtNight(int w, int h) {
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Ramp(c, fh, {{0, Hex(0x0f1420)}, {0.7f, Hex(0x23304a)}, {1, Hex(0x3c3f4e)}}, 23);
    // A searchlight sweeping over the field beyond the wall.
    Path beam;
    // The far end reaches past the right edge, so the beam leaves the picture instead of ending in
    // it, and its light has faded to nothing by then.
    beam.Polygon({{fw * 0.2f, fh * 0.72f}, {fw * 0.95f, fh * 0.02f}, {fw * 1.1f, fh * 0.22f}});
    c.Fill(beam,
           Paint::Linear({fw * 0.2f, fh * 0.72f}, {fw, fh * 0.1f},
                         {{0, Hex(0xfff2c8, 0.55f)}, {1, Hex(0xfff2c8, 0.0f)}}),
           Blend::Add);
    // Red eyes in the dark.
    content::Rng rng(41);
    for (int i = 0; i < 9; ++i) {
        // Braces evaluate left to right, so x is drawn before y and the seed gives the same layout
        // with any compiler. The lower limit of 0.66 keeps the eyes above the battlements, which
        // start at 0.68.
        vec2 at{rng.Range(fw * 0.05f, fw * 0.95f), rng.Range(fh * 0.5f, fh * 0.66f)};
        Path eyes;
        eyes.Circle(at, 3.5f).Circle({at.x + 11, at.y}, 3.5f);
        c.Fill(eyes, Pal(pal::EyeRed));
    }
    WallTop(c, fw, fh * 0.68f, fh * 0.4f, Pal(pal::Concrete), 9);
    // Lamps along the wall's walk.
    for (float x = fw * 0.1f; x < fw; x += fw * 0.2f) {
        Path glow;
        glow.Circle({x, fh * 0.8f}, 40);
        c.Fill(glow,
               Paint::Radial({x, fh * 0.8f}, 40,
                             {{0, Hex(pal::LampOrange, 0.8f)}, {1, Hex(pal::LampOrange, 0)}}),
               Blend::Add);
    }
    return c;
}

Canvas CrateBadge(int w, int h) {
    Canvas art(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The crown sits at 0.01 of the height, about one pixel below the top edge at 128, so the
    // canopy has no room to grow.
    Parachute(art, {fw * 0.5f, fh * 0.36f}, fw * 0.7f, {fw * 0.5f, fh * 0.6f});
    Crate(art, {fw * 0.5f, fh * 0.7f}, fh * 0.34f);
    return FinishIcon(art);
}

}  // namespace

// Positions follow the size given here, but some details, such as the battlements, joints and lamp
// glows, are in fixed pixels. A different size therefore changes the proportions as well as the
// scale.
std::vector<SpriteJob> AdSprites() {
    return {
        {"ui", "HouseAd_SupplyDrop", 800, 560, SupplyDrop},
        {"ui", "HouseAd_WallAtNight", 800, 560, WallAtNight},
        {"ui", "HouseAd_CrateBadge", 128, 128, CrateBadge},
    };
}

}  // namespace spritegen
