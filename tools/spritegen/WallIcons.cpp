// Badges of the ten wall levels: a small front view of each wall on a framed tile.
#include <cmath>
#include <cstdio>

#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

// Builds ten 256 x 256 badges, one per wall level, as jobs that draw only when called. Each badge
// is layered back to front: a framed tile in the level's tier colour, a dusk sky, a wall, then a
// row of pips. The wall is assembled on its own transparent canvas by small helpers sharing one
// coordinate system, with y growing downwards and the ground at 206. It is then masked to the
// tile's window before being laid on the tile, so wall parts cannot cover the frame.
uint32_t FrameColor(int level) {
    if (level <= 3) return 0xa86a34;  // bronze
    if (level <= 7) return 0xa8b0b8;  // silver
    return 0xe0b030;                  // gold
}

// Seven pointed logs, 22 wide on a step of 26, leave 4 px gaps and span 40 to 218. Odd logs start
// 8 lower, which gives the uneven top edge.
void Logs(Canvas& c, float top, bool braced) {
    for (int i = 0; i < 7; ++i) {
        float x = 40 + i * 26.0f;
        float t = top + (i % 2) * 8.0f;
        Path log;
        log.Polygon({{x, 206}, {x, t + 16}, {x + 11, t}, {x + 22, t + 16}, {x + 22, 206}});
        c.Fill(log,
               Paint::Linear({x, 0}, {x + 22, 0},
                             {{0, Shade(Pal(pal::Wood), 1.3f)}, {1, Shade(Pal(pal::Wood), 0.7f)}}));
    }
    Path rail;
    rail.Rect(36, top + 60, 184, 12);
    // The rail goes on after the logs so that it crosses them, and the brace goes over both.
    c.Fill(rail, Pal(pal::DarkWood));
    if (braced) {
        Path brace;
        brace.MoveTo({44, 200}).LineTo({212, top + 40});
        c.Stroke(brace, 10, Pal(pal::DarkWood));
    }
}

void Bags(Canvas& c, int rows, float bottom) {
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < 5; ++i) {
            // Odd rows shift by half a bag (19) so that the joints alternate as in masonry.
            float x = 38 + i * 38.0f + (r % 2) * 19.0f - 10;
            // Drops a bag that would stick out on the right. An even row ends at 180 + 36 = 216
            // and keeps five; a shifted row would end at 199 + 36 = 235, so it keeps four.
            if (x + 36 > 222) continue;
            float y = bottom - (r + 1) * 24.0f;
            Path bag;
            bag.RoundRect(x, y, 36, 24, 10);
            c.Fill(bag, Lit(Pal(pal::Sandbag), y, y + 24));
        }
}

void Concrete(Canvas& c, float top) {
    Path block;
    block.Polygon({{36, 206}, {48, top}, {208, top}, {220, 206}});
    c.Fill(block, Lit(Pal(pal::Concrete), top, 206));
    Path seam;
    seam.MoveTo({128, top}).LineTo({128, 206});
    c.Stroke(seam, 3, Pal(pal::DarkConcrete));
}

void Steel(Canvas& c, float top, uint32_t color) {
    Path plate;
    plate.Rect(36, top, 184, 206 - top);
    c.Fill(plate, Lit(Pal(color), top, 206, 1.4f, 0.6f));
    // Rivets sit at x = 52, 102, 152 and 202, in one row 10 below the plate's top and one at 196.
    for (int i = 0; i < 4; ++i)
        for (float y : {top + 10, 196.0f}) {
            Path rivet;
            rivet.Circle({52 + i * 50.0f, y}, 4);
            c.Fill(rivet, Pal(pal::BrightSteel));
        }
}

void SpikesRow(Canvas& c, float y, int count) {
    for (int i = 0; i < count; ++i) {
        // Spreads the spikes evenly from 44 to 212, both ends included, so count must be at least
        // 2. Six spikes stand 33.6 apart, seven stand 28 apart.
        float x = 44 + i * (168.0f / (count - 1));
        Path s;
        s.Polygon({{x - 7, y}, {x + 7, y}, {x, y - 30}});
        c.Fill(s, Lit(Pal(pal::BrightSteel), y - 30, y));
    }
}

void Lamp(Canvas& c, float x) {
    Path pole;
    pole.Rect(x - 3, 40, 6, 70);
    c.Fill(pole, Pal(pal::Gunmetal));
    Path head;
    head.RoundRect(x - 14, 30, 28, 16, 4);
    c.Fill(head, Pal(pal::DarkSteel));
    Path light;
    // The glow is centred on the lower edge of the head (30 + 16 = 46) and added last, so it
    // brightens what is already there and fades to nothing at radius 20.
    light.Circle({x, 46}, 20);
    c.Fill(light,
           Paint::Radial({x, 46}, 20,
                         {{0, Hex(pal::LampOrange, 0.9f)}, {1, Hex(pal::LampOrange, 0.0f)}}),
           Blend::Add);
}

Canvas WallIcon(int level) {
    Canvas c(256, 256);
    // Framed tile with a dusk sky.
    Path frame;
    frame.RoundRect(14, 14, 228, 228, 30);
    c.Fill(frame, Lit(Pal(FrameColor(level)), 14, 242, 1.35f, 0.6f));
    Path sky;
    sky.RoundRect(26, 26, 204, 204, 22);
    c.Fill(sky, Paint::Linear({0, 26}, {0, 230},
                              {{0, Hex(0x3a3550)}, {0.6f, Hex(0xb0653a)}, {1, Hex(0x5a4030)}}));
    Canvas wall(256, 256);
    // Order inside a case is depth: later calls cover earlier ones. A level outside 1 to 10 leaves
    // the wall empty.
    switch (level) {
        case 1:
            Logs(wall, 96, false);
            break;
        case 2:
            Logs(wall, 86, true);
            break;
        case 3:
            Bags(wall, 4, 206);
            break;
        case 4:
            Bags(wall, 5, 206);
            break;
        case 5:
            Concrete(wall, 120);
            // The bags take the concrete's top as their ground, so this row fills 96 to 120 and
            // rests on the block.
            Bags(wall, 1, 120);
            break;
        case 6:
            Concrete(wall, 100);
            Bags(wall, 2, 100);
            break;
        case 7:
            Concrete(wall, 100);
            // The plate starts 30 below the concrete's top, leaving a strip of concrete visible
            // above it.
            Steel(wall, 130, pal::Rust);
            break;
        case 8:
            Steel(wall, 100, pal::Steel);
            SpikesRow(wall, 206, 6);
            break;
        case 9:
            Steel(wall, 110, pal::Gunmetal);
            SpikesRow(wall, 150, 6);
            Lamp(wall, 60);
            Lamp(wall, 196);
            break;
        case 10:
            Steel(wall, 96, pal::DarkSteel);
            SpikesRow(wall, 130, 7);
            SpikesRow(wall, 196, 7);
            Lamp(wall, 48);
            Lamp(wall, 128);
            Lamp(wall, 208);
            break;
        default:
            break;
    }
    Path clip;
    // Must stay the same shape as the sky, or the wall would leave a gap at the window's edge or
    // spill onto the frame.
    clip.RoundRect(26, 26, 204, 204, 22);
    Canvas clipped(256, 256);
    clipped.Fill(clip, Hex(0xffffff));
    clipped.Composite(wall, 1.0f, Blend::Atop);
    // Keep only the wall inside the tile window.
    Canvas inside(256, 256);
    // Only the alpha of the mask is used: the wall keeps its own colour, and its alpha is scaled
    // by how much the window covers that pixel, which keeps the rounded corners smooth.
    inside.PaintAll([&](vec2 p) {
        Color w = wall.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        Color m = clipped.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        return WithAlpha(w, w.a * m.a);
    });
    c.Composite(inside);
    // Level pips along the bottom of the frame.
    for (int i = 0; i < level; ++i) {
        Path pip;
        // Centres the row on 128 for odd and even counts: level 4 gives 101, 119, 137, 155, and
        // level 10 runs from 47 to 209. With radius 6 at y 236 a pip exactly fills the frame's
        // lower border, 230 to 242.
        pip.Circle({128 + (i - (level - 1) * 0.5f) * 18.0f, 236}, 6);
        c.Fill(pip, Hex(0xfff0c0));
    }
    return FinishIcon(c);
}

}  // namespace

std::vector<SpriteJob> WallSprites() {
    std::vector<SpriteJob> jobs;
    for (int level = 1; level <= 10; ++level) {
        char name[24];
        std::snprintf(name, sizeof name, "BarrierIcon_%02d", level);
        // The level is captured by value because the job is called after this loop has ended. The
        // lambda ignores the requested size, so the 256 x 256 given here must match the canvas in
        // WallIcon.
        jobs.push_back({"walls", name, 256, 256, [level](int, int) { return WallIcon(level); }});
    }
    return jobs;
}

}  // namespace spritegen
