/*
 * Builds the catalogue of weapon models, each a named list of coloured boxes, tubes and extruded
 * outlines plus a muzzle point and a foregrip point. AllWeaponDesigns calls MakeAll once, MakeAll
 * fills in a recipe per weapon, and family functions such as Rifle or Smg turn the recipe into
 * parts through a Builder. In the shared frame x runs sideways, y up and z toward the muzzle, with
 * the top of the pistol grip near the origin. The family functions work outward from the receiver,
 * carrying running z positions, so a longer receiver or handguard pushes what lies ahead of it
 * forward. Parts overlap or stand slightly proud of each other on purpose, so that joints close
 * and details show on the surface.
 */
#include "WeaponDesigns.h"

#include <algorithm>
#include <cmath>

#include "Palette.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec3;
namespace pal = palette;

// Sets down the parts of one weapon.
class Builder {
public:
    // Both strings are taken by value and moved into the design. Parts, muzzle and foregrip are
    // then filled in by later calls.
    Builder(std::string name, std::string category) {
        design.name = std::move(name);
        design.category = std::move(category);
    }

    // The size is the full extent on each axis, not half of it. The empty braces are the outline,
    // which only Profile fills.
    void Box(vec3 center, vec3 size, uint32_t color, bool emissive = false) {
        design.parts.push_back({WeaponPart::Kind::Box, center, size, {}, color, emissive});
    }
    // A box between two z positions and two y positions, centred on x = 0.
    void Slab(float z0, float z1, float y0, float y1, float width, uint32_t color) {
        // Turns edges into centre and size: z from -0.1 to 0.2 gives centre 0.05 and length 0.3.
        // The lower edge must come first on both axes, or the size turns negative.
        Box({0.0f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {width, y1 - y0, z1 - z0}, color);
    }
    // The tube lies along z, and z0 must be the rear end. As x comes before emissive, a glowing
    // tube on the centreline has to spell out 0.0f for x.
    void Tube(float z0, float z1, float y, float diameter, uint32_t color, float x = 0.0f,
              bool emissive = false) {
        design.parts.push_back({WeaponPart::Kind::Tube,
                                {x, y, (z0 + z1) * 0.5f},
                                {diameter, diameter, z1 - z0},
                                {},
                                color,
                                emissive});
    }
    // Extrudes an outline of (z, y) points across x. The points are already in weapon coordinates,
    // so the centre carries only the x offset and the size only the width.
    void Profile(std::vector<vec2> points, float width, uint32_t color, float x = 0.0f) {
        // Shoelace sum, which is twice the signed area; only its sign is used. The points (0,0),
        // (1,0), (1,1) give 0 + 1 + 0 = 1, so that order is counter-clockwise.
        float area = 0.0f;
        for (size_t i = 0; i < points.size(); ++i) {
            const vec2& a = points[i];
            // The modulo joins the last point back to the first. An empty list never gets here, so
            // there is no division by zero.
            const vec2& b = points[(i + 1) % points.size()];
            area += a.x * b.y - b.x * a.y;
        }
        // Stored outlines thus run counter-clockwise in the (z, y) plane, whichever way the caller
        // listed them. StraightMag, for one, lists its points clockwise and is turned round here.
        // An outline with zero area keeps its order.
        if (area < 0.0f) std::reverse(points.begin(), points.end());
        design.parts.push_back(
            {WeaponPart::Kind::Profile, {x, 0.0f, 0.0f}, {width, 0.0f, 0.0f}, points, color});
    }
    // Both points take z before y, the same order as the outline points and the reverse of vec3.
    // They lie on the centreline.
    void Muzzle(float z, float y) { design.muzzle = {0.0f, y, z}; }
    void Foregrip(float z, float y) { design.foregrip = {0.0f, y, z}; }

    // Public because the family functions return a copy of it once the last part is in place, and
    // M249 reads the parts of a second builder.
    WeaponDesign design;
};

// ---- shared pieces --------------------------------------------------------------------

void PistolGrip(Builder& b, uint32_t color, float top = 0.02f, float depth = 0.115f) {
    // The top edge spans z -0.022 to 0.025, which puts the origin at the top of the grip. The
    // bottom edge lies further back, so the grip leans. depth is a positive distance below y = 0.
    b.Profile({{-0.045f, -depth}, {-0.005f, -depth - 0.005f}, {0.025f, top}, {-0.022f, top}},
              0.032f, color);
}

// A bottom bar and a front post only. With z = 0.04 the bar starts at 0.01, which is already
// inside the pistol grip, so the grip closes the rear.
void TriggerGuard(Builder& b, float z, uint32_t color) {
    b.Slab(z - 0.03f, z + 0.03f, -0.012f, -0.004f, 0.012f, color);
    b.Slab(z + 0.024f, z + 0.032f, -0.012f, 0.02f, 0.012f, color);
}

// length is measured down from y = 0, while the top edge sits at 0.025 to reach into the receiver,
// whose underside is at 0.015 in Smg and Rifle. cant shifts the bottom edge forward.
void StraightMag(Builder& b, float z, float length, float width, uint32_t color,
                 float cant = 0.01f) {
    b.Profile({{z, 0.025f}, {z + width, 0.025f}, {z + width + cant, -length}, {z + cant, -length}},
              0.03f, color);
}

void CurvedMag(Builder& b, float z, float length, float width, uint32_t color) {
    // A banana magazine: the front edge bows forward toward the bottom.
    std::vector<vec2> pts;
    // Five steps give six points on each edge, twelve in all. The first loop runs down the front
    // edge and the second climbs the rear one, so the outline is one closed loop that doesn't
    // cross itself.
    const int steps = 5;
    for (int i = 0; i <= steps; ++i) {
        // The cast makes this a float division; with integers t would stay 0 until the last step.
        float t = static_cast<float>(i) / steps;
        float y = 0.025f - t * (length + 0.025f);
        // The bow grows with the square of t, so the top stays almost straight, and it scales with
        // length, so short magazines bend less. For length 0.16 the bottom moves forward by 0.09 *
        // 0.16 / 0.2 = 0.072.
        float bow = 0.09f * t * t * length / 0.2f;
        pts.push_back({z + width + bow, y});
    }
    for (int i = steps; i >= 0; --i) {
        float t = static_cast<float>(i) / steps;
        float y = 0.025f - t * (length + 0.025f);
        float bow = 0.09f * t * t * length / 0.2f;
        // The rear edge takes only 85% of the bow, which widens the magazine toward the bottom:
        // 0.072 in front against 0.0612 behind adds about 0.011.
        pts.push_back({z + bow * 0.85f, y});
    }
    b.Profile(pts, 0.03f, color);
}

// top is the height of the surface the sights stand on. The front post starts 0.01 below it, so it
// is rooted in the part beneath, and ends 0.008 higher than the rear block.
void IronSights(Builder& b, float zRear, float zFront, float top, uint32_t color) {
    b.Slab(zRear - 0.012f, zRear + 0.012f, top, top + 0.022f, 0.02f, color);
    b.Slab(zFront - 0.006f, zFront + 0.006f, top - 0.01f, top + 0.03f, 0.008f, color);
}

// The bar starts at top + 0.04 while the posts reach top + 0.05, so they overlap by 0.01 and leave
// an open gap under the bar.
void CarryHandle(Builder& b, float z0, float z1, float top, uint32_t color) {
    b.Slab(z0, z0 + 0.025f, top, top + 0.05f, 0.02f, color);
    b.Slab(z1 - 0.02f, z1, top, top + 0.05f, 0.02f, color);
    b.Slab(z0, z1, top + 0.04f, top + 0.058f, 0.022f, color);
}

void RedDot(Builder& b, float z, float top, uint32_t color) {
    b.Slab(z - 0.03f, z + 0.03f, top, top + 0.012f, 0.02f, color);
    b.Tube(z - 0.025f, z + 0.03f, top + 0.035f, 0.038f, color);
    // The glowing disc is narrower than the housing and ends 0.004 in front of it; if it ended
    // flush or further back it would be hidden inside the solid tube.
    b.Tube(z + 0.028f, z + 0.034f, top + 0.035f, 0.03f, pal::Electric, 0.0f, true);
}

void Scope(Builder& b, float z0, float z1, float top, float tubeDiameter, float bellDiameter,
           uint32_t color) {
    // The axis height follows from the bell, so that its lower edge clears the surface by 0.02.
    // With top 0.1 and a bell of 0.05 the axis is at 0.145.
    float y = top + 0.02f + bellDiameter * 0.5f;
    float length = z1 - z0;
    // Mounts, tube and turret sit at fractions of the length, so one layout serves scopes of
    // different lengths. The two mounts rise to the axis and so end inside the tube.
    b.Slab(z0 + length * 0.25f - 0.015f, z0 + length * 0.25f + 0.015f, top, y, 0.02f, color);
    b.Slab(z0 + length * 0.72f - 0.015f, z0 + length * 0.72f + 0.015f, top, y, 0.02f, color);
    // The tube runs from 18% to 78% of the length, while the eyepiece ends at 20% and the bell
    // starts at 76%. These overlaps keep the three pieces joined.
    b.Tube(z0 + length * 0.18f, z0 + length * 0.78f, y, tubeDiameter, color);
    b.Tube(z0, z0 + length * 0.2f, y, bellDiameter * 0.85f, color);
    b.Tube(z0 + length * 0.76f, z1, y, bellDiameter, color);
    b.Slab(z0 + length * 0.45f - 0.018f, z0 + length * 0.45f + 0.018f, y, y + tubeDiameter * 0.9f,
           0.03f, color);
    // Reaches 0.002 past the front of the bell so that the lens shows.
    b.Tube(z1 - 0.004f, z1 + 0.002f, y, bellDiameter * 0.8f, pal::Electric, 0.0f, true);
}

// y is the top of the mount, and length is measured down from it to the feet. The legs begin
// inside the mount and slant forward; they share one outline and differ only in the sign of x, so
// change both together.
void Bipod(Builder& b, float z, float y, float length, uint32_t color) {
    b.Slab(z - 0.02f, z + 0.02f, y - 0.02f, y, 0.04f, color);
    b.Profile({{z - 0.008f, y - 0.01f},
               {z + 0.008f, y - 0.01f},
               {z + 0.06f, y - length},
               {z + 0.045f, y - length}},
              0.012f, color, 0.022f);
    b.Profile({{z - 0.008f, y - 0.01f},
               {z + 0.008f, y - 0.01f},
               {z + 0.06f, y - length},
               {z + 0.045f, y - length}},
              0.012f, color, -0.022f);
}

// Fixed rifle stock behind the receiver, from zFront back by length.
void SolidStock(Builder& b, float zFront, float length, uint32_t color, float drop = 0.0f) {
    // zb is the rear end of the wooden or plastic body. The butt pad adds another 0.012 behind it,
    // so a length of 0.26 from zFront = -0.1 ends at -0.372.
    float zb = zFront - length;
    b.Profile({{zFront, 0.095f},
               {zFront, -0.005f},
               {zb + 0.02f, -0.075f - drop},
               {zb, -0.08f - drop},
               {zb, 0.085f - drop * 0.3f},
               {zb + 0.05f, 0.09f - drop * 0.2f}},
              0.04f, color);
    // The pad repeats the rear edge of the outline above, drop included, so the two sets of
    // heights must be changed together.
    b.Slab(zb - 0.012f, zb, -0.08f - drop, 0.085f - drop * 0.3f, 0.042f, pal::Polymer);
}

// Collapsible stock: buffer tube and a short sliding butt.
void TubeStock(Builder& b, float zFront, float length, uint32_t color) {
    // The butt has a fixed length of 0.12, so a longer stock only shows more tube: 0.14 of it for
    // a length of 0.26. The tube runs 0.08 into the butt. A length under 0.12 would push the butt
    // into the receiver.
    float zb = zFront - length;
    b.Tube(zb + 0.04f, zFront, 0.06f, 0.03f, pal::Gunmetal);
    b.Profile({{zb + 0.12f, 0.08f},
               {zb + 0.12f, 0.03f},
               {zb + 0.01f, -0.07f},
               {zb, -0.07f},
               {zb, 0.085f}},
              0.036f, color);
}

// Folding wire stock.
void WireStock(Builder& b, float zFront, float length, uint32_t color) {
    // Two thin rails with open space between them, closed at the rear by an upright butt plate
    // that overlaps their ends by 0.005.
    float zb = zFront - length;
    b.Slab(zb, zFront, 0.07f, 0.082f, 0.012f, color);
    b.Slab(zb, zFront, -0.01f, 0.002f, 0.012f, color);
    b.Slab(zb - 0.01f, zb + 0.005f, -0.06f, 0.085f, 0.04f, color);
}

// ---- handguns -------------------------------------------------------------------------

WeaponDesign Handgun(const char* name, uint32_t slide, uint32_t frame, uint32_t grip, float length,
                     bool openSlide) {
    Builder b(name, "Handgun");
    // Front face of the slide, whose rear is fixed at -0.03. length is therefore the slide length:
    // 0.2 puts the front at 0.17 and the muzzle point at 0.173.
    float zf = -0.03f + length;
    if (openSlide) {
        // Open-top slide: the barrel shows in front of the ejection window.
        b.Slab(-0.03f, zf - 0.07f, 0.03f, 0.062f, 0.028f, slide);
        // The front section is cut down to 0.05, so the barrel, which reaches 0.059, rises out of
        // it.
        b.Slab(zf - 0.07f, zf, 0.03f, 0.05f, 0.028f, slide);
        b.Tube(zf - 0.08f, zf + 0.004f, 0.052f, 0.014f, pal::BrightSteel);
    } else {
        b.Slab(-0.03f, zf, 0.03f, 0.064f, 0.028f, slide);
        // Rises 0.001 above the slide and is 0.001 wider; with equal faces the window would
        // flicker or vanish into the slide.
        b.Slab(zf - 0.075f, zf - 0.04f, 0.058f, 0.065f, 0.029f, pal::DarkSteel);
    }
    b.Slab(-0.02f, zf - 0.01f, 0.012f, 0.032f, 0.026f, frame);
    PistolGrip(b, grip, 0.02f, 0.1f);
    TriggerGuard(b, 0.035f, frame);
    b.Slab(-0.035f, -0.02f, 0.046f, 0.066f, 0.016f, pal::DarkSteel);  // hammer
    IronSights(b, -0.015f, zf - 0.01f, 0.064f, pal::DarkSteel);
    b.Tube(zf, zf + 0.003f, 0.047f, 0.011f, pal::Black);
    b.Muzzle(zf + 0.003f, 0.047f);
    // There is no handguard to hold, so this point lies inside the outline of the pistol grip
    // itself.
    b.Foregrip(-0.005f, -0.045f);
    return b.design;
}

// ---- submachine guns ------------------------------------------------------------------

enum class SmgMag { Straight, Curved, InGrip, Top };
enum class SmgStock { None, Wire, Solid, Tube };

// Receiver and barrel are lengths along z. For a receiver of 0.27 and a barrel of 0.07 the
// receiver ends at 0.18, the handguard at 0.21 and the barrel at 0.28.
WeaponDesign Smg(const char* name, uint32_t body, uint32_t furniture, float receiver, float barrel,
                 SmgMag mag, SmgStock stock, bool suppressor) {
    Builder b(name, "Submachinegun");
    float boreY = 0.06f;
    float z0 = -0.09f;
    float z1 = z0 + receiver;
    b.Slab(z0, z1, 0.015f, 0.095f, 0.048f, body);
    // The handguard reaches 0.06 back around the receiver and 0.03 ahead of it. Its wider section
    // covers the receiver's sides there.
    b.Slab(z1 - 0.06f, z1 + 0.03f, 0.02f, 0.085f, 0.052f, furniture);
    PistolGrip(b, furniture);
    TriggerGuard(b, 0.04f, body);
    switch (mag) {
        case SmgMag::Straight:
            StraightMag(b, 0.07f, 0.17f, 0.045f, pal::Polymer, 0.008f);
            break;
        case SmgMag::Curved:
            CurvedMag(b, 0.07f, 0.15f, 0.03f, pal::DarkSteel);
            break;
        case SmgMag::InGrip:
            // Starts at the bottom of the pistol grip and continues down to -0.2. It is narrower
            // than the grip, 0.026 against 0.032, so it looks pushed into it.
            b.Profile({{-0.03f, -0.115f}, {0.0f, -0.12f}, {0.012f, -0.2f}, {-0.02f, -0.2f}}, 0.026f,
                      pal::Polymer);
            break;
        case SmgMag::Top:
            b.Slab(z0 + 0.03f, z1 - 0.02f, 0.095f, 0.125f, 0.05f, pal::Tan);
            break;
    }
    float zb = z1 + 0.03f;
    float ze = zb + barrel;
    b.Tube(zb, ze, boreY, 0.02f, pal::DarkSteel);
    if (suppressor) {
        b.Tube(ze - 0.01f, ze + 0.14f, boreY, 0.038f, pal::DarkSteel);
        // ze must move to the new front end, because the muzzle point is taken from it at the end
        // of the function.
        ze += 0.14f;
    } else {
        b.Tube(ze - 0.03f, ze, boreY, 0.026f, pal::Gunmetal);
    }
    switch (stock) {
        case SmgStock::None:
            // Without a stock, a short cap finishes the rear of the receiver.
            b.Slab(z0 - 0.03f, z0, 0.03f, 0.09f, 0.04f, furniture);
            break;
        case SmgStock::Wire:
            WireStock(b, z0, 0.2f, pal::DarkSteel);
            break;
        case SmgStock::Solid:
            SolidStock(b, z0, 0.22f, furniture);
            break;
        case SmgStock::Tube:
            TubeStock(b, z0, 0.2f, furniture);
            break;
    }
    // A top magazine occupies the surface on which these sights would stand.
    if (mag != SmgMag::Top) IronSights(b, z0 + 0.02f, z1 - 0.01f, 0.095f, pal::DarkSteel);
    b.Muzzle(ze, boreY);
    b.Foregrip(z1 - 0.02f, 0.015f);
    return b.design;
}

// The bullpup personal defence weapon with its magazine lying on top.
WeaponDesign P90() {
    Builder b("P90", "Submachinegun");
    uint32_t body = pal::Polymer;
    // One outline draws the body and both grips, which are the two stretches reaching down to y =
    // -0.1, so PistolGrip and TriggerGuard are not called. The shape is not convex, so code that
    // fills profiles cannot treat them as convex.
    b.Profile({{-0.3f, -0.07f},
               {-0.3f, 0.07f},
               {-0.26f, 0.1f},
               {0.16f, 0.1f},
               {0.2f, 0.07f},
               {0.2f, 0.02f},
               {0.1f, -0.02f},
               {0.08f, -0.1f},
               {0.04f, -0.1f},
               {0.03f, -0.02f},
               {-0.05f, -0.02f},
               {-0.08f, -0.1f},
               {-0.2f, -0.1f}},
              0.055f, body);
    b.Slab(-0.24f, 0.14f, 0.1f, 0.125f, 0.05f, pal::Tan);  // translucent top magazine
    // The sight block stands on the magazine, whose top is at 0.125, and not on the body.
    b.Slab(-0.04f, 0.06f, 0.125f, 0.16f, 0.03f, pal::DarkSteel);
    b.Tube(0.2f, 0.26f, 0.045f, 0.02f, pal::DarkSteel);
    b.Tube(0.255f, 0.28f, 0.045f, 0.026f, pal::Gunmetal);
    b.Muzzle(0.28f, 0.045f);
    // Lies within the front of the two downward stretches of the body outline.
    b.Foregrip(0.06f, -0.06f);
    return b.design;
}

// ---- shotguns -------------------------------------------------------------------------

WeaponDesign Shotgun(const char* name, uint32_t metal, uint32_t furniture, float barrel,
                     bool pistolGrip) {
    Builder b(name, "Shotgun");
    float boreY = 0.065f;
    b.Slab(-0.08f, 0.18f, 0.02f, 0.1f, 0.05f, metal);
    TriggerGuard(b, 0.03f, metal);
    // The barrel starts at the receiver's front face, 0.18, so a barrel of 0.5 ends at 0.68.
    float ze = 0.18f + barrel;
    b.Tube(0.18f, ze, boreY + 0.005f, 0.026f, metal);
    b.Tube(0.18f, ze - 0.06f, 0.03f, 0.024f, pal::DarkSteel);  // magazine tube
    // The pump has a fixed place while the tube under it ends at 0.12 + barrel. The barrel must be
    // at least 0.32 long for the tube to reach the pump's front end at 0.44.
    b.Tube(0.24f, 0.44f, 0.032f, 0.046f, furniture);           // the pump
    // Four rings at z = 0.27, 0.315, 0.36 and 0.405. The last ends at 0.417, still on the pump,
    // and each stands 0.002 proud of it.
    for (int i = 0; i < 4; ++i) {
        float z = 0.27f + 0.045f * i;
        b.Tube(z, z + 0.012f, 0.032f, 0.05f, pal::DarkWood);
    }
    // The bead rests exactly on the barrel: axis 0.07 plus radius 0.013 is 0.083, the same as
    // boreY + 0.018.
    b.Slab(ze - 0.03f, ze - 0.02f, boreY + 0.018f, boreY + 0.03f, 0.008f, pal::BrightSteel);
    if (pistolGrip) {
        PistolGrip(b, furniture);
        TubeStock(b, -0.08f, 0.28f, furniture);
    } else {
        // Grip and stock are a single outline here, with the grip formed by the dip at z = -0.04,
        // so PistolGrip is called only in the other branch.
        b.Profile({{-0.08f, 0.09f},
                   {-0.08f, 0.0f},
                   {-0.04f, -0.05f},
                   {-0.38f, -0.1f},
                   {-0.4f, -0.1f},
                   {-0.4f, 0.075f},
                   {-0.3f, 0.075f}},
                  0.042f, furniture);
        b.Slab(-0.412f, -0.4f, -0.1f, 0.075f, 0.044f, pal::Polymer);
    }
    b.Muzzle(ze, boreY + 0.005f);
    // Halfway along the pump, just beneath it. Move it if the pump moves.
    b.Foregrip(0.34f, 0.0f);
    return b.design;
}

// ---- rifles ---------------------------------------------------------------------------

enum class Sight { Iron, CarryHandle, RedDot, Scope, BigScope, Susat };
enum class Stock { Solid, Tube, Wire, Thumbhole, Skeleton };
enum class Mag { Straight, Curved, Box, Drum };

// The defaults describe a complete plain rifle, so a recipe sets only what differs. The lengths
// add up along z from the receiver's rear at -0.1: 0.3 + 0.22 + 0.15 puts the default muzzle at
// 0.57.
struct RifleStyle {
    float receiver = 0.3f;  // receiver length
    float handguard = 0.22f;
    float barrel = 0.15f;  // barrel showing beyond the handguard
    float stock = 0.26f;
    // Read only for the straight and curved kinds; Box and Drum have fixed sizes.
    float magLength = 0.16f;
    Mag mag = Mag::Straight;
    Stock stockKind = Stock::Solid;
    Sight sight = Sight::Iron;
    bool bipod = false;
    bool muzzleBrake = false;
    bool boltHandle = false;
    bool heatShield = false;
    // Also sets the collar at the muzzle, which is 1.45 times as wide: 0.018 gives about 0.026.
    float barrelDiameter = 0.018f;
    uint32_t body = pal::Gunmetal;
    uint32_t furniture = pal::Polymer;
    uint32_t magColor = pal::DarkSteel;
};

WeaponDesign Rifle(const char* name, const char* category, const RifleStyle& s) {
    Builder b(name, category);
    const float boreY = 0.065f;
    const float z0 = -0.1f;
    // The receiver grows forward only. Its rear stays at z0, so the grip, trigger guard and stock
    // don't move when its length changes.
    const float z1 = z0 + s.receiver;
    const float top = 0.1f;
    b.Slab(z0, z1, 0.015f, top, 0.05f, s.body);
    // Slightly wider than the receiver, so the port shows by 0.001 on either side.
    b.Slab(z0 + 0.05f, z0 + 0.12f, 0.055f, 0.085f, 0.052f, pal::DarkSteel);  // ejection port
    PistolGrip(b, s.furniture);
    TriggerGuard(b, 0.04f, s.body);
    switch (s.mag) {
        case Mag::Straight:
            StraightMag(b, 0.075f, s.magLength, 0.05f, s.magColor);
            break;
        case Mag::Curved:
            CurvedMag(b, 0.075f, s.magLength, 0.05f, s.magColor);
            break;
        case Mag::Box:
            // Hangs to the +x side, spanning x from 0 to 0.09 and y from -0.12 to 0.02. M249
            // places its belt above this box by fixed numbers, so move them together.
            b.Box({0.045f, -0.05f, 0.11f}, {0.09f, 0.14f, 0.13f}, s.magColor);
            b.Slab(0.07f, 0.15f, -0.12f, -0.11f, 0.06f, pal::DarkSteel);
            break;
        case Mag::Drum:
            b.Tube(0.04f, 0.16f, -0.06f, 0.14f, s.magColor);
            break;
    }
    const float zh = z1 + s.handguard;
    // Narrower than the handguard but 0.012 higher, so only its raised strip is seen.
    if (s.heatShield) b.Slab(z1, zh, top - 0.01f, top + 0.012f, 0.04f, s.body);
    b.Slab(z1, zh, 0.025f, 0.1f, 0.056f, s.furniture);
    for (int i = 0; i < 3; ++i) {
        // The vents start at 20%, 48% and 76% of the handguard and are 0.025 long. The last one
        // stays on the handguard as long as that is about 0.105 or longer; the shortest used here
        // is 0.14.
        float z = z1 + s.handguard * (0.2f + 0.28f * i);
        b.Slab(z, z + 0.025f, 0.035f, 0.09f, 0.058f, pal::DarkSteel);  // vents
    }
    float ze = zh + s.barrel;
    b.Tube(zh, ze, boreY, s.barrelDiameter, pal::DarkSteel);
    if (s.muzzleBrake) {
        // Centred half its own length ahead of the old barrel end, so it must be placed before ze
        // moves on. For the Barret ze goes from 1.0 to 1.08.
        b.Box({0.0f, boreY, ze + 0.04f}, {0.07f, 0.04f, 0.08f}, pal::Gunmetal);
        ze += 0.08f;
    } else {
        // Covers the last 0.045 of the barrel without lengthening it, so ze stays as it is.
        b.Tube(ze - 0.045f, ze, boreY, s.barrelDiameter * 1.45f, pal::Gunmetal);
    }
    switch (s.stockKind) {
        case Stock::Solid:
            SolidStock(b, z0, s.stock, s.furniture);
            break;
        case Stock::Tube:
            TubeStock(b, z0, s.stock, s.furniture);
            break;
        case Stock::Wire:
            WireStock(b, z0, s.stock, s.furniture);
            break;
        case Stock::Thumbhole: {
            float zb = z0 - s.stock;
            // The notch in the top edge at z0 - 0.1 lies ahead of the cheek rest at zb + 0.12 only
            // if the stock is longer than 0.22. A shorter one would make the edge fold back over
            // itself.
            b.Profile({{z0, 0.095f},
                       {z0, -0.005f},
                       {z0 - 0.07f, -0.02f},
                       {z0 - 0.08f, -0.1f},
                       {zb, -0.1f},
                       {zb, 0.09f},
                       {zb + 0.12f, 0.1f},
                       {z0 - 0.1f, 0.055f}},
                      0.044f, s.furniture);
            b.Slab(zb - 0.015f, zb, -0.1f, 0.09f, 0.046f, pal::Polymer);
            break;
        }
        case Stock::Skeleton: {
            float zb = z0 - s.stock;
            b.Slab(zb, z0, 0.06f, 0.085f, 0.03f, s.furniture);
            b.Profile({{z0, 0.0f}, {z0, 0.03f}, {zb + 0.03f, -0.07f}, {zb, -0.07f}}, 0.03f,
                      s.furniture);
            b.Slab(zb - 0.015f, zb + 0.01f, -0.08f, 0.09f, 0.046f, pal::Polymer);
            break;
        }
    }
    switch (s.sight) {
        case Sight::Iron:
            IronSights(b, z0 + 0.03f, zh - 0.02f, top, pal::DarkSteel);
            break;
        case Sight::CarryHandle:
            CarryHandle(b, z0 + 0.02f, z1 - 0.02f, top, s.body);
            // The front sight stands apart on the handguard and ends at top + 0.055, close to the
            // height of the carry handle, top + 0.058.
            b.Slab(zh - 0.03f, zh - 0.015f, top - 0.005f, top + 0.055f, 0.01f, pal::DarkSteel);
            break;
        case Sight::RedDot:
            b.Slab(z0, zh, top, top + 0.012f, 0.024f, pal::DarkSteel);  // rail
            // Raised by the 0.012 thickness of the rail it sits on. Its place is a fraction of the
            // receiver, so it stays above it at other lengths.
            RedDot(b, z0 + s.receiver * 0.55f, top + 0.012f, pal::Polymer);
            break;
        case Sight::Scope:
            Scope(b, z0 - 0.02f, z1 + 0.06f, top, 0.032f, 0.05f, pal::Polymer);
            break;
        case Sight::BigScope:
            // Starts further back and ends further forward than the normal scope: with a receiver
            // of 0.32 it runs from -0.16 to 0.36, well over the handguard.
            Scope(b, z0 - 0.06f, z1 + 0.14f, top, 0.036f, 0.066f, pal::Polymer);
            break;
        case Sight::Susat:
            b.Slab(z0 + 0.04f, z0 + 0.2f, top, top + 0.06f, 0.05f, pal::DarkSteel);
            b.Tube(z0 + 0.02f, z0 + 0.22f, top + 0.045f, 0.045f, pal::DarkSteel);
            break;
    }
    if (s.boltHandle) {
        // On the -x side, opposite the box magazine. The arm starts inside the receiver, whose
        // side is at -0.025, and the knob overlaps its outer end.
        b.Box({-0.04f, 0.06f, z0 + 0.03f}, {0.05f, 0.012f, 0.012f}, pal::BrightSteel);
        b.Box({-0.068f, 0.06f, z0 + 0.03f}, {0.018f, 0.02f, 0.02f}, pal::BrightSteel);
    }
    // The mount's top at 0.03 is 0.005 above the handguard's underside, which joins the two.
    if (s.bipod) Bipod(b, zh - 0.03f, 0.03f, 0.2f, pal::DarkSteel);
    b.Muzzle(ze, boreY);
    b.Foregrip(z1 + s.handguard * 0.5f, 0.025f);
    return b.design;
}

// Bullpup rifles carry the magazine behind the grip, inside the stock.
struct BullpupStyle {
    // Has no default shape, so a recipe must fill it. The points may run either way round, since
    // Profile fixes the order.
    std::vector<vec2> outline;  // outline of the body in (z, y)
    float barrel = 0.2f;
    // Where the barrel leaves the body. It isn't derived from the outline, so a longer outline
    // needs a matching value, as F2000 has with 0.28.
    float frontZ = 0.24f;
    float magZ = -0.16f;
    bool curvedMag = false;
    Sight sight = Sight::RedDot;
    bool verticalGrip = false;
    // Read only when sight is CarryHandle.
    bool longHandle = false;
    uint32_t color = pal::Polymer;
    uint32_t magColor = pal::DarkSteel;
};

// Unlike Rifle, the body comes whole from the outline, and grip, guard, magazine and sights go to
// fixed positions. An outline must therefore have its underside near y = 0 at the grip and its top
// near 0.105.
WeaponDesign Bullpup(const char* name, const BullpupStyle& s) {
    Builder b(name, "AssaultRifle");
    const float boreY = 0.065f;
    b.Profile(s.outline, 0.056f, s.color);
    // The grip ends at 0.0 instead of the usual 0.02 because the bodies' undersides lie at about
    // that height there.
    PistolGrip(b, s.color, 0.0f);
    TriggerGuard(b, 0.045f, s.color);
    if (s.curvedMag)
        CurvedMag(b, s.magZ, 0.15f, 0.05f, s.magColor);
    else
        StraightMag(b, s.magZ, 0.15f, 0.05f, s.magColor);
    float ze = s.frontZ + s.barrel;
    // Starts 0.02 inside the body so that no gap shows. With frontZ 0.24 and a barrel of 0.18 the
    // muzzle is at 0.42.
    b.Tube(s.frontZ - 0.02f, ze, boreY, 0.018f, pal::DarkSteel);
    b.Tube(ze - 0.045f, ze, boreY, 0.026f, pal::Gunmetal);
    float top = 0.105f;
    switch (s.sight) {
        case Sight::CarryHandle:
            if (s.longHandle) {
                CarryHandle(b, -0.28f, s.frontZ - 0.02f, top, s.color);
            } else {
                CarryHandle(b, -0.1f, 0.12f, top, s.color);
            }
            break;
        case Sight::Scope:
            Scope(b, -0.12f, 0.14f, top, 0.034f, 0.055f, s.color);
            break;
        case Sight::Susat:
            b.Slab(-0.14f, 0.02f, top, top + 0.06f, 0.05f, pal::DarkSteel);
            b.Tube(-0.16f, 0.04f, top + 0.045f, 0.045f, pal::DarkSteel);
            break;
        // Iron and BigScope have no case of their own, so they get the rail and red dot as well.
        default:
            b.Slab(-0.2f, s.frontZ - 0.02f, top, top + 0.012f, 0.024f, pal::DarkSteel);
            RedDot(b, -0.02f, top + 0.012f, pal::Gunmetal);
            break;
    }
    if (s.verticalGrip) {
        b.Profile({{0.15f, 0.0f}, {0.19f, 0.0f}, {0.18f, -0.11f}, {0.15f, -0.11f}}, 0.03f, s.color);
    }
    b.Muzzle(ze, boreY);
    // With a vertical grip the hand point moves down into that grip's outline; otherwise it lies
    // 0.06 behind the front of the body. The fixed numbers match the profile above and must follow
    // it.
    b.Foregrip(s.verticalGrip ? 0.165f : s.frontZ - 0.06f, s.verticalGrip ? -0.06f : 0.0f);
    return b.design;
}

// ---- light machine gun and flame thrower ----------------------------------------------

WeaponDesign M249() {
    RifleStyle s;
    s.receiver = 0.36f;
    s.handguard = 0.2f;
    s.barrel = 0.25f;
    s.stock = 0.28f;
    s.mag = Mag::Box;
    s.stockKind = Stock::Solid;
    s.sight = Sight::CarryHandle;
    s.bipod = true;
    s.heatShield = true;
    s.barrelDiameter = 0.024f;
    s.body = pal::Gunmetal;
    s.furniture = pal::Polymer;
    s.magColor = pal::OdGreen;
    // The common rifle path supplies the body, the muzzle point at 0.71 and the foregrip. Only the
    // belt is added afterwards.
    WeaponDesign d = Rifle("M249", "LightMachinegun", s);
    // A belt of rounds feeding from the box into the receiver.
    Builder extra("", "");
    // Each round is 0.02 further forward and 0.012 higher than the last, from y = 0.02 at the top
    // of the box up to 0.068. They lie at x = 0.075, beside the receiver.
    for (int i = 0; i < 5; ++i) {
        float z = 0.05f + 0.02f * i;
        extra.Box({0.075f, 0.02f + 0.012f * i, z}, {0.02f, 0.012f, 0.016f}, pal::Brass);
    }
    // Only the parts are taken over. The second builder's empty name, category and hold points are
    // dropped with it.
    d.parts.insert(d.parts.end(), extra.design.parts.begin(), extra.design.parts.end());
    return d;
}

WeaponDesign FlameThrower() {
    Builder b("FlameThrower", "HeavyWeapon");
    const float boreY = 0.06f;
    b.Slab(-0.12f, 0.2f, 0.02f, 0.1f, 0.06f, pal::OdGreen);
    PistolGrip(b, pal::Polymer);
    TriggerGuard(b, 0.04f, pal::DarkSteel);
    b.Tube(0.2f, 0.72f, boreY, 0.04f, pal::Gunmetal);                     // wand
    // Wider than the wand it surrounds, 0.06 against 0.04, so the front part of the wand is hidden
    // inside it.
    b.Tube(0.5f, 0.72f, boreY, 0.06f, pal::DarkSteel);                    // heat shroud
    b.Tube(0.72f, 0.78f, boreY, 0.05f, pal::Brass);                       // nozzle
    b.Tube(0.745f, 0.78f, boreY - 0.04f, 0.016f, pal::Fire, 0.0f, true);  // pilot flame
    b.Tube(-0.2f, 0.34f, -0.09f, 0.16f, pal::Rust);  // fuel tank under the wand
    // The two end caps are narrower than the tank and overlap its ends by 0.01, which gives it
    // stepped ends.
    b.Tube(-0.22f, -0.19f, -0.09f, 0.12f, pal::DarkSteel);
    b.Tube(0.33f, 0.37f, -0.09f, 0.1f, pal::DarkSteel);
    b.Slab(-0.05f, 0.15f, -0.04f, -0.005f, 0.03f, pal::DarkSteel);
    b.Profile({{0.36f, -0.09f}, {0.4f, -0.09f}, {0.46f, 0.03f}, {0.42f, 0.04f}}, 0.02f,
              pal::Polymer);                                   // hose
    // Just 0.003 proud of the tank all round, enough to show as a painted band.
    b.Tube(0.02f, 0.12f, -0.09f, 0.166f, pal::WarningYellow);  // warning band
    b.Profile({{0.42f, 0.03f}, {0.46f, 0.03f}, {0.45f, -0.02f}, {0.42f, -0.02f}}, 0.03f,
              pal::Polymer);
    b.Slab(-0.3f, -0.12f, 0.01f, 0.09f, 0.04f, pal::Polymer);  // shoulder rest
    b.Muzzle(0.78f, boreY);
    // Lies inside the small handle outline added above, not on the wand.
    b.Foregrip(0.44f, -0.01f);
    return b.design;
}

// The order here is the order callers see. Each recipe sits in its own block, so its style starts
// from the defaults and no setting carries over from the weapon before.
std::vector<WeaponDesign> MakeAll() {
    std::vector<WeaponDesign> all;
    // Handguns
    all.push_back(Handgun("Usp", pal::Polymer, pal::Polymer, pal::Polymer, 0.2f, false));
    all.push_back(Handgun("Beretta92", pal::Steel, pal::Steel, pal::Wood, 0.22f, true));
    // Submachine guns
    all.push_back(Smg("Ump45", pal::Polymer, pal::Polymer, 0.3f, 0.08f, SmgMag::Straight,
                      SmgStock::Tube, false));
    all.push_back(Smg("Mp5", pal::Gunmetal, pal::Polymer, 0.27f, 0.07f, SmgMag::Curved,
                      SmgStock::Solid, false));
    all.push_back(
        Smg("Mp7", pal::Polymer, pal::Polymer, 0.2f, 0.06f, SmgMag::InGrip, SmgStock::Wire, false));
    all.push_back(P90());
    // Shotguns
    all.push_back(Shotgun("M3", pal::Gunmetal, pal::Polymer, 0.5f, false));
    all.push_back(Shotgun("Xm1014", pal::DarkSteel, pal::Polymer, 0.46f, true));
    // Assault rifles
    {
        BullpupStyle s;
        s.outline = {{-0.42f, -0.08f}, {-0.42f, 0.09f},  {-0.3f, 0.105f},
                     {0.24f, 0.105f},  {0.26f, 0.02f},   {0.1f, 0.0f},
                     {0.0f, 0.0f},     {-0.08f, -0.02f}, {-0.3f, -0.08f}};
        s.sight = Sight::CarryHandle;
        s.longHandle = true;
        s.color = pal::OdGreen;
        all.push_back(Bullpup("Type97", s));
    }
    {
        BullpupStyle s;
        s.outline = {{-0.4f, -0.09f}, {-0.4f, 0.1f},   {0.2f, 0.105f},  {0.24f, 0.06f},
                     {0.24f, 0.0f},   {0.0f, -0.005f}, {-0.1f, -0.03f}, {-0.32f, -0.09f}};
        s.color = pal::Tan;
        s.sight = Sight::RedDot;
        all.push_back(Bullpup("Tavor", s));
    }
    {
        // Lengths are left at their defaults, so a change to the defaults in RifleStyle reshapes
        // this rifle and the others that leave them unset.
        RifleStyle s;
        s.mag = Mag::Curved;
        s.stockKind = Stock::Skeleton;
        s.sight = Sight::RedDot;
        s.body = pal::Gunmetal;
        all.push_back(Rifle("Ak12", "AssaultRifle", s));
    }
    {
        BullpupStyle s;
        s.outline = {{-0.42f, -0.07f}, {-0.43f, 0.06f}, {-0.36f, 0.1f}, {0.1f, 0.105f},
                     {0.24f, 0.09f},   {0.26f, 0.02f},  {0.1f, 0.0f},   {0.0f, -0.005f},
                     {-0.1f, -0.03f},  {-0.34f, -0.08f}};
        s.color = pal::OdGreen;
        s.sight = Sight::Scope;
        s.verticalGrip = true;
        s.magColor = pal::Polymer;
        all.push_back(Bullpup("Aug", s));
    }
    {
        BullpupStyle s;
        s.outline = {{-0.4f, -0.06f}, {-0.41f, 0.06f},  {-0.34f, 0.1f},  {0.18f, 0.11f},
                     {0.27f, 0.08f},  {0.28f, 0.0f},    {0.18f, -0.04f}, {0.1f, -0.04f},
                     {0.06f, 0.0f},   {-0.06f, -0.01f}, {-0.3f, -0.07f}};
        s.color = pal::Polymer;
        s.frontZ = 0.28f;
        s.barrel = 0.12f;
        s.sight = Sight::RedDot;
        all.push_back(Bullpup("F2000", s));
    }
    {
        BullpupStyle s;
        s.outline = {{-0.4f, -0.08f}, {-0.4f, 0.095f}, {0.22f, 0.1f},  {0.24f, 0.03f},
                     {0.0f, 0.0f},    {-0.1f, -0.02f}, {-0.3f, -0.08f}};
        s.color = pal::Polymer;
        s.sight = Sight::CarryHandle;
        s.longHandle = true;
        s.barrel = 0.24f;
        all.push_back(Bullpup("Famas", s));
    }
    {
        // The three G36 recipes share stock kind, sight and colours and differ in lengths: the
        // muzzle lies at 0.40 here, 0.62 for G36e and 0.50 for G36k. A change to the common look
        // has to be made in all three blocks.
        RifleStyle s;
        s.receiver = 0.28f;
        s.handguard = 0.14f;
        s.barrel = 0.08f;
        s.stock = 0.22f;
        s.stockKind = Stock::Skeleton;
        s.sight = Sight::CarryHandle;
        s.body = pal::Polymer;
        s.magColor = pal::Tan;
        all.push_back(Rifle("G36c", "AssaultRifle", s));
    }
    {
        RifleStyle s;
        s.stockKind = Stock::Skeleton;
        s.sight = Sight::CarryHandle;
        s.body = pal::Polymer;
        s.magColor = pal::Tan;
        s.barrel = 0.2f;
        all.push_back(Rifle("G36e", "AssaultRifle", s));
    }
    {
        RifleStyle s;
        s.stockKind = Stock::Skeleton;
        s.sight = Sight::CarryHandle;
        s.body = pal::Polymer;
        s.magColor = pal::Tan;
        s.handguard = 0.18f;
        s.barrel = 0.12f;
        all.push_back(Rifle("G36k", "AssaultRifle", s));
    }
    {
        RifleStyle s;
        s.mag = Mag::Curved;
        s.stockKind = Stock::Wire;
        s.sight = Sight::Iron;
        s.body = pal::Gunmetal;
        s.furniture = pal::Wood;
        s.magColor = pal::DarkSteel;
        all.push_back(Rifle("Galil", "AssaultRifle", s));
    }
    {
        RifleStyle s;
        s.stockKind = Stock::Tube;
        s.sight = Sight::RedDot;
        s.body = pal::Tan;
        s.furniture = pal::Polymer;
        all.push_back(Rifle("Hk433", "AssaultRifle", s));
    }
    {
        BullpupStyle s;
        s.outline = {{-0.44f, -0.08f}, {-0.44f, 0.095f}, {0.24f, 0.1f},   {0.24f, 0.0f},
                     {0.0f, 0.0f},     {-0.1f, -0.02f},  {-0.32f, -0.08f}};
        s.color = pal::Gunmetal;
        s.sight = Sight::Susat;
        s.barrel = 0.18f;
        all.push_back(Bullpup("L85", s));
    }
    {
        RifleStyle s;
        s.stockKind = Stock::Tube;
        s.sight = Sight::RedDot;
        s.handguard = 0.2f;
        s.barrel = 0.1f;
        all.push_back(Rifle("M4", "AssaultRifle", s));
    }
    {
        // Next to the M4, mainly the lengths and the fixed stock differ: the muzzle is at 0.66
        // against 0.50.
        RifleStyle s;
        s.stockKind = Stock::Solid;
        s.sight = Sight::CarryHandle;
        s.handguard = 0.26f;
        s.barrel = 0.2f;
        s.stock = 0.3f;
        all.push_back(Rifle("M16", "AssaultRifle", s));
    }
    {
        RifleStyle s;
        s.stockKind = Stock::Skeleton;
        s.sight = Sight::RedDot;
        s.body = pal::Tan;
        s.furniture = pal::Tan;
        s.magColor = pal::Polymer;
        s.handguard = 0.24f;
        s.barrel = 0.12f;
        all.push_back(Rifle("Scar", "AssaultRifle", s));
    }
    // Sniper rifles
    {
        // Receiver, handguard and barrel put the muzzle at -0.1 + 0.32 + 0.3 + 0.38 = 0.90.
        RifleStyle s;
        s.receiver = 0.32f;
        s.handguard = 0.3f;
        s.barrel = 0.38f;
        s.stock = 0.34f;
        s.magLength = 0.08f;
        s.stockKind = Stock::Thumbhole;
        s.sight = Sight::BigScope;
        s.boltHandle = true;
        s.bipod = true;
        s.body = pal::OdGreen;
        s.furniture = pal::OdGreen;
        s.magColor = pal::Polymer;
        all.push_back(Rifle("Awp", "SniperRifle", s));
    }
    {
        RifleStyle s;
        s.receiver = 0.42f;
        s.handguard = 0.26f;
        s.barrel = 0.42f;
        s.stock = 0.3f;
        s.magLength = 0.12f;
        s.stockKind = Stock::Solid;
        s.sight = Sight::BigScope;
        s.bipod = true;
        s.muzzleBrake = true;
        s.barrelDiameter = 0.028f;
        s.body = pal::Gunmetal;
        s.furniture = pal::Polymer;
        all.push_back(Rifle("Barret", "SniperRifle", s));
    }
    {
        RifleStyle s;
        s.receiver = 0.3f;
        s.handguard = 0.34f;
        s.barrel = 0.3f;
        s.stock = 0.34f;
        s.magLength = 0.09f;
        s.stockKind = Stock::Solid;
        s.sight = Sight::Scope;
        s.body = pal::Steel;
        s.furniture = pal::Wood;
        all.push_back(Rifle("M21", "SniperRifle", s));
    }
    {
        RifleStyle s;
        s.receiver = 0.32f;
        s.handguard = 0.32f;
        s.barrel = 0.3f;
        s.stock = 0.3f;
        s.magLength = 0.1f;
        s.stockKind = Stock::Tube;
        s.sight = Sight::Scope;
        s.bipod = true;
        s.body = pal::Tan;
        s.furniture = pal::Polymer;
        all.push_back(Rifle("M110", "SniperRifle", s));
    }
    all.push_back(M249());
    all.push_back(FlameThrower());
    return all;
}

}  // namespace

const std::vector<WeaponDesign>& AllWeaponDesigns() {
    // Built on the first call and kept until the program ends, so later calls cost nothing and the
    // returned reference stays valid. The language makes this first call safe across threads, and
    // as the list is const its entries don't move.
    static const std::vector<WeaponDesign> designs = MakeAll();
    return designs;
}

}  // namespace content
