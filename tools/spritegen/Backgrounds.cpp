// Full-screen painted backgrounds: the title (the wall under siege at dusk) and the menu
// (the camp at nightfall). 1080 x 1920, portrait.
#include <cmath>

#include "Rng.h"
#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

// Both scenes are laid out in these fixed coordinates, and the helper layers are made at this
// size. Composite reads a layer at the target's own pixel positions, so a larger target would read
// past the layer.
constexpr float kW = 1080, kH = 1920;

// Sky: a vertical ramp, with painterly streaks from noise.
void Sky(Canvas& c, std::vector<Stop> stops, uint32_t seed) {
    // The ramp spans the full canvas height, not just the sky: in the title the stop at 0.62 falls
    // at y = 1190, close to the horizon at 1180. The ground later covers the flat colour below.
    Paint ramp = Paint::Linear({0, 0}, {0, kH}, std::move(stops));
    c.PaintAll([&](vec2 p) {
        Color base = ramp.At(p);
        // The noise runs about five times faster down than across, which stretches its features
        // into horizontal streaks. Centring it on zero lets it darken as well as lighten: n = 0.5
        // gives a factor of 1.08.
        float n = Fbm(seed, {p.x * 0.0025f, p.y * 0.012f}, 4) - 0.5f;
        return Shade(base, 1.0f + n * 0.16f);
    });
}

// Cloud banks: noise thresholded into soft shapes, lit from below by the sun.
void Clouds(Canvas& c, float y0, float y1, Color dark, Color lit, uint32_t seed, float cover) {
    Canvas layer(static_cast<int>(kW), static_cast<int>(kH));
    layer.PaintAll([&](vec2 p) {
        if (p.y < y0 - 80 || p.y > y1 + 80) return Color{0, 0, 0, 0};
        // Fades the bank from 1 on its middle line to 0 at 80 px beyond either limit. For limits
        // 380 and 620 the middle is 500, and y = 600 gives 0.5.
        float band =
            std::clamp(1.0f - std::fabs((p.y - (y0 + y1) / 2) / ((y1 - y0) / 2 + 80)), 0.0f, 1.0f);
        float n = Fbm(seed, {p.x * 0.0022f, p.y * 0.007f}, 5);
        // A higher cover lowers the threshold and so yields more cloud. With cover 0.16 the alpha
        // leaves zero at n * band = 0.34 and is full at 0.59; the factor 4 sets how soft the edge
        // is.
        float a = std::clamp((n * band - (0.5f - cover)) * 4.0f, 0.0f, 1.0f);
        float under = Fbm(seed + 9, {p.x * 0.0022f, (p.y + 18) * 0.007f}, 5);
        // Equal noise values give an even mix. A difference of one twelfth either way already
        // reaches pure dark or pure lit.
        float light = std::clamp((n - under) * 6.0f + 0.5f, 0.0f, 1.0f);
        return WithAlpha(Mix(lit, dark, light), a * 0.92f);
    });
    c.Composite(layer);
}

// Paints the additive glow first and the disc over it, so the disc keeps its own colours. The glow
// reaches six radii and has faded to alpha 0.2 at 1.8 radii. The menu uses this with cool colours
// for its moon.
void Sun(Canvas& c, vec2 at, float r, Color core, Color halo) {
    Path glow;
    glow.Circle(at, r * 6);
    c.Fill(
        glow,
        Paint::Radial(
            at, r * 6,
            {{0, WithAlpha(halo, 0.55f)}, {0.3f, WithAlpha(halo, 0.2f)}, {1, WithAlpha(halo, 0)}}),
        Blend::Add);
    Path disc;
    disc.Circle(at, r);
    c.Fill(disc,
           Paint::Radial(at, r, {{0, Hex(0xffffff)}, {0.7f, core}, {1, WithAlpha(core, 0.9f)}}));
}

// A row of ruined buildings along a line, in one flat hazy colour.
void Skyline(Canvas& c, float base, float minH, float maxH, Color color, uint32_t seed,
             float scale) {
    // The seed fixes the row from run to run. Each draw moves the generator on, so adding or
    // removing one changes every building after it.
    content::Rng rng(seed);
    Path city;
    float x = -20;
    while (x < kW + 20) {
        float w = rng.Range(40, 120) * scale;
        float h = rng.Range(minH, maxH);
        // Walls reach 40 px below the base line; both scenes paint the ground afterwards, from the
        // horizon down, and hide the lower ends.
        std::vector<vec2> pts = {{x, base + 40}, {x, base - h}};
        // Broken tops: a few jagged steps.
        int steps = rng.Int(1, 4);
        // Spreads the roof points evenly between the walls: three steps on a width of 80 land at
        // 20, 40 and 60. As y grows downward, the range -30 to 50 breaks roofs down more than it
        // raises them.
        for (int s = 1; s <= steps; ++s)
            pts.push_back({x + w * s / (steps + 1), base - h + rng.Range(-30, 50) * scale});
        pts.push_back({x + w, base - h * rng.Range(0.6f, 1.0f)});
        pts.push_back({x + w, base + 40});
        city.Polygon(pts);
        if (rng.Unit() < 0.3f) {  // an antenna or a bare girder
            city.Rect(x + w * 0.5f, base - h - 60 * scale, 4 * scale, 60 * scale);
        }
        // Negative gaps let neighbours overlap. A building is at least 40 * scale wide and the gap
        // takes back at most 10 * scale, so x keeps growing and the loop ends for any positive
        // scale.
        x += w + rng.Range(-10, 30) * scale;
    }
    c.Fill(city, color);
}

// Works out the smoke for every pixel from its height t above the base, 0 at the foot and 1 at the
// top. The column drifts right with the square of t and widens as it rises: a width of 120 gives a
// half-width of 48 at the foot and 168 at the top.
void SmokeColumn(Canvas& c, vec2 base, float height, float width, Color color, uint32_t seed) {
    Canvas layer(static_cast<int>(kW), static_cast<int>(kH));
    layer.PaintAll([&](vec2 p) {
        float t = (base.y - p.y) / height;
        if (t < 0 || t > 1) return Color{0, 0, 0, 0};
        float drift = 60.0f * t * t;
        float w = width * (0.4f + t);
        float d = std::fabs(p.x - base.x - drift) / w;
        float n = Fbm(seed, {p.x * 0.01f, p.y * 0.006f}, 4);
        // Three factors shape the alpha: distance from the drifting axis, noise that tears holes
        // where it is below 0.25, and a fade that leaves a fifth of the strength at the top.
        float a = std::clamp((1.0f - d) * 2.2f * (n - 0.25f), 0.0f, 1.0f) * (1.0f - t * 0.8f);
        return WithAlpha(color, a * 0.85f);
    });
    c.Composite(layer);
}

// A shambling figure, arms reaching forward, as a silhouette with a warm rim light.
void Zombie(Canvas& c, vec2 feet, float h, Color body, Color rim, float lean, uint32_t seed) {
    content::Rng rng(seed);
    // The body is drawn for a height of 100 units above the feet and scaled by s, so all offsets
    // below are in those units.
    float s = h / 100.0f;
    // Turning about the feet keeps them on the ground. A negative lean tips the figure left, the
    // way its arms reach.
    Affine t = Affine::Around(feet, lean);
    Path p;
    p.Circle({feet.x + 4 * s, feet.y - 88 * s}, 9 * s);  // head
    p.Polygon({{feet.x - 12 * s, feet.y - 78 * s},
               {feet.x + 14 * s, feet.y - 80 * s},
               {feet.x + 10 * s, feet.y - 42 * s},
               {feet.x - 10 * s, feet.y - 42 * s}});  // torso
    p.Polygon({{feet.x - 10 * s, feet.y - 44 * s},
               {feet.x - 2 * s, feet.y - 44 * s},
               {feet.x - 8 * s + rng.Range(-6, 2) * s, feet.y},
               {feet.x - 16 * s + rng.Range(-4, 4) * s, feet.y}});
    p.Polygon({{feet.x + 1 * s, feet.y - 44 * s},
               {feet.x + 10 * s, feet.y - 44 * s},
               {feet.x + 16 * s + rng.Range(-2, 6) * s, feet.y},
               {feet.x + 6 * s, feet.y}});
    // One arm rises by as much as the other drops. With reach 8 the first hand is 66 to 72 units
    // up and the second 40 to 46.
    float reach = rng.Range(-8, 8);
    p.Polygon({{feet.x - 6 * s, feet.y - 76 * s},
               {feet.x + 4 * s, feet.y - 78 * s},
               {feet.x - 30 * s, feet.y - (64 + reach) * s},
               {feet.x - 32 * s, feet.y - (58 + reach) * s}});
    p.Polygon({{feet.x + 6 * s, feet.y - 76 * s},
               {feet.x + 14 * s, feet.y - 72 * s},
               {feet.x - 20 * s, feet.y - (54 - reach) * s},
               {feet.x - 22 * s, feet.y - (48 - reach) * s}});
    Path turned = p.Transformed(t);
    // The rim is the same outline moved right and up, and has to be painted before the body, which
    // then leaves just a thin lit edge showing.
    c.Fill(turned.Transformed(Affine::Translate({2.5f * s, -1.5f * s})), rim);
    c.Fill(turned, body);
}

// The figure goes straight onto c, but flash and halo go onto glow, which the caller adds to the
// picture at the end. Both canvases must therefore share the same coordinates.
void Soldier(Canvas& c, vec2 feet, float h, Color body, bool firing, Canvas& glow) {
    float s = h / 100.0f;
    Path p;
    p.Ellipse({feet.x, feet.y - 90 * s}, 11 * s, 9 * s);  // helmet
    p.Circle({feet.x, feet.y - 84 * s}, 8 * s);
    p.RoundRect(feet.x - 13 * s, feet.y - 76 * s, 26 * s, 40 * s, 5 * s);
    p.Polygon({{feet.x - 10 * s, feet.y - 38 * s},
               {feet.x + 10 * s, feet.y - 38 * s},
               {feet.x + 6 * s, feet.y},
               {feet.x - 12 * s, feet.y}});
    // The rifle raised toward the horde (up and to the left on screen).
    p.Polygon({{feet.x + 6 * s, feet.y - 66 * s},
               {feet.x - 52 * s, feet.y - 92 * s},
               {feet.x - 54 * s, feet.y - 86 * s},
               {feet.x + 4 * s, feet.y - 58 * s}});
    c.Fill(p, body);
    if (firing) {
        // Two units beyond the tip of the rifle, so the flash starts outside the barrel.
        vec2 muzzle{feet.x - 56 * s, feet.y - 90 * s};
        Path flash;
        flash.Star(muzzle, 16 * s, 5 * s, 6, -15);
        glow.Fill(flash, Hex(0xffe08a));
        Path halo;
        halo.Circle(muzzle, 40 * s);
        glow.Fill(halo,
                  Paint::Radial(muzzle, 40 * s, {{0, Hex(0xffb050, 0.8f)}, {1, Hex(0xffb050, 0)}}));
    }
}

void Grain(Canvas& c, uint32_t seed, float amount) {
    c.PaintAll(
        [&](vec2 p) {
            // Noise above the middle becomes faint white and noise below it faint black, with the
            // distance from the middle as alpha. Atop leaves the canvas alpha unchanged.
            float n = Noise(seed, p * 0.3f) - 0.5f;
            return n > 0 ? Color{1, 1, 1, n * amount} : Color{0, 0, 0, -n * amount};
        },
        Blend::Atop);
}

void Vignette(Canvas& c, float strength) {
    c.PaintAll([&](vec2 p) {
        // Dividing by 0.62 of each side makes the falloff an ellipse that fits the portrait
        // format. The middle of an edge lies at 0.81 and a corner at 1.14, so with strength 0.55
        // they get black at about 0.14 and 0.32.
        vec2 d = (p - vec2(kW, kH) * 0.5f) / vec2(kW * 0.62f, kH * 0.62f);
        float v = std::clamp(glm::length(d) - 0.55f, 0.0f, 1.0f);
        return Color{0, 0, 0, v * strength};
    });
}

// Paints from back to front, so the order of the blocks decides what hides what. Light sources are
// collected on a canvas of their own and added once everything solid is in place.
Canvas Title(int w, int h) {
    Canvas c(w, h);
    const float horizon = 1180;
    Sky(c,
        {{0.0f, Hex(0x17162b)},
         {0.28f, Hex(0x3a2744)},
         {0.45f, Hex(0x8a3e3e)},
         {0.56f, Hex(0xd8703a)},
         {0.62f, Hex(0xf2a656)},
         {1.0f, Hex(0xf2a656)}},
        101);
    // The centre is 70 px above the horizon and the radius is 95, so the ground cuts off the
    // lowest 25 px and the sun appears to be setting.
    Sun(c, {690, horizon - 70}, 95, Hex(0xffd890), Hex(0xff9a50));
    Clouds(c, 380, 620, Hex(0x2c2236), Hex(0xe8905a), 5, 0.16f);
    Clouds(c, 760, 930, Hex(0x4a2e3a), Hex(0xffb070), 6, 0.12f);
    Skyline(c, horizon, 120, 300, Hex(0x4a2c38), 21, 1.0f);
    // Painted between the two skylines, so the smoke stands in front of the far buildings and
    // behind the near ones.
    SmokeColumn(c, {300, horizon - 150}, 760, 120, Hex(0x2e2228), 3);
    SmokeColumn(c, {860, horizon - 100}, 600, 90, Hex(0x2e2228), 4);
    Skyline(c, horizon + 30, 60, 180, Hex(0x2a1a22), 22, 0.8f);
    // The plain where the horde comes on.
    Path ground;
    ground.Rect(0, horizon, kW, kH - horizon);
    c.Fill(ground, Paint::Linear({0, horizon}, {0, kH},
                                 {{0, Hex(0x6a4236)}, {0.3f, Hex(0x3e2a24)}, {1, Hex(0x17110f)}}));
    c.PaintAll([&](vec2 p) {
        // PaintAll visits the sky too; alpha 0 leaves it as it is.
        if (p.y < horizon) return Color{0, 0, 0, 0};
        float n = Fbm(8, {p.x * 0.004f, p.y * 0.02f}, 4);
        return Color{0.1f, 0.06f, 0.04f, 0.4f * n};
    });
    // Fires along the horizon.
    Canvas glow(w, h);
    content::Rng rng(99);
    for (int i = 0; i < 6; ++i) {
        vec2 at{rng.Range(60, kW - 60), horizon + rng.Range(5, 40)};
        float r = rng.Range(40, 90);
        Path fire;
        fire.Ellipse(at, r, r * 0.3f);
        // The gradient is round but the ellipse is flat, so at its top edge the alpha is still
        // about 0.49. The blurred copy made at the end softens that cut.
        glow.Fill(fire, Paint::Radial(at, r, {{0, Hex(0xffa040, 0.7f)}, {1, Hex(0xff6020, 0)}}));
        Path flame;
        flame.MoveTo(at + vec2(-10, 0))
            .QuadTo(at + vec2(-6, -20), at + vec2(0, -34))
            .QuadTo(at + vec2(6, -20), at + vec2(10, 0))
            .Close();
        glow.Fill(flame, Hex(0xffd080, 0.9f));
    }
    // The horde: small and hazy far away, larger and darker as they near the wall.
    for (int i = 0; i < 150; ++i) {
        float depth = static_cast<float>(rng.Unit());  // 0 far .. 1 near
        // Squaring crowds the figures toward the horizon: a draw of 0.5 becomes 0.25, so half of
        // them fall in the farthest quarter.
        depth = depth * depth;
        float y = horizon + 30 + depth * 330;
        float hgt = 26 + depth * 90;
        // The root undoes the squaring, so bodies darken faster than they grow. At depth 0.25 the
        // colour is already halfway to the dark end.
        Color body = Mix(Hex(0x3e2a2a), Hex(0x100a0a), std::sqrt(depth));
        Color rim = Mix(Hex(0x8a5040), Hex(0xe08a50), depth);
        Zombie(c, {rng.Range(-20, kW + 20), y}, hgt, body, rim, rng.Range(-12, 6),
               static_cast<uint32_t>(i) + 7u);
    }
    // Tracers from the wall into the horde.
    for (int i = 0; i < 9; ++i) {
        vec2 from{rng.Range(120, kW - 120), 1520};
        vec2 to{from.x + rng.Range(-260, 160), horizon + rng.Range(80, 300)};
        Path tracer;
        // Shows just a piece of the line of fire, from a fifth of the way to about half or two
        // thirds, so it reads as a shot in flight.
        tracer.MoveTo(from + (to - from) * 0.2f)
            .LineTo(from + (to - from) * rng.Range(0.45f, 0.7f));
        glow.Stroke(tracer, 3.5f, Hex(0xffe0a0, 0.9f));
    }
    // The wall across the lower screen: concrete blocks, sandbags, spikes.
    const float wallTop = 1560;
    Path wall;
    wall.Rect(0, wallTop, kW, kH - wallTop);
    c.Fill(wall, Paint::Linear({0, wallTop}, {0, kH},
                               {{0, Hex(0x4a4440)}, {0.15f, Hex(0x2e2a28)}, {1, Hex(0x0e0c0c)}}));
    // Blocks are 144 px wide on a pitch of 150, which leaves 3 px on each side for the seam.
    for (float x = -30; x < kW; x += 150) {
        Path block;
        block.Rect(x + 3, wallTop + 6, 144, 150);
        c.Fill(block, Paint::Linear({0, wallTop}, {0, wallTop + 160},
                                    {{0, Hex(0x5a524c)}, {1, Hex(0x221e1c)}}));
        Path seam;
        seam.MoveTo({x, wallTop}).LineTo({x, kH});
        c.Stroke(seam, 4, Hex(0x141212));
    }
    // Bags are 72 px wide on a pitch of 70 and reach 4 px below the wall's top, so no gap opens
    // between them or under them.
    for (float x = -20; x < kW + 40; x += 70) {
        Path bag;
        bag.RoundRect(x, wallTop - 38, 72, 42, 18);
        c.Fill(bag, Paint::Linear({0, wallTop - 38}, {0, wallTop + 4},
                                  {{0, Hex(0x9a7a5a)}, {1, Hex(0x3a2c22)}}));
    }
    for (float x = 20; x < kW; x += 60) {
        Path spike;
        spike.Polygon({{x - 8, wallTop + 70}, {x + 8, wallTop + 70}, {x - 30, wallTop + 10}});
        c.Fill(spike, Hex(0x2a2a2c));
    }
    // Defenders on the parapet, some firing.
    for (int i = 0; i < 7; ++i) {
        // The spacing of 150 with a jitter of 30 either way keeps neighbours at least 90 px apart.
        // Even numbers fire, which makes four of the seven.
        float x = 90 + i * 150 + rng.Range(-30, 30);
        Soldier(c, {x, wallTop - 30}, 110 + rng.Range(-10, 10), Hex(0x141110), i % 2 == 0, glow);
    }
    // Blur works in place, so the halo needs its own copy. The sharp canvas is added after it to
    // give the lights a bright core.
    Canvas soft = glow;
    soft.Blur(10);
    c.Composite(soft, 1.0f, Blend::Add);
    c.Composite(glow, 0.8f, Blend::Add);
    Grain(c, 12, 0.06f);
    Vignette(c, 0.55f);
    return c;
}

Canvas Menu(int w, int h) {
    Canvas c(w, h);
    const float horizon = 1260;
    Sky(c,
        {{0.0f, Hex(0x0c1020)},
         {0.4f, Hex(0x1e2a44)},
         {0.6f, Hex(0x3e4a5a)},
         {0.66f, Hex(0x8a6a58)},
         {1.0f, Hex(0x8a6a58)}},
        202);
    // Stars.
    content::Rng rng(7);
    for (int i = 0; i < 220; ++i) {
        // Stars stop at y = 756, well above the horizon, and are painted before the moon and
        // clouds so that those can cover them.
        vec2 at{rng.Range(0, kW), rng.Range(0, horizon * 0.6f)};
        float r = rng.Range(0.8f, 2.4f);
        Path star;
        star.Circle(at, r);
        c.Fill(star, Hex(0xfff6e0, rng.Range(0.3f, 0.95f)));
    }
    Sun(c, {820, 330}, 60, Hex(0xf0eee0), Hex(0x8aa0c0));  // the moon
    Clouds(c, 520, 700, Hex(0x1a2030), Hex(0x6a6a7a), 15, 0.08f);
    Skyline(c, horizon, 40, 140, Hex(0x2e3442), 31, 0.9f);
    Path ground;
    ground.Rect(0, horizon, kW, kH - horizon);
    c.Fill(ground, Paint::Linear({0, horizon}, {0, kH}, {{0, Hex(0x3a3430)}, {1, Hex(0x0e0c0a)}}));
    // The distant wall with its lamps.
    Path wall;
    wall.Rect(0, horizon - 50, kW, 60);
    c.Fill(wall, Hex(0x1e2024));
    Canvas glow(w, h);
    for (float x = 60; x < kW; x += 180) {
        Path post;
        // The post stands on the wall's top edge at horizon - 50, and the lamp is centred on its 6
        // px width.
        post.Rect(x, horizon - 140, 6, 90);
        c.Fill(post, Hex(0x1a1c20));
        Path lamp;
        lamp.Circle({x + 3, horizon - 140}, 60);
        glow.Fill(lamp, Paint::Radial({x + 3, horizon - 140}, 60,
                                      {{0, Hex(0xffb060, 0.8f)}, {1, Hex(0xffb060, 0)}}));
    }
    // A watchtower.
    Path tower;
    tower.Polygon(
        {{150, horizon + 120}, {190, horizon - 300}, {230, horizon - 300}, {270, horizon + 120}});
    // The cabin reaches 10 px below the top of the legs, so the two join without a gap.
    tower.Rect(160, horizon - 360, 100, 70);
    tower.Polygon({{150, horizon - 360}, {210, horizon - 420}, {270, horizon - 360}});
    c.Fill(tower, Hex(0x141416));
    Path window;
    window.Rect(185, horizon - 345, 50, 30);
    glow.Fill(window, Hex(0xffc070));
    // Tents of the camp with lantern light.
    for (int i = 0; i < 5; ++i) {
        float x = 380 + i * 150 + rng.Range(-20, 20), base = horizon + 150 + (i % 2) * 60;
        float tw = rng.Range(150, 200), th = rng.Range(100, 130);
        Path tent;
        tent.Polygon({{x - tw / 2, base}, {x, base - th}, {x + tw / 2, base}});
        // Both ends share y = 0, so the shade depends on x alone and one flank of the tent is
        // lighter than the other.
        c.Fill(tent, Paint::Linear({x - tw / 2, 0}, {x + tw / 2, 0},
                                   {{0, Hex(0x4a4a3a)}, {1, Hex(0x22221c)}}));
        Path door;
        door.Polygon({{x - 18, base}, {x, base - th * 0.5f}, {x + 18, base}});
        glow.Fill(door, Hex(0xffa050, 0.9f));
    }
    // A campfire in front with people around it.
    vec2 fire{560, 1680};
    Path flames;
    flames.MoveTo(fire + vec2(-40, 0))
        .QuadTo(fire + vec2(-30, -80), fire + vec2(0, -120))
        .QuadTo(fire + vec2(30, -80), fire + vec2(40, 0))
        .Close();
    glow.Fill(flames,
              Paint::Linear(fire + vec2(0, -120), fire, {{0, Hex(0xffe0a0)}, {1, Hex(0xff6a20)}}));
    // The fire lights the ground first; the people around it stand dark against it.
    Canvas groundGlow(w, h);
    Path fireGlow;
    fireGlow.Ellipse(fire + vec2(0, 20), 380, 200);
    groundGlow.Fill(fireGlow, Paint::Radial(fire + vec2(0, 20), 380,
                                            {{0, Hex(0xff8a3a, 0.55f)}, {1, Hex(0xff8a3a, 0)}}));
    // The ellipse cuts the round gradient at its top and bottom, where the alpha is still about
    // 0.26; the blur hides that edge.
    groundGlow.Blur(20);
    c.Composite(groundGlow, 1.0f, Blend::Add);
    for (float dx : {-190.0f, -120.0f, 130.0f, 200.0f}) {
        vec2 p = fire + vec2(dx, 10);
        Path person;
        person.Circle(p + vec2(0, -120), 20);
        person.RoundRect(p.x - 28, p.y - 100, 56, 100, 18);
        c.Fill(person, Hex(0x120e0c));
        Path rim;
        // The light strip goes on the side facing the fire: the right edge for people left of it,
        // the left edge for the others.
        rim.RoundRect(dx < 0 ? p.x + 18 : p.x - 28, p.y - 96, 10, 90, 5);
        glow.Fill(rim, Hex(0xff9a50, 0.6f));
    }
    Canvas soft = glow;
    soft.Blur(14);
    c.Composite(soft, 1.0f, Blend::Add);
    c.Composite(glow, 0.7f, Blend::Add);
    Grain(c, 13, 0.05f);
    Vignette(c, 0.6f);
    return c;
}

}  // namespace

// The scene functions are handed over without being called here. The sizes must stay equal to kW
// and kH, as the scenes do not scale to the canvas they are given.
std::vector<SpriteJob> BackgroundSprites() {
    return {{"ui", "Background_Title", 1080, 1920, Title},
            {"ui", "Background_Menu", 1080, 1920, Menu}};
}

}  // namespace spritegen
