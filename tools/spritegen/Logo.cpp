// The game's title logo.
#include <cmath>

#include "Letters.h"
#include "Sprites.h"
#include "Style.h"
#include "UiArt.h"

namespace spritegen {

namespace pal = content::palette;

// The title: "BULWARK" stamped on a riveted steel plate.
Canvas Logo(int w, int h) {
    // Margins are fixed in pixels, so the size has lower limits: w must be above 240 for the
    // scratch positions, and h above 312 for the border's sides to keep their direction.
    Canvas art(w, h);
    float cx = w * 0.5f, cy = h * 0.5f;
    Path plate;
    plate.Polygon({{60, 150},
                   {110, 100},
                   {w - 110.0f, 100},
                   {w - 60.0f, 150},
                   {w - 60.0f, h - 150.0f},
                   {w - 110.0f, h - 100.0f},
                   {110, h - 100.0f},
                   {60, h - 150.0f}});
    art.Fill(plate, Paint::Linear({0, 100}, {0, h - 100.0f},
                                  {{0, Hex(0x6a6e72)}, {0.5f, Hex(0x45484c)}, {1, Hex(0x2a2c2e)}}));
    // Scratches and rust on the plate.
    art.PaintAll(
        [&](vec2 p) {
            float n = Fbm(11, p * 0.02f, 5);
            // Noise up to 0.58 leaves bare steel. Above that the rust thickens, with alpha 0.44 at
            // 0.78, and stops at 0.7.
            float rust = std::max(0.0f, n - 0.58f) * 2.2f;
            return Color{0.45f, 0.22f, 0.1f, std::min(0.7f, rust)};
        },
        Blend::Atop);
    for (int i = 0; i < 14; ++i) {
        // fmod scatters the scratches without a random source, so each run gives the same plate.
        // At w = 640, i = 3 gives 120 + 411 mod 400 = 131.
        float x0 = 120 + std::fmod(i * 137.0f, w - 240.0f),
              y0 = 120 + std::fmod(i * 71.0f, h - 240.0f);
        Path s;
        s.MoveTo({x0, y0}).LineTo({x0 + 40 + (i % 3) * 20, y0 + 6 - (i % 4) * 4});
        art.Stroke(s, 1.5f, Hex(0xffffff, 0.18f), Blend::Atop);
    }
    Path border;
    border.Polygon({{76, 156},
                    {116, 116},
                    {w - 116.0f, 116},
                    {w - 76.0f, 156},
                    {w - 76.0f, h - 156.0f},
                    {w - 116.0f, h - 116.0f},
                    {116, h - 116.0f},
                    {76, h - 156.0f}});
    art.Stroke(border, 4, Hex(0x1e2022, 0.8f));
    for (float x : {96.0f, w - 96.0f})
        for (float y : {h * 0.5f - 70, h * 0.5f + 70}) {
            Path rivet;
            rivet.Circle({x, y}, 9);
            art.Fill(rivet,
                     Paint::Radial({x - 3, y - 3}, 10, {{0, Hex(0xc0c4c8)}, {1, Hex(0x3a3c3e)}}));
        }
    // Hazard stripes along the top and bottom edge.
    for (float y : {104.0f, h - 124.0f}) {
        // Each stripe is 24 px wide in a step of 48 and leans 20 px to the right. Stopping at w -
        // 150 keeps the leaning end short of w - 106.
        for (float x = 140; x < w - 150; x += 48) {
            Path stripe;
            stripe.Polygon({{x, y}, {x + 24, y}, {x + 44, y + 20}, {x + 20, y + 20}});
            art.Fill(stripe, Hex(pal::WarningYellow, 0.85f), Blend::Atop);
        }
    }
    // The letters: stamped, light catching their upper edge.
    const float th = 116;
    Canvas letters(w, h);
    // The stops at 0.45 and 0.55 squeeze the change from light to dark into about 12 px, which
    // reads as a hard reflection on metal.
    DrawText(letters, "BULWARK", {cx, cy + 6}, th,
             Paint::Linear({0, cy - th / 2}, {0, cy + th / 2},
                           {{0, Hex(0xfff2c8)},
                            {0.45f, Hex(0xe8b860)},
                            {0.55f, Hex(0xc07a2a)},
                            {1, Hex(0x7a3e14)}}));
    // Letters have a canvas of their own, so Atop confines these dark specks to them and the
    // dilated edge below follows their shape alone.
    letters.PaintAll(
        [&](vec2 p) {
            float n = Fbm(5, p * 0.05f, 4);
            return Color{0.25f, 0.12f, 0.05f, n > 0.72f ? 0.45f : 0.0f};
        },
        Blend::Atop);
    Canvas edge = letters.Dilated(9, Hex(0x16100c));
    art.Composite(edge.Silhouette({0, 10}, 10, Hex(0x000000, 0.6f)));
    art.Composite(edge);
    art.Composite(letters);
    // The same layering again for the whole plate: shadow, ink outline, then the art. Drawing on a
    // separate transparent canvas first is what gives the shadow the plate's outline.
    Canvas out(w, h);
    out.Composite(art.Silhouette({0, 14}, 18, Hex(0x000000, 0.55f)));
    out.Composite(art.Dilated(4, Hex(kInk)));
    out.Composite(art);
    return out;
}

}  // namespace spritegen
