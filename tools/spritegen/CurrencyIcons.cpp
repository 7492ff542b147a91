// Icons of the currencies and the population: gold, gems, grain and people.
#include <cmath>

#include "ResourceArt.h"
#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

// Draws three icons on 256 by 256 canvases and lists them as jobs, together with a gem that comes
// from CutGemIcon. Each drawing paints back to front, so later fills cover earlier ones, and
// returns the result of FinishIcon. Building the list paints nothing; an icon is drawn when its
// job's function is called.
constexpr float kPi = 3.14159265358979f;
const vec2 kC{128, 128};

Canvas GoldCoin() {
    Canvas c(256, 256);
    Path rim;
    rim.Circle(kC, 100);
    c.Fill(rim, Lit(Hex(0xe0b030), 28, 228, 1.35f, 0.6f));
    Path face;
    face.Circle(kC, 80);
    c.Fill(face, Paint::Linear({60, 60}, {200, 200}, {{0, Hex(0xffe27a)}, {1, Hex(0xc08a1a)}}));
    Path star;
    star.Star(kC, 52, 22, 5);
    c.Fill(star, Hex(0xa8741a));
    // The light copy sits 3 pixels up and left of the dark star, leaving a dark edge at the lower
    // right.
    c.Fill(star.Transformed(Affine::Translate({-3, -3})), Hex(0xffe89a));
    for (int i = 0; i < 24; ++i) {
        float a = 2 * kPi * i / 24;
        Path notch;
        // Notches span radius 88 to 94, between the face edge at 80 and the rim edge at 100.
        notch.Circle(kC + vec2(std::cos(a), std::sin(a)) * 91.0f, 3.0f);
        c.Fill(notch, Hex(0xa8741a));
    }
    Sparkle(c, {80, 72}, 22);
    return FinishIcon(c);
}

Canvas Grain() {
    Canvas c(256, 256);
    for (int i = 0; i < 5; ++i) {
        float a = -30.0f + 15.0f * i;
        // The pivot at y 200 is above the stalk's foot at 230, so the feet swing opposite to the
        // heads and all five stalks cross just below the band.
        Affine t = Affine::Around({128, 200}, a);
        Path stalk;
        stalk.MoveTo({128, 230}).LineTo({128, 90});
        c.Stroke(stalk.Transformed(t), 5, Hex(0xb08a3a));
        for (int k = 0; k < 5; ++k)
            for (float s : {-1.0f, 1.0f}) {
                Path g;
                g.Ellipse({128 + s * 9, 44.0f + k * 14}, 6, 11, s * 28);
                c.Fill(g.Transformed(t), Lit(Hex(0xe0b850), 30, 110));
            }
    }
    Path band;
    band.RoundRect(100, 176, 56, 18, 6);
    c.Fill(band, Hex(0x8a3b30));
    return FinishIcon(c);
}

Canvas Population() {
    Canvas c(256, 256);
    // Offsets are scaled by s about p, and the Lit ranges repeat the same offsets: the head spans
    // -14 - 28 = -42 to -14 + 28 = 14.
    auto person = [&](vec2 p, float s, Color col) {
        Path body;
        body.MoveTo(p + vec2(-46, 80) * s)
            .QuadTo(p + vec2(-46, 20) * s, p + vec2(0, 18) * s)
            .QuadTo(p + vec2(46, 20) * s, p + vec2(46, 80) * s)
            .Close();
        c.Fill(body, Lit(col, p.y + 18 * s, p.y + 80 * s));
        Path head;
        head.Circle(p + vec2(0, -14) * s, 28 * s);
        c.Fill(head, Lit(Pal(pal::Skin), p.y - 42 * s, p.y + 14 * s));
    };
    person({72, 118}, 0.8f, Pal(pal::Olive));
    person({184, 118}, 0.8f, Pal(pal::Denim));
    // Last, so the larger figure stands in front of the other two.
    person({128, 130}, 1.0f, Pal(pal::Flannel));
    return FinishIcon(c);
}

// Adapts a drawing without parameters to the job's two-int signature; the size is ignored, so 256
// must match the canvas each drawing creates.
SpriteJob Job(std::string name, std::function<Canvas()> draw) {
    return {"resources", std::move(name), 256, 256, [draw](int, int) { return draw(); }};
}

}  // namespace

std::vector<SpriteJob> CurrencySprites() {
    std::vector<SpriteJob> jobs;
    jobs.push_back(Job("GoldCoin", GoldCoin));
    jobs.push_back(Job("Gem", [] { return CutGemIcon(0x8af0e0, 0x2ab8a8, 0x126a62); }));
    jobs.push_back(Job("Grain", Grain));
    jobs.push_back(Job("Population", Population));
    return jobs;
}

}  // namespace spritegen
