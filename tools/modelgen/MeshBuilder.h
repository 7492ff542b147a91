#pragma once
// Builds flat-shaded, vertex-coloured meshes from simple solids. Every face carries its
// own vertices and face normal, so the facets read clearly at phone size.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Rng.h"

namespace modelgen {

// Which joints move a vertex, and how much (weights sum to 1).
struct Binding {
    std::array<uint8_t, 4> joints{0, 0, 0, 0};
    glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;  // linear RGB, alpha
    Binding binding;
    glm::vec2 uv{0.0f};
};

// How a surface is shaded; each kind (and each glow colour) becomes one material.
enum class Surface {
    Body,       // opaque, lit
    Glow,       // opaque, emissive in its colour
    Blend,      // lit, alpha blended by the vertex alpha
    GlowBlend,  // emissive and alpha blended (flashes, tracers, sparks)
};

struct Primitive {
    std::string material;  // "Body", "Glow_rrggbb", "Blend", "GlowBlend_rrggbb"
    Surface surface = Surface::Body;
    glm::vec3 emissive{0.0f};
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

class MeshBuilder {
public:
    explicit MeshBuilder(uint64_t seed = 1) : rng(seed) {}

    // Geometry added from now on follows this joint alone.
    void BindRigid(int joint);
    // Geometry added from now on gets its binding from its (model space) position.
    void BindBy(std::function<Binding(const glm::vec3&)> rule);
    // Per-face brightness variation in [-amount, amount], for a hand-painted look.
    void SetJitter(float amount) { jitter = amount; }
    void SetSurface(Surface s, uint32_t glowColor = 0);
    void SetAlpha(float a) { alpha = a; }

    // One flat face; the points are a convex polygon, counter-clockwise from outside.
    void Face(const std::vector<glm::vec3>& points, uint32_t color);
    // A face whose corners carry their own colour and alpha (effects with soft edges).
    void FaceColored(const std::vector<glm::vec3>& points, const std::vector<glm::vec4>& colors,
                     const std::vector<glm::vec2>& uvs = {});

    // Solids, each placed by a transform from its local frame.
    void Box(const glm::mat4& xf, glm::vec3 size, uint32_t color);
    // Tapered box: bottom face size (x, z) at y = -h/2, top face scaled by (topScaleX, topScaleZ).
    void Frustum(const glm::mat4& xf, glm::vec3 size, float topScaleX, float topScaleZ,
                 uint32_t color);
    // Cylinder along local y, centred, with radii at the bottom and top.
    void Cylinder(const glm::mat4& xf, float radiusBottom, float radiusTop, float height,
                  int segments, uint32_t color, bool caps = true);
    // Low-poly ellipsoid.
    void Sphere(const glm::mat4& xf, glm::vec3 radii, int segments, int rings, uint32_t color);
    // Upper half of an ellipsoid, closed by a flat base at local y = 0 (helmets, hats).
    void Dome(const glm::mat4& xf, glm::vec3 radii, int segments, int rings, uint32_t color);
    // A polygon in the local (z, y) plane, extruded along x by thickness (centred).
    void Extrude(const glm::mat4& xf, const std::vector<glm::vec2>& profileZY, float thickness,
                 uint32_t color);
    // Cylinder between two points.
    void Rod(glm::vec3 from, glm::vec3 to, float radius, int segments, uint32_t color);

    const std::map<std::string, Primitive>& Primitives() const { return primitives; }
    size_t VertexCount() const;
    size_t TriangleCount() const;

private:
    Primitive& Current();
    Binding BindingAt(const glm::vec3& p) const;
    glm::vec3 Shade(uint32_t color);

    content::Rng rng;
    std::map<std::string, Primitive> primitives;
    std::function<Binding(const glm::vec3&)> bindRule;
    Surface surface = Surface::Body;
    uint32_t glow = 0;
    float jitter = 0.04f;
    float alpha = 1.0f;
};

// Helpers for placing solids.
glm::mat4 At(glm::vec3 position);
glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees);
// A frame whose local +y runs from a to b (for limbs), centred between them.
glm::mat4 Between(glm::vec3 a, glm::vec3 b);

}  // namespace modelgen
