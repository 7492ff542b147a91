// Side views of the weapons, drawn from the same designs as the weapon models.
#include <algorithm>
#include <cmath>

#include "Sprites.h"
#include "Style.h"
#include "WeaponDesigns.h"

namespace spritegen {

namespace {

using content::WeaponDesign;
using content::WeaponPart;

// Turns a weapon's list of parts into a side-view icon. The design is measured first, then a
// single scale and offset fit it into the canvas; this functor applies them, with z running to the
// right and y flipped because pixel rows grow downwards. Parts are painted from far to near onto
// one canvas, while emissive ones are also painted onto a second. The finished art receives the
// blurred second canvas as added light.
struct View {
    float scale;
    vec2 offset;
    vec2 operator()(float z, float y) const { return {offset.x + z * scale, offset.y - y * scale}; }
};

// Bounds of a design in the side view: (z, y).
void Bounds(const WeaponDesign& d, vec2& lo, vec2& hi) {
    // Starts inverted so that the first point sets both corners. A design without parts leaves lo
    // above hi, so callers need at least one part.
    lo = vec2(1e9f);
    hi = vec2(-1e9f);
    auto add = [&](float z, float y) {
        lo = glm::min(lo, vec2(z, y));
        hi = glm::max(hi, vec2(z, y));
    };
    for (const WeaponPart& p : d.parts) {
        if (p.kind == WeaponPart::Kind::Profile) {
            // Profile points are already stored as (z, y), unlike boxes and tubes, whose z and y
            // come from centre and size.
            for (const glm::vec2& q : p.profile)
                add(q.x, q.y);
        } else {
            add(p.center.z - p.size.z / 2, p.center.y - p.size.y / 2);
            add(p.center.z + p.size.z / 2, p.center.y + p.size.y / 2);
        }
    }
}

Canvas DrawWeapon(const WeaponDesign& d, int width, int height) {
    vec2 lo, hi;
    Bounds(d, lo, hi);
    const float margin = 22.0f;
    // The smaller ratio wins, so the whole weapon fits without distortion. On 512 x 256 the room
    // is 468 x 212; a design 2 long and 0.5 high gives min(234, 424) = 234.
    float scale =
        std::min((width - 2 * margin) / (hi.x - lo.x), (height - 2 * margin) / (hi.y - lo.y));
    vec2 mid = (lo + hi) * 0.5f;
    // Chosen so that the middle of the bounds lands on the middle of the canvas. The y term has a
    // plus sign because View subtracts y.
    View v{scale, {width * 0.5f - mid.x * scale, height * 0.5f + mid.y * scale}};

    // Far parts first: seen from the weapon's right side, larger x lies further away.
    std::vector<const WeaponPart*> parts;
    for (const WeaponPart& p : d.parts)
        parts.push_back(&p);
    // Parts at the same depth keep the order of the design, so there a later part is painted over
    // an earlier one. The small tolerance stops rounding noise in x from deciding it.
    std::stable_sort(parts.begin(), parts.end(), [](const WeaponPart* a, const WeaponPart* b) {
        return a->center.x > b->center.x + 1e-4f;
    });

    Canvas art(width, height);
    Canvas glow(width, height);
    for (const WeaponPart* p : parts) {
        Color base = Hex(p->color);
        Path path;
        float top = 0, bottom = 0;
        switch (p->kind) {
            case WeaponPart::Kind::Box:
            case WeaponPart::Kind::Tube: {
                // Adding half the height gives the upper edge, since View flips y; a is therefore
                // the top left corner and b the bottom right.
                vec2 a = v(p->center.z - p->size.z / 2, p->center.y + p->size.y / 2);
                vec2 b = v(p->center.z + p->size.z / 2, p->center.y - p->size.y / 2);
                // A tube's corners are rounded by a fifth of its height, at most 3 px: 10 px high
                // gives 2, and 15 px or more gives 3.
                float r =
                    p->kind == WeaponPart::Kind::Tube ? std::min(3.0f, (b.y - a.y) * 0.2f) : 1.0f;
                path.RoundRect(a.x, a.y, b.x - a.x, b.y - a.y, r);
                top = a.y;
                bottom = b.y;
                break;
            }
            case WeaponPart::Kind::Profile: {
                std::vector<vec2> pts;
                top = 1e9f;
                bottom = -1e9f;
                for (const glm::vec2& q : p->profile) {
                    pts.push_back(v(q.x, q.y));
                    top = std::min(top, pts.back().y);
                    bottom = std::max(bottom, pts.back().y);
                }
                path.Polygon(pts);
                break;
            }
        }
        // Keeps the gradient at least one pixel long for very thin parts; the path itself is not
        // changed.
        if (bottom - top < 1.0f) bottom = top + 1.0f;
        // A tube gets its highlight at 30 percent of its height and darkens to the lower edge,
        // which makes the flat shape look round.
        Paint paint = p->kind == WeaponPart::Kind::Tube
                          ? Paint::Linear({0, top}, {0, bottom},
                                          {{0.0f, Shade(base, 1.1f)},
                                           {0.3f, Shade(base, 1.6f)},
                                           {0.65f, base},
                                           {1.0f, Shade(base, 0.55f)}})
                          : Lit(base, top, bottom, 1.35f, 0.7f);
        art.Fill(path, paint);
        // A thin dark seam between parts keeps them readable.
        art.Stroke(path, 1.2f, Hex(0x000000, 0.35f));
        // Nearer parts do not cover the glow canvas, so light from a part behind others still
        // shines through.
        if (p->emissive) glow.Fill(path, base);
    }
    // The glow is added after this step so that it takes no part in the icon's finishing.
    Canvas out = FinishIcon(art, {4.0f, 6.0f, {0, 5}, 0.45f, kInk});
    glow.Blur(7.0f);
    out.Composite(glow, 1.0f, Blend::Add);  // lamps and flames glow a little
    return out;
}

}  // namespace

std::vector<SpriteJob> WeaponSprites() {
    std::vector<SpriteJob> jobs;
    for (const WeaponDesign& d : content::AllWeaponDesigns()) {
        // The job keeps a pointer, so the designs must stay alive and in place until the last job
        // has been drawn.
        const WeaponDesign* design = &d;
        jobs.push_back({"weapons", d.name, 512, 256,
                        [design](int w, int h) { return DrawWeapon(*design, w, h); }});
    }
    return jobs;
}

}  // namespace spritegen
