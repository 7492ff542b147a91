/*
 * Rasterises vector paths into a float RGBA picture with smooth edges and saves it as a PNG.
 * Curves are flattened to points while a path is built; Fill and Stroke turn the contours into
 * polygons, Cover measures how much of each pixel they take up, and Put blends the paint's colour
 * in by that amount. The pixel buffer holds colours premultiplied by alpha, while colours passed
 * to Put or returned by Pixel are straight. Composite and PaintAll also go through Put, whereas
 * Clear, Blur, Silhouette and Dilated write premultiplied values themselves.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace spritegen {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSubRows = 8;  // vertical samples per pixel; horizontal coverage is exact

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Shoelace sum, with the last point joined to the first. The sign tells the winding: with y
// growing downward, a contour that runs clockwise on screen, such as the one from Rect, comes out
// positive.
float SignedArea(const std::vector<vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const vec2& u = p[i];
        const vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

std::vector<vec2> CirclePoly(vec2 c, float r) {
    // More sides for larger circles, within 8 to 96: a radius of 3 gets 8, a radius of 20 gets 30,
    // and from 64 on it stays at 96.
    int n = std::max(8, static_cast<int>(r * 1.5f));
    n = std::min(n, 96);
    std::vector<vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

}  // namespace

Color Hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Up to 1 the factor scales toward black; above 1 the excess mixes toward white, so 1.5 goes
// halfway there and 2 is pure white. Alpha is kept.
Color Shade(Color c, float f) {
    if (f <= 1.0f) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = f - 1.0f;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// ---- Affine ----------------------------------------------------------------------------

Affine Affine::Translate(vec2 t) {
    return {1, 0, 0, 1, t.x, t.y};
}
Affine Affine::Scale(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}
// As y grows downward, positive angles turn clockwise on screen.
Affine Affine::Rotate(float degrees) {
    float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c, -s, s, c, 0, 0};
}
// The rightmost step acts first: move the centre to the origin, scale, rotate, move back. The
// centre itself stays where it was.
Affine Affine::Around(vec2 centre, float degrees, float scale) {
    return Translate(centre) * Rotate(degrees) * Scale(scale, scale) * Translate(-centre);
}
// The product applies o first and this transform second, so the order of the operands matters.
Affine Affine::operator*(const Affine& o) const {
    return {m00 * o.m00 + m01 * o.m10, m00 * o.m01 + m01 * o.m11,    m10 * o.m00 + m11 * o.m10,
            m10 * o.m01 + m11 * o.m11, m00 * o.tx + m01 * o.ty + tx, m10 * o.tx + m11 * o.ty + ty};
}
vec2 Affine::operator()(vec2 p) const {
    return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty};
}

// ---- Path ------------------------------------------------------------------------------

Path& Path::MoveTo(vec2 p) {
    contours.push_back({{p}, false});
    return *this;
}
// On an empty path this starts a contour, so building may begin with LineTo. The curve methods
// have no such fallback.
Path& Path::LineTo(vec2 p) {
    if (contours.empty()) return MoveTo(p);
    contours.back().points.push_back(p);
    return *this;
}
// Needs a contour already begun, because the curve starts at its last point. The step count is the
// length of the control lines over 3 px, kept within 4 to 48: two legs of 30 px give 20 steps.
Path& Path::QuadTo(vec2 c, vec2 p) {
    vec2 a = contours.back().points.back();
    int n = std::clamp(static_cast<int>((glm::length(c - a) + glm::length(p - c)) / 3.0f), 4, 48);
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n, u = 1 - t;
        LineTo(a * (u * u) + c * (2 * u * t) + p * (t * t));
    }
    return *this;
}
Path& Path::CubicTo(vec2 c1, vec2 c2, vec2 p) {
    vec2 a = contours.back().points.back();
    float len = glm::length(c1 - a) + glm::length(c2 - c1) + glm::length(p - c2);
    int n = std::clamp(static_cast<int>(len / 3.0f), 6, 64);
    // Starts at 1 because the start point is already in the contour.
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n, u = 1 - t;
        LineTo(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
    }
    return *this;
}
// Sets a flag on the last contour and nothing more. Begin the next shape with MoveTo, or its
// points join this one.
Path& Path::Close() {
    if (!contours.empty()) contours.back().closed = true;
    return *this;
}
Path& Path::Rect(float x, float y, float rw, float rh) {
    return MoveTo({x, y}).LineTo({x + rw, y}).LineTo({x + rw, y + rh}).LineTo({x, y + rh}).Close();
}
Path& Path::RoundRect(float x, float y, float rw, float rh, float r) {
    // The radius is capped at half the shorter side, so opposite corners cannot cross: 30 on a box
    // of 56 by 40 becomes 20.
    r = std::min(r, std::min(rw, rh) * 0.5f);
    if (r <= 0.01f) return Rect(x, y, rw, rh);
    MoveTo({x + r, y});
    LineTo({x + rw - r, y});
    // Corners are quadratic curves with the box corner as control point, so they are close to
    // circular arcs but not exact ones.
    QuadTo({x + rw, y}, {x + rw, y + r});
    LineTo({x + rw, y + rh - r});
    QuadTo({x + rw, y + rh}, {x + rw - r, y + rh});
    LineTo({x + r, y + rh});
    QuadTo({x, y + rh}, {x, y + rh - r});
    LineTo({x, y + r});
    QuadTo({x, y}, {x + r, y});
    return Close();
}
Path& Path::Ellipse(vec2 c, float rx, float ry, float degrees) {
    int n = std::clamp(static_cast<int>(std::max(rx, ry) * 1.2f), 12, 160);
    Affine rot = Affine::Around(c, degrees);
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        vec2 p = rot({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
        if (i == 0)
            MoveTo(p);
        else
            LineTo(p);
    }
    return Close();
}
Path& Path::Polygon(const std::vector<vec2>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            MoveTo(pts[i]);
        else
            LineTo(pts[i]);
    }
    return Close();
}
// Alternates outer and inner points at equal angles, starting with an outer one at the given
// rotation. Six points from -15 degrees make 12 vertices spaced 30 degrees apart.
Path& Path::Star(vec2 c, float outer, float inner, int points, float degrees) {
    std::vector<vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = (degrees + 180.0f * i / points) * kPi / 180.0f;
        float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon(pts);
}
Path& Path::Pie(vec2 c, float r, float a0, float a1) {
    MoveTo(c);
    // Steps of about 3 degrees and at least two of them; a quarter turn gets 30. The loop includes
    // both ends, so the rim meets a0 and a1 exactly.
    int n = std::max(2, static_cast<int>(std::fabs(a1 - a0) / 3.0f));
    for (int i = 0; i <= n; ++i) {
        float a = (a0 + (a1 - a0) * i / n) * kPi / 180.0f;
        LineTo({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Close();
}
// Unlike Pie, this has no centre point and stays open, so a stroke follows the curve alone.
Path& Path::Arc(vec2 c, float r, float a0, float a1) {
    int n = std::max(2, static_cast<int>(std::fabs(a1 - a0) / 3.0f));
    for (int i = 0; i <= n; ++i) {
        float a = (a0 + (a1 - a0) * i / n) * kPi / 180.0f;
        vec2 p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        if (i == 0)
            MoveTo(p);
        else
            LineTo(p);
    }
    return *this;
}
Path& Path::Append(const Path& other) {
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
    return *this;
}
// Works on a copy and moves points that are already flattened. Scaling up strongly therefore shows
// the straight pieces of a curve.
Path Path::Transformed(const Affine& t) const {
    Path out = *this;
    for (auto& c : out.contours)
        for (auto& p : c.points)
            p = t(p);
    return out;
}

// ---- Paint -----------------------------------------------------------------------------

Paint Paint::Linear(vec2 from, vec2 to, std::vector<Stop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from;
    p.p1 = to;
    p.stops = std::move(stops);
    return p;
}
Paint Paint::Radial(vec2 centre, float radius, std::vector<Stop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.p0 = centre;
    p.radius = radius;
    p.stops = std::move(stops);
    return p;
}
Paint Paint::Pattern(std::function<Color(vec2)> fn) {
    Paint p;
    p.kind = Kind::Pattern;
    p.pattern = std::move(fn);
    return p;
}

namespace {
// Expects the stops in ascending order and holds the end colours outside their range. With stops
// at 0, 0.3 and 1, t = 0.65 falls halfway between the last two.
Color Ramp(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            float u = (t - stops[i - 1].at) / std::max(1e-6f, stops[i].at - stops[i - 1].at);
            return Mix(stops[i - 1].color, stops[i].color, u);
        }
    }
    return stops.back().color;
}
}  // namespace

// The point is in canvas coordinates, not relative to the shape, so neighbouring shapes can share
// one continuous gradient.
Color Paint::At(vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return color;
        case Kind::Linear: {
            vec2 d = p1 - p0;
            // Projects the point onto the line from p0 to p1, so movement across that line changes
            // nothing. When both ends coincide, the floor avoids dividing by zero and the first
            // stop is used.
            float t = glm::dot(p - p0, d) / std::max(1e-6f, glm::dot(d, d));
            return Ramp(stops, Clamp01(t));
        }
        case Kind::Radial:
            return Ramp(stops, Clamp01(glm::length(p - p0) / radius));
        case Kind::Pattern:
            return pattern(p);
    }
    return color;
}

// ---- Canvas ----------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : w(width), h(height), px(static_cast<size_t>(width * height * 4), 0.0f) {}

void Canvas::Clear(Color c) {
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r * c.a;
        px[i + 1] = c.g * c.a;
        px[i + 2] = c.b * c.a;
        px[i + 3] = c.a;
    }
}

// Takes a straight colour and folds coverage into its alpha before blending. There is no bounds
// check, so callers must keep x and y inside the canvas.
void Canvas::Put(int x, int y, Color s, float coverage, Blend blend) {
    float* d = &px[static_cast<size_t>((y * w + x) * 4)];
    float a = Clamp01(s.a * coverage);
    switch (blend) {
        case Blend::Over:
            d[0] = s.r * a + d[0] * (1 - a);
            d[1] = s.g * a + d[1] * (1 - a);
            d[2] = s.b * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
            break;
        case Blend::Add:
            // Adds light without dimming what is there and stops at 1, while alpha builds up as it
            // does under Over.
            d[0] = std::min(1.0f, d[0] + s.r * a);
            d[1] = std::min(1.0f, d[1] + s.g * a);
            d[2] = std::min(1.0f, d[2] + s.b * a);
            d[3] = std::min(1.0f, d[3] + a * (1 - d[3]));
            break;
        case Blend::Atop:
            // Scaling by the existing alpha and leaving d[3] alone keeps paint within what is
            // already drawn; an empty pixel stays empty.
            d[0] = s.r * a * d[3] + d[0] * (1 - a);
            d[1] = s.g * a * d[3] + d[1] * (1 - a);
            d[2] = s.b * a * d[3] + d[2] * (1 - a);
            break;
        case Blend::Erase:
            // All four channels shrink together, as premultiplied colour has to follow its alpha.
            for (int k = 0; k < 4; ++k)
                d[k] *= (1 - a);
            break;
    }
}

// Scan-converts closed polygons. In each of eight sub-rows per pixel row it finds where the edges
// cross, sorts the crossings and adds the exact width of the inside spans to acc; the finished row
// is then painted with those sums as coverage.
void Canvas::Cover(const std::vector<std::vector<vec2>>& polys, bool evenOdd,
                   const struct Paint& paint, Blend blend) {
    float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
    struct Edge {
        vec2 a, b;
        int dir;
    };
    std::vector<Edge> edges;
    for (const auto& poly : polys) {
        for (size_t i = 0; i < poly.size(); ++i) {
            vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            minx = std::min(minx, a.x);
            maxx = std::max(maxx, a.x);
            miny = std::min(miny, a.y);
            maxy = std::max(maxy, a.y);
            // A level edge crosses no sub-row and would divide by zero below. Its ends have
            // already counted toward the bounds.
            if (a.y == b.y) continue;
            // Edges are stored top to bottom, with the original direction kept in dir for the
            // winding count.
            edges.push_back(a.y < b.y ? Edge{a, b, 1} : Edge{b, a, -1});
        }
    }
    if (edges.empty()) return;
    // Limiting the bounds to the canvas is what keeps every later Put in range.
    int x0 = std::max(0, static_cast<int>(std::floor(minx)));
    int x1 = std::min(w - 1, static_cast<int>(std::ceil(maxx)));
    int y0 = std::max(0, static_cast<int>(std::floor(miny)));
    int y1 = std::min(h - 1, static_cast<int>(std::ceil(maxy)));
    if (x0 > x1 || y0 > y1) return;
    std::vector<float> acc(static_cast<size_t>(x1 - x0 + 2));
    std::vector<std::pair<float, int>> hits;
    for (int y = y0; y <= y1; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        bool any = false;
        for (int s = 0; s < kSubRows; ++s) {
            // Samples sit at sub-row centres, 1/16, 3/16 and so on down the pixel.
            float sy = y + (s + 0.5f) / kSubRows;
            hits.clear();
            for (const Edge& e : edges) {
                // The lower end is left out, so a corner shared by two edges that continue
                // downward counts once. Counting it twice would upset the winding for the rest of
                // the sub-row.
                if (sy < e.a.y || sy >= e.b.y) continue;
                float x = e.a.x + (sy - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
                hits.push_back({x, e.dir});
            }
            if (hits.size() < 2) continue;
            std::sort(hits.begin(), hits.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < hits.size(); ++i) {
                // After this crossing the count holds for the span up to the next one, which is
                // inside or outside as a whole.
                winding += hits[i].second;
                bool inside = evenOdd ? (winding % 2 != 0) : (winding != 0);
                if (!inside) continue;
                float xa = std::max(hits[i].first, static_cast<float>(x0));
                float xb = std::min(hits[i + 1].first, static_cast<float>(x1 + 1));
                if (xb <= xa) continue;
                any = true;
                int ia = static_cast<int>(std::floor(xa)), ib = static_cast<int>(std::floor(xb));
                const float k = 1.0f / kSubRows;
                // A span from 2.25 to 4.5 gives pixel 2 a width of 0.75, pixel 3 all of it and
                // pixel 4 a half, each times 1/8 for the sub-row.
                if (ia == ib) {
                    acc[static_cast<size_t>(ia - x0)] += (xb - xa) * k;
                } else {
                    acc[static_cast<size_t>(ia - x0)] += (ia + 1 - xa) * k;
                    for (int i2 = ia + 1; i2 < ib; ++i2)
                        acc[static_cast<size_t>(i2 - x0)] += k;
                    // A span ending at the right bound has ib = x1 + 1 and no width left there, so
                    // it is skipped.
                    if (ib <= x1) acc[static_cast<size_t>(ib - x0)] += (xb - ib) * k;
                }
            }
        }
        if (!any) continue;
        for (int x = x0; x <= x1; ++x) {
            float c = acc[static_cast<size_t>(x - x0)];
            if (c <= 1e-4f) continue;
            // The paint is asked once per pixel, at its centre; just the coverage is finer than a
            // pixel.
            Put(x, y, paint.At({x + 0.5f, y + 0.5f}), std::min(1.0f, c), blend);
        }
    }
}

namespace {
std::vector<std::vector<vec2>> Polys(const Path& path) {
    std::vector<std::vector<vec2>> out;
    // Fewer than three points enclose no area. The closed flag is not looked at, so filling an
    // open contour joins its ends.
    for (const auto& c : path.Contours())
        if (c.points.size() >= 3) out.push_back(c.points);
    return out;
}
}  // namespace

// Under the non-zero rule an inner contour merges with the outer one whichever way it was drawn,
// so cutting a hole takes evenOdd.
void Canvas::Fill(const Path& path, const struct Paint& paint, Blend blend, bool evenOdd) {
    auto polys = Polys(path);
    if (!evenOdd) {
        // Under the non-zero rule every contour adds to the shape: wind them all the same
        // way so overlapping pieces merge instead of cancelling.
        for (auto& p : polys)
            if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    }
    Cover(polys, evenOdd, paint, blend);
}

void Canvas::Stroke(const Path& path, float width, const struct Paint& paint, Blend blend,
                    Cap cap) {
    // The stroke is the union of one quad per segment and round joins, all wound the same
    // way so that the non-zero rule merges their overlaps.
    std::vector<std::vector<vec2>> pieces;
    float hw = width * 0.5f;
    auto add = [&](std::vector<vec2> p) {
        if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
        pieces.push_back(std::move(p));
    };
    for (const auto& c : path.Contours()) {
        const auto& pts = c.points;
        size_t n = pts.size();
        if (n < 2) continue;
        // A closed contour has one more segment, from the last point back to the first, which the
        // modulo below picks up.
        size_t segs = c.closed ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) {
            vec2 a = pts[i], b = pts[(i + 1) % n];
            vec2 d = b - a;
            float len = glm::length(d);
            // Repeated points have no direction, and dividing by their length would spoil the
            // normal.
            if (len < 1e-5f) continue;
            vec2 t = d / len, nrm(-t.y, t.x);
            bool first = !c.closed && i == 0, last = !c.closed && i == segs - 1;
            // Square caps push the open ends out by half the width. A line of one segment is both
            // first and last and grows at both ends.
            if (cap == Cap::Square) {
                if (first) a -= t * hw;
                if (last) b += t * hw;
            }
            add({a + nrm * hw, b + nrm * hw, b - nrm * hw, a - nrm * hw});
        }
        for (size_t i = 0; i < n; ++i) {
            // Inner points always get a disc as their join; the two ends of an open contour get
            // one for round caps only.
            bool end = !c.closed && (i == 0 || i == n - 1);
            if (end && cap != Cap::Round) continue;
            add(CirclePoly(pts[i], hw));
        }
    }
    Cover(pieces, false, paint, blend);
}

// The layer must be at least as large as this canvas, because it is read at this canvas's
// coordinates. Pixel hands back straight colours, which is the form Put expects.
void Canvas::Composite(const Canvas& layer, float opacity, Blend blend) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = layer.Pixel(x, y);
            if (c.a <= 0.0f) continue;
            Put(x, y, c, opacity, blend);
        }
}

// Makes a flat-coloured copy of this canvas's alpha, moved by the offset rounded to whole pixels.
// Each target pixel looks back to its source, and whatever moves past the edge is lost.
Canvas Canvas::Silhouette(vec2 offset, float blur, Color color) const {
    Canvas out(w, h);
    int ox = static_cast<int>(std::lround(offset.x)), oy = static_cast<int>(std::lround(offset.y));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x - ox, sy = y - oy;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            float a = px[static_cast<size_t>((sy * w + sx) * 4 + 3)] * color.a;
            float* d = &out.px[static_cast<size_t>((y * w + x) * 4)];
            d[0] = color.r * a;
            d[1] = color.g * a;
            d[2] = color.b * a;
            d[3] = a;
        }
    if (blur > 0) out.Blur(blur);
    return out;
}

// Three box blurs along each axis come close to a Gaussian. A radius of 10 gives r = 6, so each
// box is 13 pixels wide. Averaging premultiplied values keeps the colour of empty pixels from
// bleeding into the edges.
void Canvas::Blur(float radius) {
    int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    std::vector<float> tmp(px.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            int len = dir == 0 ? w : h, lines = dir == 0 ? h : w;
            for (int l = 0; l < lines; ++l) {
                auto idx = [&](int i) {
                    // Beyond the border the edge pixel is repeated, so the picture does not fade
                    // toward its sides.
                    i = std::clamp(i, 0, len - 1);
                    return static_cast<size_t>((dir == 0 ? (l * w + i) : (i * w + l)) * 4);
                };
                for (int k = 0; k < 4; ++k) {
                    float sum = 0;
                    // Sums the window around pixel 0 once; after that each step adds the value
                    // entering and drops the one leaving, so the cost per pixel does not grow with
                    // r.
                    for (int i = -r; i <= r; ++i)
                        sum += px[idx(i) + static_cast<size_t>(k)];
                    for (int i = 0; i < len; ++i) {
                        tmp[idx(i) + static_cast<size_t>(k)] = sum / (2 * r + 1);
                        sum += px[idx(i + r + 1) + static_cast<size_t>(k)] -
                               px[idx(i - r) + static_cast<size_t>(k)];
                    }
                }
            }
            // The result becomes the input of the next pass. Each pass overwrites all of tmp, so
            // its old contents do not matter.
            px.swap(tmp);
        }
    }
}

void Canvas::PaintAll(const std::function<Color(vec2)>& fn, Blend blend) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put(x, y, fn({x + 0.5f, y + 0.5f}), 1.0f, blend);
}

Canvas Canvas::Dilated(float radius, Color color) const {
    Canvas out(w, h);
    int r = static_cast<int>(std::ceil(radius + 0.5f));
    std::vector<std::pair<int, float>> taps;  // offset index, weight
    std::vector<std::pair<int, int>> offs;
    std::vector<float> weights;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // Full weight up to radius - 0.5, then a slope down to zero one pixel further on,
            // which smooths the edge. With radius 2, an offset at distance 2 weighs 0.5 and one at
            // distance 3 is dropped.
            float wgt = Clamp01(radius + 0.5f - d);
            if (wgt <= 0) continue;
            offs.push_back({dx, dy});
            weights.push_back(wgt);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (size_t i = 0; i < offs.size(); ++i) {
                int sx = x + offs[i].first, sy = y + offs[i].second;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                // Takes the strongest neighbour instead of a sum, so thick and thin parts grow
                // alike. Nothing can exceed 1, hence the early exit.
                best = std::max(best, px[static_cast<size_t>((sy * w + sx) * 4 + 3)] * weights[i]);
                if (best >= 1.0f) break;
            }
            float a = best * color.a;
            float* d = &out.px[static_cast<size_t>((y * w + x) * 4)];
            d[0] = color.r * a;
            d[1] = color.g * a;
            d[2] = color.b * a;
            d[3] = a;
        }
    return out;
}

// Divides the alpha back out to return a straight colour. Nearly empty pixels come back as plain
// transparent, which avoids dividing by zero.
Color Canvas::Pixel(int x, int y) const {
    const float* d = &px[static_cast<size_t>((y * w + x) * 4)];
    if (d[3] <= 1e-6f) return {0, 0, 0, 0};
    return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

bool Canvas::SavePng(const std::string& path) const {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Opaque full-screen paintings carry their own grain; dithering them only costs size.
    bool painting = true;
    for (size_t i = 3; i < px.size() && painting; i += 4)
        painting = px[i] >= 0.999f;
    std::vector<unsigned char> out(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = Pixel(x, y);
            // A constant 0.5 is ordinary rounding. Otherwise the offset varies over a 4 by 4 tile
            // from 1/32 to 31/32, which breaks up bands in smooth gradients.
            float dither = painting ? 0.5f : (bayer[y & 3][x & 3] + 0.5f) / 16.0f;
            float v[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k) {
                // With 254.999 the ends hold for any offset: 0 stays 0, and 1 gives at least
                // 255.03, which becomes 255. Opaque areas therefore never get specks of lower
                // alpha.
                float q = std::floor(Clamp01(v[k]) * 254.999f + dither);
                out[static_cast<size_t>((y * w + x) * 4 + k)] =
                    static_cast<unsigned char>(std::min(255.0f, q));
            }
            if (c.a <= 0.0f) {
                for (int k = 0; k < 4; ++k)
                    out[static_cast<size_t>((y * w + x) * 4 + k)] = 0;
            }
        }
    // Judged on the final bytes, so dropping the alpha channel loses nothing.
    bool opaque = true;
    for (size_t i = 3; i < out.size() && opaque; i += 4)
        opaque = out[i] == 255;
    if (opaque) {  // a full-screen picture: no alpha channel
        std::vector<unsigned char> rgb;
        rgb.reserve(static_cast<size_t>(w * h * 3));
        for (size_t i = 0; i < out.size(); i += 4)
            rgb.insert(rgb.end(), {out[i], out[i + 1], out[i + 2]});
        // The last argument is the row length in bytes. The writer returns 0 on failure, which
        // becomes false here.
        return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
    }
    return stbi_write_png(path.c_str(), w, h, 4, out.data(), w * 4) != 0;
}

}  // namespace spritegen
