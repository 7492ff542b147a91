// The region flags shown with a player's profile: Korea, the US, Russia and the rest of the world.
#include <cmath>

#include "Letters.h"
#include "Sprites.h"
#include "Style.h"
#include "UiArt.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

constexpr float kPi = 3.14159265358979f;
const Color kWhite{1, 1, 1, 1};

// Flags: a 3:2 banner with a soft wave of light across it.
Canvas Flag(const std::function<void(Canvas&, float x, float y, float w, float h)>& draw) {
    // draw paints square-cornered onto a canvas of its own, and only what falls inside the rounded
    // mask is carried over. A callback may therefore overshoot the 224 by 160 box a little, as the
    // stripe flags do.
    Canvas c(256, 256);
    const float x = 16, y = 48, w = 224, h = 160;
    Canvas flag(256, 256);
    draw(flag, x, y, w, h);
    Path mask;
    mask.RoundRect(x, y, w, h, 8);
    Canvas clip(256, 256);
    clip.Fill(mask, kWhite);
    // Atop keeps the alpha of the white mask and replaces its colour, so the corners stay rounded
    // whatever draw has painted.
    clip.PaintAll([&](vec2 p) { return flag.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); },
                  Blend::Atop);
    // Folds of cloth: bands of light and shade.
    clip.PaintAll(
        [&](vec2 p) {
            // The sine runs through one and a half periods over the width, so light and shade swap
            // about every 75 px. In the shaded bands wave is negative, which makes -0.16f * wave a
            // positive alpha.
            float wave = std::sin((p.x - x) / w * kPi * 3.0f + 0.6f);
            return wave > 0 ? Color{1, 1, 1, 0.12f * wave} : Color{0, 0, 0, -0.16f * wave};
        },
        Blend::Atop);
    c.Composite(clip);
    return FinishIcon(c, {5.0f, 6.0f, {0, 5}, 0.4f, kInk});
}

}  // namespace

Canvas FlagKorea() {
    return Flag([](Canvas& f, float x, float y, float w, float h) {
        Path field;
        field.Rect(x, y, w, h);
        f.Fill(field, Hex(0xf6f4f0));
        vec2 c{x + w / 2, y + h / 2};
        float r = h * 0.25f;
        // The taegeuk: red above, blue below, each swelling into the other half.
        Path top, bottom;
        top.Pie(c, r, 180, 360);
        f.Fill(top, Hex(0xc8303a));
        bottom.Pie(c, r, 0, 180);
        f.Fill(bottom, Hex(0x203f8a));
        Path redSwirl, blueSwirl;
        redSwirl.Circle(c + vec2(r / 2, 0), r / 2);
        blueSwirl.Circle(c - vec2(r / 2, 0), r / 2);
        // The two small circles go on after both halves. The left one is red and reaches into the
        // lower half, the right one is blue and reaches into the upper, which bends the straight
        // border into an S.
        f.Fill(blueSwirl, Hex(0xc8303a));
        f.Fill(redSwirl, Hex(0x203f8a));
        // Trigrams in the corners, turned along the diagonals.
        struct Tri {
            vec2 at;
            float deg;
            int pattern[3];  // 1 = solid, 0 = broken
        };
        const float dx = w * 0.31f, dy = h * 0.3f;
        const Tri tris[] = {{c + vec2(-dx, -dy), 33.7f, {1, 1, 1}},
                            {c + vec2(dx, dy), 33.7f, {0, 0, 0}},
                            {c + vec2(dx, -dy), -33.7f, {0, 1, 0}},
                            {c + vec2(-dx, dy), -33.7f, {1, 0, 1}}};
        for (const Tri& t : tris) {
            Affine rot = Affine::Around(t.at, t.deg);
            for (int k = 0; k < 3; ++k) {
                // Bars sit at -11, 0 and +11 px from the centre and are 7 px high, which leaves 4
                // px between them. A broken bar is two 5 px pieces with a 2 px gap.
                float yy = t.at.y + (k - 1) * 11.0f;
                Path bar;
                if (t.pattern[k])
                    bar.Rect(t.at.x - 6, yy - 3.5f, 12, 7);
                else {
                    bar.Rect(t.at.x - 6, yy - 3.5f, 5, 7);
                    bar.Rect(t.at.x + 1, yy - 3.5f, 5, 7);
                }
                // The quarter turn stands the bars upright before rot tilts the whole trigram.
                // Scale(1, 1) changes nothing.
                Path turned = bar.Transformed(Affine::Around(t.at, 90) * Affine::Scale(1, 1));
                f.Fill(turned.Transformed(rot), Hex(0x111111));
            }
        }
    });
}

Canvas FlagUs() {
    return Flag([](Canvas& f, float x, float y, float w, float h) {
        for (int i = 0; i < 13; ++i) {
            Path s;
            // The extra half pixel runs under the next stripe, so no seam shows between them. The
            // mask in Flag cuts it off below the last one.
            s.Rect(x, y + h * i / 13.0f, w, h / 13.0f + 0.5f);
            f.Fill(s, i % 2 ? Hex(0xf6f4f0) : Hex(0xb22234));
        }
        Path canton;
        canton.Rect(x, y, w * 0.4f, h * 7 / 13.0f);
        f.Fill(canton, Hex(0x3c3b6e));
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 6; ++k) {
                Path star;
                star.Star({x + 9 + k * 14.2f + (r % 2) * 7.0f, y + 9 + r * 15.5f}, 5, 2, 5);
                // Odd rows are shifted by 7 px and hold five stars instead of six. A sixth would
                // be centred at x + 87, too close to the canton's edge at x + 89.6.
                if (r % 2 && k == 5) continue;
                f.Fill(star, Hex(0xf6f4f0));
            }
    });
}

Canvas FlagRussia() {
    return Flag([](Canvas& f, float x, float y, float w, float h) {
        const uint32_t colors[] = {0xf6f4f0, 0x1c4fa0, 0xc8302a};
        for (int i = 0; i < 3; ++i) {
            Path s;
            s.Rect(x, y + h * i / 3.0f, w, h / 3.0f + 0.5f);
            f.Fill(s, Hex(colors[i]));
        }
    });
}

Canvas FlagOther() {
    return Flag([](Canvas& f, float x, float y, float w, float h) {
        Path field;
        field.Rect(x, y, w, h);
        f.Fill(field, Hex(0x3a5a6a));
        vec2 c{x + w / 2, y + h / 2};
        Path globe;
        globe.Circle(c, 52);
        globe.Ellipse(c, 24, 52);
        globe.MoveTo(c - vec2(52, 0)).LineTo(c + vec2(52, 0));
        // The parallels are arcs of the globe's own radius, centred 64 px below and above it. The
        // lower one peaks 12 px under the equator, and its ends lie at about (±41, 32) from c,
        // right on the outline, since 41² + 32² is about 52².
        globe.Arc(c + vec2(0, 64), 52, 218, 322);
        globe.Arc(c - vec2(0, 64), 52, 38, 142);
        f.Stroke(globe, 5, Hex(0xf6f4f0), Blend::Over, Cap::Butt);
    });
}

}  // namespace spritegen
