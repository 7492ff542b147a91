#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Binder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Image::Bind(Binder& b) {
    Graphic::Bind(b);
    b.Field("sprite", sprite, "sprite");
    b.Field("imageType", type);  // "type" names the component in templates
    b.Field("fillMethod", fillMethod);
    b.Field("fillAmount", fillAmount);
    b.Field("fillClockwise", fillClockwise);
    b.Field("fillOrigin", fillOrigin);
    b.Field("preserveAspect", preserveAspect);
}

const Sprite* Image::GetSprite() const {
    // A sprite set from code wins over the bound asset; with neither, the result is null and Draw
    // paints the plain colour.
    if (spriteOverride_) return spriteOverride_.get();
    return sprite ? sprite->As<Sprite>() : nullptr;
}

namespace {

// Texture coordinates of a point of the rectangle (the texture has v = 0 at the image bottom).
glm::vec2 UvAt(const UiRect& r, glm::vec2 p) {
    const glm::vec2 s = r.Size();
    // A rectangle without width or height gives 0 instead of dividing by zero. The top edge maps
    // to v = 1 and the bottom edge to v = 0.
    return {s.x > 0 ? (p.x - r.min.x) / s.x : 0.0f, s.y > 0 ? 1.0f - (p.y - r.min.y) / s.y : 0.0f};
}

// Where a ray from `c` at `angle` (screen pixels, y down; 0 = right, growing clockwise on screen)
// leaves the rectangle.
glm::vec2 EdgePoint(const UiRect& r, glm::vec2 c, float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Takes the nearest of the sides the ray faces. Sides almost parallel to the ray are left out,
    // as dividing by a tiny component would give a huge distance.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.max.x - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.min.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.max.y - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.min.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}

}  // namespace

void Image::Draw(UiPainter& painter, const UiRect& screenRect, float alpha, float scale) {
    const Sprite* s = GetSprite();
    const glm::vec4 c = DrawColor(alpha);
    if (c.a <= 0.0f) return;
    const SpriteRegion tex = s ? painter.RegionFor(*s) : SpriteRegion{};
    // A picture whose pixels could not be decoded draws nothing (its error is logged once),
    // rather than a plain box where the picture should be.
    if (s && !s->Empty() && painter.Device() && !tex) return;
    UiRect r = screenRect;
    if (preserveAspect && s && !s->Empty()) {
        r = AspectFit(r, static_cast<float>(s->Width()) / static_cast<float>(s->Height()));
    }
    if (type == ImageType::Sliced && s && s->border != glm::vec4(0.0f)) {
        // Nine patches: border in image pixels, drawn at canvas scale.
        const glm::vec2 img{static_cast<float>(s->Width()), static_cast<float>(s->Height())};
        const float xs[4] = {r.min.x, r.min.x + s->border.x * scale, r.max.x - s->border.z * scale,
                             r.max.x};
        const float ys[4] = {r.min.y, r.min.y + s->border.w * scale, r.max.y - s->border.y * scale,
                             r.max.y};
        const float us[4] = {0.0f, s->border.x / img.x, 1.0f - s->border.z / img.x, 1.0f};
        const float vs[4] = {1.0f, 1.0f - s->border.w / img.y, s->border.y / img.y, 0.0f};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                painter.Quad(tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, c);
            }
        }
        return;
    }
    if (type != ImageType::Filled || fillAmount >= 1.0f) {
        painter.Quad(tex, r.min, r.max, {0.0f, 1.0f}, {1.0f, 0.0f}, c);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        UiRect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.Size().x * amount;
            if (fillOrigin == 1)
                part.min.x = r.max.x - w;
            else
                part.max.x = r.min.x + w;
        } else {
            const float h =
                r.Size().y * amount;  // screen y grows downwards; origin 0 is the bottom
            if (fillOrigin == 1)
                part.max.y = r.min.y + h;
            else
                part.min.y = r.max.y - h;
        }
        painter.Quad(tex, part.min, part.max, UvAt(r, part.min), UvAt(r, part.max), c);
        return;
    }
    // Radial: a sweep of `amount` of the full angle around a centre, in wedges of at most 10°.
    const float pi = glm::pi<float>();
    glm::vec2 centre;
    float start = 0.0f, range = 2.0f * pi;
    const int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        centre = r.Center();
        const float starts[4] = {pi * 0.5f, 0.0f, -pi * 0.5f, pi};  // bottom, right, top, left
        start = starts[o];
    } else if (fillMethod == FillMethod::Radial180) {
        range = pi;
        const glm::vec2 mids[4] = {{r.Center().x, r.max.y},
                                   {r.min.x, r.Center().y},
                                   {r.Center().x, r.min.y},
                                   {r.max.x, r.Center().y}};
        const float starts[4] = {pi, -pi * 0.5f, 0.0f, pi * 0.5f};
        centre = mids[o];
        start = starts[o];
    } else {
        range = pi * 0.5f;
        const glm::vec2 corners[4] = {
            {r.min.x, r.max.y}, {r.min.x, r.min.y}, {r.max.x, r.min.y}, {r.max.x, r.max.y}};
        const float starts[4] = {-pi * 0.5f, 0.0f, pi * 0.5f, pi};
        centre = corners[o];
        start = starts[o];
    }
    const float sweep = range * amount * (fillClockwise ? 1.0f : -1.0f);
    // Counter-clockwise fills sweep the other way from the far end of the range.
    const float from = fillClockwise ? start : start + range;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (pi / 18.0f))));
    const glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = from + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        const glm::vec2 p0 = EdgePoint(r, centre, a0), p1 = EdgePoint(r, centre, a1);
        // A wedge that passes a corner takes the corner along, so the fill keeps the rectangle.
        glm::vec2 mid = p1;
        for (const glm::vec2& k : corners) {
            const float ak = std::atan2(k.y - centre.y, k.x - centre.x);
            float d = std::remainder(ak - a0, 2.0f * pi);
            const float span = a1 - a0;
            if (span < 0.0f) d = -d;
            if (d > 1e-4f && d < std::abs(span) - 1e-4f) mid = k;
        }
        const glm::vec2 pos[4] = {centre, p0, mid, p1};
        const glm::vec2 uv[4] = {UvAt(r, centre), UvAt(r, p0), UvAt(r, mid), UvAt(r, p1)};
        painter.Poly(tex, pos, uv, c);
    }
}

}  // namespace engine
