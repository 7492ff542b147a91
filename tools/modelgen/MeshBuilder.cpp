/*
 * Turns simple shapes into flat-shaded polygons, grouped into primitives by surface and glow
 * colour. Shapes compute their corners, transform them and pass them to Face, which picks a shade
 * and hands over to FaceColored for the normal, skinning and triangles. Joint binding, surface,
 * alpha and jitter are state read as a face is added, so they must be set beforehand and last
 * until changed. Corners run counter-clockwise seen from outside, which is what makes the normals
 * point outward.
 */
#include "MeshBuilder.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Palette.h"

namespace modelgen {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace {

constexpr float kPi = 3.14159265358979f;

std::string Hex(uint32_t c) {
    char buf[8];
    // Masking to 24 bits keeps the text at six digits, which fits the buffer with its terminator.
    std::snprintf(buf, sizeof buf, "%06x", c & 0xffffff);
    return buf;
}

vec3 Apply(const mat4& m, vec3 p) {
    return vec3(m * vec4(p, 1.0f));
}

// Ear clipping for a simple polygon given counter-clockwise in 2D.
std::vector<uint32_t> Triangulate(const std::vector<vec2>& poly) {
    // Cuts off one convex corner at a time until three points remain, so a simple polygon of n
    // points gives n - 2 triangles.
    std::vector<uint32_t> result;
    std::vector<uint32_t> idx(poly.size());
    for (uint32_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    auto cross = [](vec2 a, vec2 b, vec2 c) {
        // Twice the signed area of the triangle, positive for a left turn: (0,0), (1,0), (1,1)
        // gives 1.
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 1000) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            // Adding the size first keeps the unsigned index from wrapping below zero at i = 0.
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()];
            uint32_t ib = idx[i];
            uint32_t ic = idx[(i + 1) % idx.size()];
            vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Reflex and straight corners cannot be ears.
            if (cross(a, b, c) <= 1e-9f) continue;
            bool inside = false;
            for (uint32_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                vec2 p = poly[j];
                // Points on an edge count as inside, so an ear touching another corner is not cut.
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            result.insert(result.end(), {ia, ib, ic});
            // Drops the ear's tip and restarts the scan, since the indices have shifted.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate input: stop rather than loop
    }
    if (idx.size() == 3) result.insert(result.end(), {idx[0], idx[1], idx[2]});
    return result;
}

}  // namespace

mat4 At(vec3 position) {
    return glm::translate(mat4(1.0f), position);
}

mat4 At(vec3 position, vec3 eulerDegrees) {
    glm::quat q = glm::quat(glm::radians(eulerDegrees));
    // Rotation applies before the move, about x, then y, then z.
    return glm::translate(mat4(1.0f), position) * glm::mat4_cast(q);
}

mat4 Between(vec3 a, vec3 b) {
    vec3 d = b - a;
    float len = glm::length(d);
    vec3 y = len > 1e-6f ? d / len : vec3(0, 1, 0);
    // The reference must not be near parallel to y, or the cross product would shrink toward zero.
    // Pieces pointing mostly along z therefore use x instead.
    vec3 ref = std::fabs(y.z) < 0.9f ? vec3(0, 0, 1) : vec3(1, 0, 0);
    vec3 x = glm::normalize(glm::cross(y, ref));
    // This order keeps the axes right-handed, so face winding survives the transform.
    vec3 z = glm::cross(x, y);
    mat4 m(1.0f);
    m[0] = vec4(x, 0);
    m[1] = vec4(y, 0);
    m[2] = vec4(z, 0);
    m[3] = vec4((a + b) * 0.5f, 1);
    return m;
}

void MeshBuilder::BindRigid(int joint) {
    Binding b;
    // The index is stored in 8 bits, so joints must stay below 256.
    b.joints = {static_cast<uint8_t>(joint), 0, 0, 0};
    bindRule = [b](const vec3&) { return b; };
}

void MeshBuilder::BindBy(std::function<Binding(const vec3&)> rule) {
    // The rule is called with the model-space position of each vertex as faces are added.
    bindRule = std::move(rule);
}

void MeshBuilder::SetSurface(Surface s, uint32_t glowColor) {
    surface = s;
    glow = glowColor;
}

Binding MeshBuilder::BindingAt(const vec3& p) const {
    return bindRule ? bindRule(p) : Binding{};
}

Primitive& MeshBuilder::Current() {
    std::string key;
    switch (surface) {
        case Surface::Body:
            key = "Body";
            break;
        case Surface::Glow:
            key = "Glow_" + Hex(glow);
            break;
        case Surface::Blend:
            key = "Blend";
            break;
        case Surface::GlowBlend:
            key = "GlowBlend_" + Hex(glow);
            break;
    }
    // Creates the primitive on first use, and an empty material marks it as new. Glow colours are
    // part of the key, so each gets its own primitive and emissive value.
    Primitive& p = primitives[key];
    if (p.material.empty()) {
        p.material = key;
        p.surface = surface;
        p.emissive = (surface == Surface::Glow || surface == Surface::GlowBlend)
                         ? content::palette::Linear(glow)
                         : vec3(0.0f);
    }
    return p;
}

vec3 MeshBuilder::Shade(uint32_t color) {
    // One random draw per face: a jitter of 0.08 scales brightness between 0.92 and 1.08. Adding a
    // face shifts the draws, and so the shades, of those after it.
    float k = 1.0f + rng.Range(-jitter, jitter);
    return glm::clamp(content::palette::Linear(color) * k, vec3(0.0f), vec3(1.0f));
}

void MeshBuilder::Face(const std::vector<vec3>& points, uint32_t color) {
    vec3 c = Shade(color);
    std::vector<vec4> colors(points.size(), vec4(c, alpha));
    FaceColored(points, colors);
}

// Needs a colour for each point, while missing uvs become zero. Points must form a convex polygon,
// because it is split as a fan.
void MeshBuilder::FaceColored(const std::vector<vec3>& points, const std::vector<vec4>& colors,
                              const std::vector<vec2>& uvs) {
    if (points.size() < 3) return;
    vec3 n(0.0f);
    for (size_t i = 0; i < points.size(); ++i) {  // Newell's method
        const vec3& a = points[i];
        const vec3& b = points[(i + 1) % points.size()];
        n += vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    float len = glm::length(n);
    // Returning before Current() avoids creating an empty primitive.
    if (len < 1e-12f) return;  // collapsed face
    n /= len;
    Primitive& prim = Current();
    // Vertices are not shared between faces, which keeps the edges hard; indices start from the
    // current count.
    auto base = static_cast<uint32_t>(prim.vertices.size());
    for (size_t i = 0; i < points.size(); ++i) {
        prim.vertices.push_back(
            {points[i], n, colors[i], BindingAt(points[i]), i < uvs.size() ? uvs[i] : vec2(0.0f)});
    }
    // A quad yields corners 0, 1, 2 and 0, 2, 3.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        prim.indices.insert(prim.indices.end(), {base, base + i, base + i + 1});
    }
}

void MeshBuilder::Box(const mat4& xf, vec3 size, uint32_t color) {
    Frustum(xf, size, 1.0f, 1.0f, color);
}

void MeshBuilder::Frustum(const mat4& xf, vec3 size, float topScaleX, float topScaleZ,
                          uint32_t color) {
    vec3 h = size * 0.5f;
    // size gives the base at -y, and the scales narrow or widen the top at +y.
    vec3 tx(h.x * topScaleX, h.y, h.z * topScaleZ);
    vec3 p[8] = {{-h.x, -h.y, -h.z},  {h.x, -h.y, -h.z},  {h.x, -h.y, h.z},  {-h.x, -h.y, h.z},
                 {-tx.x, h.y, -tx.z}, {tx.x, h.y, -tx.z}, {tx.x, h.y, tx.z}, {-tx.x, h.y, tx.z}};
    for (auto& v : p)
        v = Apply(xf, v);
    Face({p[0], p[1], p[2], p[3]}, color);  // bottom
    Face({p[4], p[7], p[6], p[5]}, color);  // top
    Face({p[3], p[2], p[6], p[7]}, color);  // +z
    Face({p[1], p[0], p[4], p[5]}, color);  // -z
    Face({p[2], p[1], p[5], p[6]}, color);  // +x
    Face({p[0], p[3], p[7], p[4]}, color);  // -x
}

void MeshBuilder::Cylinder(const mat4& xf, float rb, float rt, float height, int segments,
                           uint32_t color, bool caps) {
    float h = height * 0.5f;
    std::vector<vec3> bottom, top;
    for (int i = 0; i < segments; ++i) {
        // The half step turns flat sides, not corners, toward the axes when segments is 4.
        float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        bottom.push_back(Apply(xf, {rb * c, -h, rb * s}));
        top.push_back(Apply(xf, {rt * c, h, rt * s}));
    }
    // A radius near zero merges that end's corners into a point, so triangles replace the quads
    // there.
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        if (rt < 1e-5f)
            Face({bottom[i], top[i], bottom[j]}, color);
        else if (rb < 1e-5f)
            Face({bottom[i], top[i], top[j]}, color);
        else
            Face({bottom[i], top[i], top[j], bottom[j]}, color);
    }
    if (caps) {
        if (rb > 1e-5f) Face(bottom, color);
        // The ring order faces down, which suits the bottom; the top is reversed to face up.
        if (rt > 1e-5f) Face(std::vector<vec3>(top.rbegin(), top.rend()), color);
    }
}

void MeshBuilder::Sphere(const mat4& xf, vec3 radii, int segments, int rings, uint32_t color) {
    auto point = [&](int ring, int seg) {
        // Ring 0 is the bottom pole and the last ring the top. Segment s + 1 needs no wrapping, as
        // sine and cosine repeat.
        float v = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float u = 2.0f * kPi * (static_cast<float>(seg) + 0.5f) / static_cast<float>(segments);
        vec3 p(std::sin(v) * std::cos(u), -std::cos(v), std::sin(v) * std::sin(u));
        return Apply(xf, p * radii);
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // At the poles two corners coincide, so one is dropped. Use at least two rings, or the
            // single band would collapse.
            if (r == 0)
                Face({a, d, c}, color);
            else if (r == rings - 1)
                Face({a, d, b}, color);
            else
                Face({a, d, c, b}, color);
        }
    }
}

void MeshBuilder::Dome(const mat4& xf, vec3 radii, int segments, int rings, uint32_t color) {
    auto point = [&](int ring, int seg) {
        // Covers a quarter turn, from the rim at y = 0 to the tip at radii.y.
        float v = 0.5f * kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float u = 2.0f * kPi * (static_cast<float>(seg) + 0.5f) / static_cast<float>(segments);
        vec3 p(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
        return Apply(xf, p * radii);
    };
    std::vector<vec3> base;
    for (int s = 0; s < segments; ++s)
        base.push_back(point(0, s));
    Face(base, color);  // faces down
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            if (r == rings - 1)
                Face({a, d, b}, color);
            else
                Face({a, d, c, b}, color);
        }
    }
}

void MeshBuilder::Extrude(const mat4& xf, const std::vector<vec2>& zy, float thickness,
                          uint32_t color) {
    float hx = thickness * 0.5f;
    // The profile runs counter-clockwise seen from -x, which is clockwise seen from +x.
    std::vector<vec3> left, right;  // -x side, +x side
    for (const vec2& p : zy) {
        // The profile's first coordinate becomes z and its second y.
        left.push_back(Apply(xf, {-hx, p.y, p.x}));
        right.push_back(Apply(xf, {hx, p.y, p.x}));
    }
    // Ear clipping lets the profile be concave, which the fan in FaceColored could not handle.
    std::vector<uint32_t> tris = Triangulate(zy);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        // Seen from -x, (z, y) counter-clockwise: keep order for the -x face.
        Face({left[tris[t]], left[tris[t + 1]], left[tris[t + 2]]}, color);
        Face({right[tris[t]], right[tris[t + 2]], right[tris[t + 1]]}, color);
    }
    for (size_t i = 0; i < zy.size(); ++i) {
        size_t j = (i + 1) % zy.size();
        // Side walls, one quad per profile edge, with the last joined back to the first.
        Face({left[i], right[i], right[j], left[j]}, color);
    }
}

void MeshBuilder::Rod(vec3 from, vec3 to, float radius, int segments, uint32_t color) {
    Cylinder(Between(from, to), radius, radius, glm::length(to - from), segments, color);
}

size_t MeshBuilder::VertexCount() const {
    // Corners count once per face, so a box has 24 vertices and 12 triangles.
    size_t n = 0;
    for (const auto& [key, p] : primitives)
        n += p.vertices.size();
    return n;
}

size_t MeshBuilder::TriangleCount() const {
    size_t n = 0;
    for (const auto& [key, p] : primitives)
        n += p.indices.size() / 3;
    return n;
}

}  // namespace modelgen
