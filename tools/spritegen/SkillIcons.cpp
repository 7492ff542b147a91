// Icons of the battle skills: grenade, repair, mortar, airstrike and electric fence.
#include <cmath>

#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

constexpr float kPi = 3.14159265358979f;

// The body comes first because the grooves and the sheen are blended Atop and need its pixels.
// Neck, lever and ring follow with normal blending, so they may reach outside it.
Canvas Grenade() {
    Canvas c(256, 256);
    Path body;
    body.Ellipse({120, 150}, 72, 84);
    c.Fill(body, Paint::Radial({96, 120}, 120,
                               {{0, Shade(Pal(pal::OdGreen), 1.5f)},
                                {0.6f, Pal(pal::OdGreen)},
                                {1, Shade(Pal(pal::OdGreen), 0.5f)}}));
    // The cast segments.
    for (int i = -2; i <= 2; ++i) {
        Path h;
        // The control points are spaced 34 apart and the ends 30, so the grooves bow more the
        // lower they lie, from 90 and 92 at the top to 210 and 228 at the bottom. That makes the
        // body look round.
        h.MoveTo({48, 150.0f + i * 30}).QuadTo({120, 160.0f + i * 34}, {192, 150.0f + i * 30});
        // Each groove is 144 wide, the body's full width at its middle. Atop trims the parts that
        // would stick out where the body narrows above and below.
        c.Stroke(h, 5, Hex(0x2a3018, 0.8f), Blend::Atop);
        Path vline;
        vline.MoveTo({120.0f + i * 28, 70}).QuadTo({120.0f + i * 34, 150}, {120.0f + i * 28, 232});
        c.Stroke(vline, 5, Hex(0x2a3018, 0.8f), Blend::Atop);
    }
    Sheen(c, {94, 112}, {26, 34}, -20, 0.4f);
    Path neck;
    neck.RoundRect(96, 52, 52, 30, 6);
    c.Fill(neck, Lit(Pal(pal::Steel), 52, 82));
    Path lever;
    lever.MoveTo({140, 56})
        .QuadTo({196, 60}, {200, 130})
        .LineTo({186, 134})
        .QuadTo({184, 76}, {138, 72})
        .Close();
    c.Fill(lever, Lit(Pal(pal::BrightSteel), 56, 134));
    Path ring;
    ring.Circle({88, 52}, 22);
    c.Stroke(ring, 6, Pal(pal::BrightSteel));
    return FinishIcon(c);
}

Canvas Repair() {
    Canvas c(256, 256);
    // Bricks of a wall behind the tools.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Bricks repeat every 56 pixels and the odd row shifts by half of that, 28. Its first
            // brick would start at -6, so it is moved to 10, which leaves room for the outline;
            // the next brick, at 50, then covers its right end.
            float x = 22 + col * 56 - (row % 2) * 28, y = 150 + row * 30;
            if (x < 10) x = 10;
            Path b;
            b.RoundRect(x, y, 52, 26, 3);
            c.Fill(b, Lit(Pal(pal::Brick), y, y + 26));
        }
    // Wrench, on its own layer so its jaw opening does not cut the bricks.
    Canvas tools(256, 256);
    // Both tools are modelled upright and turned about the canvas centre, one by 45 degrees and
    // the other by -45, so they cross there. Only the paths are turned: the paints stay in canvas
    // coordinates and the light still comes from above.
    Affine t = Affine::Around({128, 128}, 45);
    Path handle;
    handle.RoundRect(116, 60, 24, 150, 10);
    tools.Fill(handle.Transformed(t), Lit(Pal(pal::Steel), 60, 210));
    Path jaw;
    jaw.Circle({128, 50}, 36);
    Path notch;
    notch.Rect(116, 10, 24, 40);
    tools.Fill(jaw.Transformed(t), Lit(Pal(pal::Steel), 14, 86));
    // The notch reaches from above the jaw down to its centre at y 50, which opens the jaw at the
    // top. It has to be erased before the hammer is drawn, or it could cut the hammer too.
    tools.Fill(notch.Transformed(t), Hex(0, 1), Blend::Erase);
    // Hammer across it.
    Affine u = Affine::Around({128, 128}, -45);
    Path shaft;
    shaft.RoundRect(118, 70, 20, 150, 8);
    tools.Fill(shaft.Transformed(u), Lit(Pal(pal::LightWood), 70, 220));
    Path head;
    head.RoundRect(78, 40, 100, 42, 6);
    tools.Fill(head.Transformed(u), Lit(Pal(pal::Gunmetal), 40, 82, 1.5f, 0.6f));
    // FinishIcon outlines only the outer silhouette of the whole icon. This extra 4 pixel ink edge
    // goes under the tools to separate them from the bricks behind.
    c.Composite(tools.Dilated(4.0f, Hex(kInk)));
    c.Composite(tools);
    return FinishIcon(c);
}

Canvas Mortar() {
    Canvas c(256, 256);
    Path plate;
    plate.RoundRect(30, 204, 130, 22, 6);
    c.Fill(plate, Lit(Pal(pal::Gunmetal), 204, 226));
    // The tube leans toward the enemy, its muzzle at the upper right.
    Affine t = Affine::Around({92, 206}, 38);
    Path tube;
    // The tube is modelled upright with its foot at (92, 206), the very point t turns about, so
    // the foot stays on the plate whatever the angle.
    tube.RoundRect(74, 56, 36, 150, 8);
    // This gradient runs across the canvas, not along the turned tube. Its span of 70 to 200 takes
    // in the leaning tube from foot to muzzle.
    c.Fill(tube.Transformed(t), Paint::Linear({70, 0}, {200, 0},
                                              {{0, Shade(Pal(pal::OdGreen), 1.5f)},
                                               {0.5f, Pal(pal::OdGreen)},
                                               {1, Shade(Pal(pal::OdGreen), 0.55f)}}));
    Path muzzle;
    muzzle.RoundRect(70, 52, 44, 16, 4);
    c.Fill(muzzle.Transformed(t), Pal(pal::DarkSteel));
    Path leg;
    // The leg starts at a point on the tube's axis sent through t, so it stays attached if the
    // angle changes. At 38 degrees that is about (139, 146).
    leg.MoveTo(t({92, 130})).LineTo({190, 216});
    c.Stroke(leg, 9, Pal(pal::Gunmetal));
    Path foot;
    foot.RoundRect(176, 210, 30, 10, 3);
    c.Fill(foot, Pal(pal::Gunmetal));
    // A shell arcing away with a bright trail.
    vec2 mouth = t({92, 58});
    Path arc;
    // The control point lies above the canvas, but the curve itself only rises to about y 36. Its
    // end at (226, 70) is hidden by the shell drawn afterwards.
    arc.MoveTo(mouth + vec2(4, -6)).QuadTo({200, -4}, {226, 70});
    c.Stroke(arc, 6, Hex(0xffe0a0, 0.9f));
    Path shell;
    shell.Ellipse({226, 84}, 12, 24, 20);
    c.Fill(shell, Lit(Pal(pal::OdGreen), 60, 108));
    return FinishIcon(c);
}

Canvas Airstrike() {
    Canvas c(256, 256);
    // A jet seen from above, nose up-right, dropping bombs on a target ring.
    Path ring;
    ring.Circle({84, 176}, 50);
    c.Stroke(ring, 7, Hex(0xc83a2a));
    Path cross;
    cross.MoveTo({84, 116}).LineTo({84, 236}).MoveTo({24, 176}).LineTo({144, 176});
    c.Stroke(cross, 5, Hex(0xc83a2a), Blend::Over, Cap::Butt);
    Affine t = Affine::Around({160, 96}, 45);
    Path jet;
    // The jet is modelled nose up and then turned 45 degrees about (160, 96), which brings the
    // nose from (160, 14) to about (218, 38). The canopy needs the same transform to stay on it.
    jet.Polygon({{160, 14},
                 {172, 60},
                 {232, 104},
                 {232, 118},
                 {172, 104},
                 {170, 150},
                 {192, 168},
                 {192, 178},
                 {160, 170},
                 {128, 178},
                 {128, 168},
                 {150, 150},
                 {148, 104},
                 {88, 118},
                 {88, 104},
                 {148, 60}});
    c.Fill(jet.Transformed(t), Lit(Pal(pal::Steel), 14, 178, 1.4f, 0.7f));
    Path canopy;
    canopy.Ellipse({160, 52}, 7, 18);
    c.Fill(canopy.Transformed(t), Hex(0x2a3a4a));
    for (int i = 0; i < 3; ++i) {
        Path bomb;
        // Drawn after the jet, so the bombs lie in front of it; the middle one, at (120, 136),
        // falls on its tail.
        bomb.Ellipse({100.0f + i * 20, 120.0f + i * 16}, 6, 13, -45);
        c.Fill(bomb, Pal(pal::Olive));
    }
    return FinishIcon(c);
}

Canvas ElectricFence() {
    Canvas c(256, 256);
    for (float x : {54.0f, 202.0f}) {
        Path post;
        post.RoundRect(x - 12, 60, 24, 176, 4);
        c.Fill(post, Lit(Pal(pal::Gunmetal), 60, 236));
        for (int k = 0; k < 3; ++k) {
            Path ins;
            ins.RoundRect(x - 16, 84.0f + k * 50, 32, 14, 6);
            c.Fill(ins, Pal(pal::Cream));
        }
    }
    for (int k = 0; k < 3; ++k) {
        Path wire;
        // Each wire ends at the centre of an insulator: the first starts at y 84 and is 14 high,
        // hence 91. The control point 10 lower makes the wire sag by 5.
        wire.MoveTo({54, 91.0f + k * 50}).QuadTo({128, 101.0f + k * 50}, {202, 91.0f + k * 50});
        c.Stroke(wire, 4, Pal(pal::Steel));
    }
    Canvas bolt(256, 256);
    Path b;
    b.Polygon({{150, 20}, {96, 132}, {128, 132}, {104, 236}, {176, 104}, {142, 104}, {172, 20}});
    bolt.Fill(b, Paint::Linear({120, 20}, {140, 236}, {{0, Hex(0xfff6a0)}, {1, Hex(0xf0c020)}}));
    // The bolt has a canvas of its own so that the glow takes the bolt's shape alone and not the
    // fence's. The glow is added over the fence first and the bolt goes on top, so its own colours
    // stay unchanged.
    Canvas glow = bolt.Silhouette({0, 0}, 14, Pal(pal::Electric, 0.9f));
    c.Composite(glow, 1.0f, Blend::Add);
    c.Composite(bolt);
    return FinishIcon(c);
}

// Adapts a drawing function without parameters to the sized call of SpriteJob. The size is
// ignored, so each function has to make a 256 x 256 canvas itself.
SpriteJob Job(const char* name, Canvas (*draw)()) {
    return {"skills", name, 256, 256, [draw](int, int) { return draw(); }};
}

}  // namespace

std::vector<SpriteJob> SkillSprites() {
    return {Job("Grenade", Grenade), Job("Repair", Repair), Job("Mortar", Mortar),
            Job("Airstrike", Airstrike), Job("ElectricFence", ElectricFence)};
}

}  // namespace spritegen
