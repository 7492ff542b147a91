// Dialogue portraits: the commander, the engineer and a refugee, as painted busts.
#include <cmath>

#include "Sprites.h"
#include "Style.h"

namespace spritegen {

namespace pal = content::palette;

namespace {

struct Face {
    Color skin;
    Color hair;
    Color iris;
    float age = 0.0f;    // 0 young .. 1 old: lines and grey
    float tired = 0.0f;  // bags under the eyes
    // 0 is clean; it scales the alpha of the smudges that Head lays on.
    float dirt = 0.0f;
};

void Backdrop(Canvas& c, Color top, Color bottom) {
    Path tile;
    // The tile sets the portrait's outline. Everything later painted on c goes on with Atop, so
    // the rounded corners survive.
    tile.RoundRect(8, 8, 496, 496, 48);
    c.Fill(tile, Paint::Linear({0, 8}, {0, 504}, {{0, top}, {1, bottom}}));
    c.PaintAll(
        [&](vec2 p) {
            float n = Fbm(77, p * 0.012f, 4);
            return Color{0, 0, 0, 0.18f * n};
        },
        Blend::Atop);
    Path glow;
    glow.Circle({256, 220}, 220);
    // The glow fades to alpha 0 exactly at the circle's radius, so it leaves no visible rim.
    c.Fill(glow,
           Paint::Radial({256, 220}, 220, {{0, Hex(0xffe0b0, 0.25f)}, {1, Hex(0xffe0b0, 0.0f)}}),
           Blend::Atop);
}

void Shoulders(Canvas& c, Color cloth) {
    Path body;
    // The body is symmetric about x = 256 and runs to the canvas's lower edge, past the tile's at
    // 504. The portraits cut it off when they composite the bust.
    body.MoveTo({40, 512})
        .QuadTo({60, 400}, {180, 372})
        .LineTo({332, 372})
        .QuadTo({452, 400}, {472, 512})
        .Close();
    c.Fill(body, Lit(cloth, 372, 512, 1.25f, 0.6f));
}

void Neck(Canvas& c, const Face& f) {
    Path neck;
    // Spans y 290 to 400, so it overlaps both the chin at 356 and the shoulders' top at 372. Call
    // this after Shoulders and before Head, or the joins show.
    neck.RoundRect(208, 290, 96, 110, 30);
    c.Fill(neck, Lit(Shade(f.skin, 0.85f), 290, 400, 1.0f, 0.7f));
}

void Head(Canvas& c, const Face& f) {
    // Paints on whatever c already holds, from back to front, so hats, hair and beards have to
    // come after this call. Features are placed in fixed pixels around x = 256.
    Color skin = f.skin;
    // Ears, then the head.
    for (float x : {150.0f, 362.0f}) {
        Path ear;
        ear.Ellipse({x, 238}, 20, 32);
        c.Fill(ear, Shade(skin, 0.85f));
    }
    Path head;
    head.MoveTo({256, 96})
        .CubicTo({336, 96}, {362, 160}, {360, 230})
        .CubicTo({358, 300}, {320, 350}, {256, 356})
        .CubicTo({192, 350}, {154, 300}, {152, 230})
        .CubicTo({150, 160}, {176, 96}, {256, 96})
        .Close();
    // The light centre is up and to the left, which is why the extra shade below falls on the
    // right cheek.
    c.Fill(head, Paint::Radial({220, 190}, 220,
                               {{0, Shade(skin, 1.12f)}, {0.6f, skin}, {1, Shade(skin, 0.65f)}}));
    // Shading on the far cheek and under the jaw.
    Path cheek;
    cheek.Ellipse({330, 260}, 40, 80);
    c.Fill(cheek,
           Paint::Radial({340, 260}, 80, {{0, Hex(0x000000, 0.18f)}, {1, Hex(0x000000, 0.0f)}}),
           Blend::Atop);
    // Eyes.
    for (float x : {212.0f, 300.0f}) {
        Path white;
        white.Ellipse({x, 236}, 21, 11);
        c.Fill(white, Hex(0xf0ebe0));
        Path iris;
        // Iris and pupil share a centre 2 px right of the eye's own, so both eyes look the same
        // way.
        iris.Circle({x + 2, 237}, 9);
        c.Fill(iris, f.iris);
        Path pupil;
        pupil.Circle({x + 2, 237}, 4);
        c.Fill(pupil, Hex(0x101010));
        Path glint;
        glint.Circle({x - 1, 233}, 2.5f);
        c.Fill(glint, Hex(0xffffff));
        Path lid;
        // The lid droops with tired by moving the curve's control point, and the curve follows by
        // half. At 0.9 the control drops 5.4 px and the lid's middle 2.7 px.
        lid.MoveTo({x - 24, 238}).QuadTo({x, 216 + f.tired * 6}, {x + 24, 238});
        c.Stroke(lid, 5, Shade(skin, 0.35f));
        if (f.tired > 0) {
            Path bag;
            bag.MoveTo({x - 18, 252}).QuadTo({x, 262}, {x + 18, 252});
            c.Stroke(bag, 3, Hex(0x5a3a3a, 0.5f * f.tired));
        }
        Path brow;
        brow.MoveTo({x - 26, 212}).QuadTo({x, 198 + f.tired * 6}, {x + 26, 210});
        // Age pulls the brows towards light grey, by 0.54 of the way for an age of 0.9. Hair drawn
        // by the portraits themselves is not affected.
        c.Stroke(brow, 9, Mix(f.hair, Hex(0xd8d8d8), f.age * 0.6f));
    }
    // Nose and mouth.
    Path nose;
    nose.MoveTo({256, 236}).QuadTo({262, 270}, {272, 290}).QuadTo({256, 300}, {240, 290});
    c.Stroke(nose, 4, Shade(skin, 0.6f));
    Path mouth;
    // tired bends the mouth through the control point. At 0 the middle hangs below the corners, at
    // 0.75 the line is flat, and above that the corners point down.
    mouth.MoveTo({222, 318}).QuadTo({256, 324 - f.tired * 8}, {290, 318});
    c.Stroke(mouth, 5, Shade(skin, 0.45f));
    if (f.age > 0) {
        Path lines;
        lines.MoveTo({232, 292}).QuadTo({222, 306}, {220, 322});
        lines.MoveTo({280, 292}).QuadTo({290, 306}, {292, 322});
        lines.MoveTo({214, 164}).LineTo({298, 164});
        c.Stroke(lines, 2.5f, Hex(0x3a2418, 0.35f * f.age));
    }
    if (f.dirt > 0) {
        c.PaintAll(
            [&](vec2 p) {
                float n = Fbm(31, p * 0.018f, 3);
                // Noise below 0.55 leaves no dirt and 0.8 gives the full amount; squaring t
                // softens the edge of a smudge. With noise 0.675 and dirt 0.6 the alpha is 0.3 *
                // 0.6 * 0.25 = 0.045. PaintAll covers the whole canvas, so anything painted on it
                // before Head is smudged as well.
                float t = std::clamp((n - 0.55f) / 0.25f, 0.0f, 1.0f);
                return Color{0.22f, 0.16f, 0.1f, 0.3f * f.dirt * t * t};
            },
            Blend::Atop);
    }
}

Canvas Commander() {
    Canvas c(512, 512);
    Backdrop(c, Hex(0x4a4a3a), Hex(0x1e2018));
    // The figure is built on a transparent canvas so that its silhouette can serve as the shadow
    // on the backdrop.
    Canvas bust(512, 512);
    Face f{Hex(0xc89a78), Hex(0x4a3a30), Hex(0x4a6a8a), 0.9f, 0.2f, 0.0f};
    Shoulders(bust, Pal(pal::Olive));
    // Collar, tabs and shoulder boards.
    Path collar;
    collar.Polygon({{196, 372}, {256, 430}, {316, 372}, {336, 392}, {256, 470}, {176, 392}});
    bust.Fill(collar, Shade(Pal(pal::Olive), 0.8f));
    // s mirrors the shape about x = 256. This also reverses the winding, which does no harm while
    // each side is filled as a path of its own.
    for (float s : {-1.0f, 1.0f}) {
        Path tab;
        tab.Polygon(
            {{256 + s * 40, 410}, {256 + s * 70, 392}, {256 + s * 78, 412}, {256 + s * 52, 432}});
        bust.Fill(tab, Hex(0x9a2a22));
        Path shaped;
        shaped.Polygon({{256 + s * 96, 378},
                        {256 + s * 176, 388},
                        {256 + s * 180, 410},
                        {256 + s * 100, 402}});
        bust.Fill(shaped, Lit(Hex(0xd8a840), 378, 410));
    }
    Path medals;
    for (int i = 0; i < 3; ++i)
        medals.Rect(320.0f + i * 18, 440, 16, 10);
    bust.Fill(medals, Hex(0x3a5a9a));
    Neck(bust, f);
    Head(bust, f);
    // Grey moustache and temples.
    Path stache;
    stache.MoveTo({218, 310})
        .QuadTo({256, 286}, {294, 310})
        .QuadTo({300, 324}, {284, 322})
        .QuadTo({256, 306}, {228, 322})
        .QuadTo({212, 324}, {218, 310})
        .Close();
    bust.Fill(stache, Hex(0xb8b4ac));
    // The temples go on before the cap, which then hides their upper ends.
    for (float x : {160.0f, 352.0f}) {
        Path temple;
        temple.Ellipse({x, 190}, 14, 36);
        bust.Fill(temple, Hex(0xa8a49c));
    }
    Path scar;
    scar.MoveTo({318, 250}).LineTo({300, 292});
    bust.Stroke(scar, 4, Hex(0x9a5a4a, 0.8f));
    // Peaked cap with a gold badge.
    Path crown;
    // Cap parts overlap downwards: the band hides the crown's lower edge and the visor hides the
    // band's. The visor ends near y 212, which leaves the eyes, starting at 225, in view.
    crown.MoveTo({140, 168})
        .QuadTo({150, 72}, {256, 66})
        .QuadTo({362, 72}, {372, 168})
        .QuadTo({256, 150}, {140, 168})
        .Close();
    bust.Fill(crown, Lit(Pal(pal::DarkOlive), 66, 168, 1.3f, 0.7f));
    Path band;
    band.MoveTo({150, 160})
        .QuadTo({256, 140}, {362, 160})
        .LineTo({360, 182})
        .QuadTo({256, 164}, {152, 182})
        .Close();
    bust.Fill(band, Hex(0x6a1e1a));
    Path visor;
    visor.MoveTo({156, 178})
        .QuadTo({256, 160}, {356, 178})
        .QuadTo({330, 214}, {256, 212})
        .QuadTo({182, 214}, {156, 178})
        .Close();
    bust.Fill(visor, Lit(Hex(0x1a1a1a), 160, 214, 1.8f, 1.0f));
    Path badge;
    badge.Star({256, 120}, 26, 11, 5);
    bust.Fill(badge, Lit(Hex(0xe0b030), 94, 146));
    // The shadow first, shifted right and down, then the figure. Atop trims both to the tile; with
    // Over the shoulders would spill past its lower edge.
    c.Composite(bust.Silhouette({8, 10}, 14, Hex(0, 0.45f)), 1.0f, Blend::Atop);
    c.Composite(bust, 1.0f, Blend::Atop);
    return FinishIcon(c, {6.0f, 8.0f, {0, 6}, 0.45f, kInk});
}

Canvas Engineer() {
    Canvas c(512, 512);
    Backdrop(c, Hex(0x4a5a6a), Hex(0x1a2028));
    Canvas bust(512, 512);
    Face f{Hex(0xd0a07c), Hex(0x6a4a2a), Hex(0x5a7a3a), 0.1f, 0.1f, 0.6f};
    Shoulders(bust, Pal(pal::Navy));
    // High-visibility vest with reflective stripes.
    for (float s : {-1.0f, 1.0f}) {
        // Painted before the neck and head, so those lie over the vest's inner edges.
        Path vest;
        vest.Polygon(
            {{256 + s * 30, 400}, {256 + s * 130, 380}, {256 + s * 200, 512}, {256 + s * 60, 512}});
        bust.Fill(vest, Lit(Pal(pal::SafetyOrange), 380, 512));
        Path stripe;
        stripe.Polygon(
            {{256 + s * 44, 452}, {256 + s * 170, 440}, {256 + s * 178, 460}, {256 + s * 48, 472}});
        bust.Fill(stripe, Hex(0xe8e8d8));
    }
    Neck(bust, f);
    Head(bust, f);
    Path smile;
    // Head has already stroked a mouth in the same shade and width; this deeper curve adds the
    // smile to it.
    smile.MoveTo({226, 316}).QuadTo({256, 334}, {288, 314});
    bust.Stroke(smile, 5, Shade(f.skin, 0.45f));
    // Hard hat with goggles on its brow.
    Path dome;
    // The hat is layered from back to front: dome, ridge, brim, strap, goggles. The brim has to
    // follow the ridge, as it hides the ridge's lower end at 182.
    dome.MoveTo({140, 180}).QuadTo({140, 62}, {256, 58}).QuadTo({372, 62}, {372, 180}).Close();
    bust.Fill(dome, Lit(Pal(pal::SafetyOrange), 58, 180, 1.4f, 0.7f));
    Path ridge;
    ridge.RoundRect(238, 56, 36, 126, 14);
    bust.Fill(ridge, Shade(Pal(pal::SafetyOrange), 1.2f));
    Path brim;
    brim.MoveTo({120, 186})
        .QuadTo({256, 160}, {392, 186})
        .QuadTo({392, 204}, {256, 190})
        .QuadTo({120, 204}, {120, 186})
        .Close();
    bust.Fill(brim, Shade(Pal(pal::SafetyOrange), 0.8f));
    Path strap;
    strap.MoveTo({146, 150}).QuadTo({256, 128}, {366, 150});
    bust.Stroke(strap, 14, Hex(0x2a2a2a));
    // The lenses are centred over the eyes and cover most of the strap. A frame of radius 34 under
    // glass of radius 25 leaves a 9 px rim, and the two frames stay 20 px apart.
    for (float x : {212.0f, 300.0f}) {
        Path lens;
        lens.Circle({x, 140}, 34);
        bust.Fill(lens, Hex(0x3a3a3a));
        Path glass;
        glass.Circle({x, 140}, 25);
        bust.Fill(glass, Paint::Linear({x - 25, 115}, {x + 25, 165},
                                       {{0, Hex(0x9ad8e8)}, {1, Hex(0x2a5a6a)}}));
        Path shine;
        shine.Ellipse({x - 8, 130}, 9, 5, -30);
        bust.Fill(shine, Hex(0xffffff, 0.7f));
    }
    c.Composite(bust.Silhouette({8, 10}, 14, Hex(0, 0.45f)), 1.0f, Blend::Atop);
    c.Composite(bust, 1.0f, Blend::Atop);
    return FinishIcon(c, {6.0f, 8.0f, {0, 6}, 0.45f, kInk});
}

Canvas Refugee() {
    Canvas c(512, 512);
    Backdrop(c, Hex(0x5a4a42), Hex(0x201a18));
    Canvas bust(512, 512);
    Face f{Hex(0xb89478), Hex(0x5a3a28), Hex(0x6a4a2a), 0.3f, 0.9f, 0.5f};
    // Hooded cloak: the hood frames the face and throws it into shadow.
    Path cloak;
    cloak.MoveTo({20, 512})
        .QuadTo({40, 360}, {140, 330})
        .QuadTo({110, 180}, {170, 100})
        .QuadTo({256, 30}, {342, 100})
        .QuadTo({402, 180}, {372, 330})
        .QuadTo({472, 360}, {492, 512})
        .Close();
    bust.Fill(cloak, Lit(Pal(pal::Canvas), 40, 512, 1.2f, 0.55f));
    Path inner;
    inner.MoveTo({168, 330})
        .QuadTo({140, 190}, {200, 120})
        .QuadTo({256, 80}, {312, 120})
        .QuadTo({372, 190}, {344, 330})
        .Close();
    // This dark opening is what shows between hood and face, so it must lie under the neck and
    // head.
    bust.Fill(inner, Hex(0x241c16));
    Neck(bust, f);
    // The head gets a canvas of its own because the dirt and the hood's shade are painted across a
    // whole canvas. Done on bust, they would tint the cloak too.
    Canvas face(512, 512);
    Head(face, f);
    // A fringe of hair under the hood.
    Path fringe;
    // The lower edge zigzags between y 158 and 184, which breaks the hair into locks over the
    // forehead.
    fringe.MoveTo({160, 200})
        .QuadTo({150, 104}, {256, 100})
        .QuadTo({362, 104}, {352, 200})
        .LineTo({330, 168})
        .LineTo({300, 184})
        .LineTo({272, 160})
        .LineTo({240, 180})
        .LineTo({212, 158})
        .LineTo({184, 184})
        .Close();
    face.Fill(fringe, Lit(f.hair, 100, 200, 1.3f, 0.7f));
    Path strands;
    // Strands are 20 px apart at the top and 22 px at the bottom, so they fan out slightly from
    // the middle.
    for (int i = 0; i < 7; ++i)
        strands.MoveTo({196.0f + i * 20, 112})
            .QuadTo({192.0f + i * 21, 140}, {186.0f + i * 22, 168});
    face.Stroke(strands, 2.5f, Shade(f.hair, 0.6f));
    face.PaintAll(
        [](vec2 p) {
            // The shade is strongest at the top, alpha 0.35 down to y 120. It halves by 190 and is
            // gone from 260 on, just below the eyes.
            float shade = std::clamp((p.y - 120) / 140.0f, 0.0f, 1.0f);
            return Color{0.1f, 0.06f, 0.04f, 0.35f * (1 - shade)};
        },
        Blend::Atop);
    bust.Composite(face);
    // Scarf round the neck.
    Path scarf;
    // Comes after the face so that it wraps over the neck and hides where it meets the cloak.
    scarf.MoveTo({170, 352})
        .QuadTo({256, 400}, {342, 352})
        .LineTo({352, 396})
        .QuadTo({256, 446}, {160, 396})
        .Close();
    bust.Fill(scarf, Lit(Shade(Pal(pal::Flannel), 0.85f), 352, 446));
    Path tail;
    tail.Polygon({{300, 400}, {338, 392}, {350, 490}, {312, 496}});
    bust.Fill(tail, Shade(Pal(pal::Flannel), 0.7f));
    c.Composite(bust.Silhouette({8, 10}, 14, Hex(0, 0.45f)), 1.0f, Blend::Atop);
    c.Composite(bust, 1.0f, Blend::Atop);
    return FinishIcon(c, {6.0f, 8.0f, {0, 6}, 0.45f, kInk});
}

SpriteJob Job(const char* name, Canvas (*draw)()) {
    // The portraits have a fixed size of 512, so the size passed to the job is ignored.
    return {"ui", name, 512, 512, [draw](int, int) { return draw(); }};
}

}  // namespace

std::vector<SpriteJob> PortraitSprites() {
    // Nothing is drawn here; a portrait is painted each time its job's function is called.
    return {Job("Portrait_Commander", Commander), Job("Portrait_Engineer", Engineer),
            Job("Portrait_Refugee", Refugee)};
}

}  // namespace spritegen
