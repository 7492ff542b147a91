// Interface pieces: white glyphs that the interface tints, nine-slice frames, flags,
// the developer badge and the title logo.
#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "Letters.h"
#include "Sprites.h"
#include "Style.h"
#include "UiArt.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

// Draws the interface sprites in code and lists them as jobs for the "ui" folder. Icons are laid
// out in fixed coordinates on a 256 x 256 canvas and go through FinishIcon last, the white ones by
// way of Glyph, so that shadow and outline follow the complete silhouette. Frames, glows and masks
// work from the width and height they are given and are returned as painted, with no outer finish.
// Nothing is drawn while the list is built: UiSprites only stores callables, and each makes its
// own canvas when its job runs.
constexpr float kPi = 3.14159265358979f;
const Color kWhite{1, 1, 1, 1};

// Glyphs are white with the shared dark outline, so a tint colours them and keeps the edge.
Canvas Glyph(const std::function<void(Canvas&)>& draw) {
    Canvas c(256, 256);
    draw(c);
    // The finish comes after the drawing, since it works from the whole silhouette; an outline
    // made earlier would miss later shapes. Its fields are set by position in the order of
    // IconFinish: outline, shadow blur, shadow offset, shadow alpha, ink.
    return FinishIcon(c, {6.0f, 6.0f, {0, 5}, 0.4f, kInk});
}

// The shackle goes down first and the body covers its ends: the legs reach y 130 while the body
// starts at 118, so 12 pixels of each leg are hidden and no seam shows.
Canvas Lock() {
    Canvas c(256, 256);
    Path shackle;
    // 180 to 360 degrees runs clockwise on screen from the left end (76, 104) over the top to the
    // right end (180, 104), which is where the two legs start.
    shackle.Arc({128, 104}, 52, 180, 360);
    shackle.MoveTo({76, 104}).LineTo({76, 130});
    shackle.MoveTo({180, 104}).LineTo({180, 130});
    c.Stroke(shackle, 22, Lit(Pal(pal::BrightSteel), 40, 130), Blend::Over, Cap::Butt);
    Path body;
    body.RoundRect(50, 118, 156, 112, 18);
    c.Fill(body, Lit(Hex(0xe0b030), 118, 230, 1.35f, 0.6f));
    Path hole;
    hole.Circle({128, 160}, 16);
    hole.Polygon({{120, 166}, {136, 166}, {142, 202}, {114, 202}});
    c.Fill(hole, Hex(0x3a2a10));
    Sheen(c, {90, 140}, {30, 12}, 0, 0.5f);
    return FinishIcon(c);
}

Canvas Glow(int w, int h) {
    Canvas c(w, h);
    c.PaintAll([&](vec2 p) {
        // Distance is measured in half-sizes, so d is 0 at the centre and 1 at the middle of each
        // side, whatever the aspect. The corners come out at about 1.41 and are clamped to clear.
        float d = glm::length((p - vec2(w, h) * 0.5f) / (vec2(w, h) * 0.5f));
        float a = std::max(0.0f, 1.0f - d);
        // A smoothstep of a: halfway out a is 0.5 and alpha is 0.25 * 2 = 0.5. Its slope is zero
        // at both ends, so neither a peak in the centre nor a rim at the edge shows.
        return Color{1, 1, 1, a * a * (3 - 2 * a)};
    });
    return c;
}

// The tutorial's glow frame, drawn nine-sliced around a button (slice border kGlowBorder on every
// side; the glow's template sets the same border and a margin of kGlowEdge): a bright rounded
// line kGlowEdge in from the outer edge, where the button's own edge lies, a soft halo outside it
// and a short fade inside it, over a faint fill, so it reads on a button of any shape.
constexpr float kGlowBorder = 48.0f;
// Must stay between 0 and kGlowBorder, both exclusive: GlowFrame divides by this value and by the
// difference of the two.
constexpr float kGlowEdge = 28.0f;

Canvas GlowFrame(int w, int h) {
    Canvas c(w, h);
    // The core is the rectangle left when the border is taken off each side, 48 to 80 on a 128
    // pixel canvas. Width and height must be above twice the border for it to have any area.
    const vec2 coreMin(kGlowBorder), coreMax(w - kGlowBorder, h - kGlowBorder);
    c.PaintAll([&](vec2 p) {
        // Distance in from the outer edge of the rounded frame (corner radius = the border).
        const vec2 q = glm::max(glm::max(coreMin - p, p - coreMax), vec2(0.0f));
        // Inside the core q is zero and this is capped at 48, so the middle slice is one even
        // alpha that stretches without showing. Beside a straight edge only one component of q
        // counts, giving plain distance from that edge; in a corner both do, giving the round
        // shape.
        const float in = kGlowBorder - glm::length(q);
        if (in <= 0.0f) return Color{1, 1, 1, 0};
        const float fromEdge = std::abs(in - kGlowEdge);
        // Full strength within 2 pixels of the line's middle, then a ramp down to nothing at 5
        // pixels.
        const float line = std::clamp(1.0f - (fromEdge - 2.0f) / 3.0f, 0.0f, 1.0f);
        float halo;
        if (in < kGlowEdge) {
            const float t = in / kGlowEdge;
            // Rises from 0 at the outer edge to 0.75 at the line, slowly at first: halfway, at 14
            // pixels in, it is 0.75 * 0.25, about 0.19.
            halo = 0.75f * t * t;
        } else {
            const float t = std::min((in - kGlowEdge) / (kGlowBorder - kGlowEdge), 1.0f);
            // Starts at the same 0.75, so the two sides meet without a step, and ends at the 0.12
            // of the fill. The root makes most of the drop happen early: 5 pixels past the line t
            // is 0.25 and alpha is already about 0.44.
            halo = 0.75f + (0.12f - 0.75f) * std::sqrt(t);
        }
        // The larger of the two is taken, not the sum, so alpha stays within 1 where line and halo
        // overlap.
        return Color{1, 1, 1, std::max(line, halo)};
    });
    return c;
}

// A nine-slice rounded frame in white: slightly darker toward the bottom and a thin
// highlight along the top, so a tint keeps some depth.
Canvas Button(int w, int h) {
    Canvas c(w, h);
    float r = 40;
    Path shape;
    shape.RoundRect(4, 4, w - 8.0f, h - 8.0f, r);
    c.Fill(shape, Paint::Linear({0, 4}, {0, h - 4.0f},
                                {{0, Hex(0xffffff)}, {0.6f, Hex(0xf2f2f2)}, {1, Hex(0xc8c8c8)}}));
    Path lip;
    lip.RoundRect(4, h - 22.0f, w - 8.0f, 18, 14);
    // The lip's corners are tighter (14) than the button's (40) and would stick out at the bottom;
    // Atop limits it to pixels already painted. The shape must therefore be filled first.
    c.Fill(lip, Hex(0x9a9a9a, 0.8f), Blend::Atop);
    Path shine;
    shine.RoundRect(18, 12, w - 36.0f, 16, 8);
    c.Fill(shine, Hex(0xffffff, 0.9f), Blend::Atop);
    Path edge;
    // One pixel further in with a radius one smaller, so both corners share a centre and the line
    // keeps an even distance from the edge.
    edge.RoundRect(5, 5, w - 10.0f, h - 10.0f, r - 1);
    c.Stroke(edge, 3, Hex(0x707070));
    return c;
}

Canvas Panel(int w, int h) {
    Canvas c(w, h);
    Path shape;
    shape.RoundRect(6, 6, w - 12.0f, h - 12.0f, 36);
    c.Fill(shape, Paint::Linear({0, 0}, {0, static_cast<float>(h)},
                                {{0, Hex(0x2e2a26, 0.94f)}, {1, Hex(0x1a1816, 0.94f)}}));
    Path border;
    // Three pixels further in than the plate, with the radius three smaller, so the corner curves
    // run parallel.
    border.RoundRect(9, 9, w - 18.0f, h - 18.0f, 33);
    c.Stroke(border, 5, Hex(0x8a7a5c));
    Path inner;
    inner.RoundRect(17, 17, w - 34.0f, h - 34.0f, 26);
    c.Stroke(inner, 2, Hex(0xd8c8a0, 0.25f));
    for (vec2 p :
         {vec2{30, 30}, vec2{w - 30.0f, 30}, vec2{30, h - 30.0f}, vec2{w - 30.0f, h - 30.0f}}) {
        Path rivet;
        rivet.Circle(p, 5);
        c.Fill(rivet, Hex(0xb0a080));
    }
    return c;
}

Canvas Bar(int w, int h) {
    Canvas c(w, h);
    Path pill;
    // The radius is half the pill's height, 30 at a height of 64, which makes the ends full half
    // circles.
    pill.RoundRect(2, 2, w - 4.0f, h - 4.0f, (h - 4) * 0.5f);
    c.Fill(pill, Paint::Linear({0, 2}, {0, h - 2.0f},
                               {{0, Hex(0xffffff)}, {0.5f, Hex(0xf0f0f0)}, {1, Hex(0xbcbcbc)}}));
    Path shine;
    shine.RoundRect(12, 6, w - 24.0f, h * 0.22f, h * 0.11f);
    c.Fill(shine, Hex(0xffffff, 0.8f), Blend::Atop);
    return c;
}

// A ranking row: a bevelled plate with a recessed well at its left for the rank and a thin
// engraved line under the top edge, light and neutral so the row's tint gives its colour.
Canvas RankRow(int w, int h) {
    Canvas c(w, h);
    const float r = 20;
    Path plate;
    plate.RoundRect(3, 3, w - 6.0f, h - 6.0f, r);
    c.Fill(plate, Paint::Linear({0, 3}, {0, h - 3.0f},
                                {{0, Hex(0xf4f0e8)}, {0.55f, Hex(0xdcd6ca)}, {1, Hex(0xa8a296)}}));
    Path well;
    // The well's width follows the row's height, not its width: 120 pixels at a height of 96, from
    // x 12 to 132.
    well.RoundRect(12, 12, h * 1.25f, h - 24.0f, r - 8);
    c.Fill(well, Hex(0x4a463e, 0.55f), Blend::Atop);
    Path line;
    // Starts 12 pixels after the well and stops 16 short of the right edge; at 512 x 96 that is x
    // 144 to 496. A change to the well's width has to be repeated here.
    line.RoundRect(h * 1.25f + 24, 10, w - h * 1.25f - 40, 3, 1.5f);
    c.Fill(line, Hex(0xffffff, 0.6f), Blend::Atop);
    Path edge;
    edge.RoundRect(4, 4, w - 8.0f, h - 8.0f, r - 1);
    c.Stroke(edge, 3, Hex(0x6a6458));
    return c;
}

Canvas CircleSprite(int w, int h) {
    Canvas c(w, h);
    Path p;
    // The radius comes from the width alone, so the canvas must be at least as high as it is wide.
    // The 2 pixels left over give the anti-aliased edge room.
    p.Circle({w * 0.5f, h * 0.5f}, w * 0.5f - 2);
    c.Fill(p, kWhite);
    return c;
}

Canvas CooldownMask(int w, int h) {
    Canvas c(w, h);
    Path p;
    p.RoundRect(2, 2, w - 4.0f, h - 4.0f, 48);
    c.Fill(p, Hex(0x000000, 0.62f));
    return c;
}

// Points right; a negative dir mirrors each x about the middle of the 256 canvas, taking the tip
// from 220 to 36.
void ArrowShape(Canvas& c, float dir) {
    Path a;
    std::vector<vec2> pts = {{40, 104},  {136, 104}, {136, 56}, {220, 128},
                             {136, 200}, {136, 152}, {40, 152}};
    if (dir < 0)
        for (auto& p : pts)
            p.x = 256 - p.x;
    a.Polygon(pts);
    c.Fill(a, kWhite);
}

Canvas Gear() {
    return Glyph([](Canvas& c) {
        Path g;
        const int teeth = 8;
        std::vector<vec2> pts;
        for (int i = 0; i < teeth * 4; ++i) {
            float a = 2 * kPi * (i + 0.5f) / (teeth * 4);
            // Four points make one tooth of 45 degrees: two on the outer radius for its top, two
            // on the inner for the gap. The half step above sets the first top from about 5.6 to
            // 16.9 degrees.
            float r = (i % 4 < 2) ? 100.0f : 78.0f;
            pts.push_back(vec2(128, 128) + r * vec2(std::cos(a), std::sin(a)));
        }
        g.Polygon(pts);
        g.Circle({128, 128}, 34);
        // Even-odd filling turns the inner circle into a hole, as it lies inside the gear's
        // outline and is counted twice.
        c.Fill(g, kWhite, Blend::Over, true);
    });
}

Canvas Camera() {
    return Glyph([](Canvas& c) {
        Path body;
        body.RoundRect(28, 80, 200, 130, 22);
        body.Rect(88, 56, 80, 30);
        body.Circle({128, 146}, 44);
        body.Circle({128, 146}, 26);
        // With even-odd filling the nested circles alternate: the ring between radius 44 and 26 is
        // crossed twice and stays clear, while the disc inside is crossed three times and is
        // painted as the lens.
        c.Fill(body, kWhite, Blend::Over, true);
    });
}

Canvas Chat() {
    return Glyph([](Canvas& c) {
        Path b;
        b.RoundRect(26, 40, 204, 140, 40);
        // The tail begins at y 170, 10 pixels above the bubble's lower edge, so the two shapes
        // join.
        b.Polygon({{70, 170}, {120, 170}, {60, 226}});
        c.Fill(b, kWhite);
        Path dots;
        for (int i = 0; i < 3; ++i)
            dots.Circle({82.0f + i * 46, 110}, 13);
        c.Fill(dots, Hex(kInk), Blend::Atop);
    });
}

Canvas Trophy() {
    return Glyph([](Canvas& c) {
        Path cup;
        cup.MoveTo({66, 40})
            .LineTo({190, 40})
            .LineTo({186, 96})
            .QuadTo({176, 150}, {128, 158})
            .QuadTo({80, 150}, {70, 96})
            .Close();
        c.Fill(cup, kWhite);
        Path handles;
        // Angles run clockwise from the right, so 90 to 270 passes through the left side and -90
        // to 90 through the right: each handle bulges away from the cup.
        handles.Arc({66, 82}, 30, 90, 270);
        handles.Arc({190, 82}, 30, -90, 90);
        c.Stroke(handles, 14, kWhite, Blend::Over, Cap::Butt);
        Path stem;
        // Overlaps the cup by 8 pixels above and the base by 2 below, so no gap opens between the
        // parts.
        stem.Rect(114, 150, 28, 40);
        stem.RoundRect(74, 188, 108, 30, 8);
        c.Fill(stem, kWhite);
        Path star;
        star.Star({128, 92}, 28, 12, 5);
        c.Fill(star, Hex(kInk), Blend::Atop);
    });
}

Canvas MapIcon() {
    return Glyph([](Canvas& c) {
        Path m;
        m.Polygon({{30, 64},
                   {96, 40},
                   {160, 64},
                   {226, 40},
                   {226, 192},
                   {160, 216},
                   {96, 192},
                   {30, 216}});
        c.Fill(m, kWhite);
        Path folds;
        // Each crease joins a corner of the top edge to the one straight below it. Atop keeps the
        // stroke's width and round ends from spilling off the sheet and widening the silhouette.
        folds.MoveTo({96, 40}).LineTo({96, 192}).MoveTo({160, 64}).LineTo({160, 216});
        c.Stroke(folds, 5, Hex(kInk), Blend::Atop);
        Path pin;
        pin.Circle({150, 110}, 26);
        pin.Polygon({{128, 122}, {172, 122}, {150, 170}});
        c.Fill(pin, Hex(0xc83a2a));
        Path dot;
        dot.Circle({150, 108}, 9);
        c.Fill(dot, kWhite);
    });
}

Canvas Back() {
    return Glyph([](Canvas& c) {
        Path u;
        // Runs from the top (140, 74) round the right side to the bottom (140, 198), where the
        // straight tail carries on to the left. The head is centred on y 74, the height of the
        // arc's upper end.
        u.Arc({140, 136}, 62, -90, 90);
        u.MoveTo({140, 198}).LineTo({80, 198});
        c.Stroke(u, 30, kWhite, Blend::Over, Cap::Butt);
        Path head;
        head.Polygon({{40, 74}, {110, 22}, {110, 126}});
        c.Fill(head, kWhite);
    });
}

Canvas DeveloperBadge() {
    Canvas c(256, 256);
    Path shield;
    shield.MoveTo({128, 20})
        .LineTo({220, 52})
        .QuadTo({222, 170}, {128, 236})
        .QuadTo({34, 170}, {36, 52})
        .Close();
    c.Fill(shield, Lit(Hex(0x3a5a7a), 20, 236, 1.4f, 0.6f));
    Path rim;
    rim.MoveTo({128, 34})
        .LineTo({206, 61})
        .QuadTo({206, 164}, {128, 220})
        .QuadTo({50, 164}, {50, 61})
        .Close();
    c.Stroke(rim, 6, Hex(0xe0b030));
    DrawText(c, "DEV", {128, 128}, 64,
             Paint::Linear({0, 96}, {0, 160}, {{0, Hex(0xfff0a0)}, {1, Hex(0xc08a1a)}}));
    Path star;
    star.Star({128, 190}, 18, 8, 5);
    c.Fill(star, Hex(0xe0b030));
    return FinishIcon(c);
}

// For drawings that adapt to a size: the width and height given here are what the callable
// receives when the job runs.
SpriteJob Job(const char* name, int w, int h, std::function<Canvas(int, int)> draw) {
    return {"ui", name, w, h, std::move(draw)};
}

// For drawings with a fixed layout: the wrapper drops the size it is passed, so the 256 x 256 in
// the job doesn't shape the result. A lambda given here must capture nothing, or it won't convert
// to a function pointer.
SpriteJob Job(const char* name, Canvas (*draw)()) {
    return {"ui", name, 256, 256, [draw](int, int) { return draw(); }};
}

}  // namespace

// The name of each job becomes its file name, so renaming one here renames the PNG that is
// written.
std::vector<SpriteJob> UiSprites() {
    std::vector<SpriteJob> jobs;
    jobs.push_back(Job("Lock", Lock));
    jobs.push_back(Job("Glow", 256, 256, Glow));
    jobs.push_back(Job("GlowFrame", 128, 128, GlowFrame));
    jobs.push_back(Job("Button", 256, 128, Button));
    jobs.push_back(Job("Panel", 256, 256, Panel));
    jobs.push_back(Job("Bar", 256, 64, Bar));
    jobs.push_back(Job("RankRow", 512, 96, RankRow));
    jobs.push_back(Job("Circle", 256, 256, CircleSprite));
    jobs.push_back(Job("CooldownMask", 256, 256, CooldownMask));
    jobs.push_back(Job("Arrow", [] { return Glyph([](Canvas& c) { ArrowShape(c, 1); }); }));
    jobs.push_back(Job("Close", [] {
        return Glyph([](Canvas& c) {
            Path x;
            x.MoveTo({64, 64}).LineTo({192, 192}).MoveTo({192, 64}).LineTo({64, 192});
            c.Stroke(x, 40, kWhite, Blend::Over, Cap::Round);
        });
    }));
    jobs.push_back(Job("Pause", [] {
        return Glyph([](Canvas& c) {
            Path p;
            // The bars span x 64 to 108 and 148 to 192, leaving 64 pixels free on either side.
            p.RoundRect(64, 48, 44, 160, 10).RoundRect(148, 48, 44, 160, 10);
            c.Fill(p, kWhite);
        });
    }));
    jobs.push_back(Job("Play", [] {
        return Glyph([](Canvas& c) {
            Path p;
            p.Polygon({{76, 40}, {212, 128}, {76, 216}});
            c.Fill(p, kWhite);
        });
    }));
    jobs.push_back(Job("Speed", [] {
        return Glyph([](Canvas& c) {
            Path p;
            // The first triangle's tip touches the middle of the second one's back edge at (128,
            // 128), so the pair reads as one glyph.
            p.Polygon({{36, 56}, {128, 128}, {36, 200}})
                .Polygon({{128, 56}, {220, 128}, {128, 200}});
            c.Fill(p, kWhite);
        });
    }));
    jobs.push_back(Job("Camera", Camera));
    jobs.push_back(Job("Settings", Gear));
    jobs.push_back(Job("Chat", Chat));
    jobs.push_back(Job("Ranking", Trophy));
    jobs.push_back(Job("Map", MapIcon));
    jobs.push_back(Job("Back", Back));
    jobs.push_back(Job("DeveloperBadge", DeveloperBadge));
    jobs.push_back(Job("Flag_KOREA", FlagKorea));
    jobs.push_back(Job("Flag_US", FlagUs));
    jobs.push_back(Job("Flag_RUSSIA", FlagRussia));
    jobs.push_back(Job("Flag_OTHER", FlagOther));
    jobs.push_back(Job("Logo", 1024, 512, Logo));
    return jobs;
}

}  // namespace spritegen
