// Projectiles in flight, nose toward +z: grenade, mortar shell and airstrike bomb.
#include "PropKit.h"

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "Palette.h"

namespace modelgen {

using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace pal = content::palette;

namespace {

// The neck's 90 degree turn about x lays local +y along +z, so in such cylinders the first radius
// is at the tail and the second at the nose. The neck starts at z 0.0375, inside the body that
// ends at 0.045, so no gap shows.
ModelSpec GrenadeModel() {
    ModelSpec recipe = StartProp("Grenade");
    MeshBuilder& m = recipe.mesh;
    m.Sphere(At({0, 0, 0}), {0.035f, 0.035f, 0.045f}, 8, 5, pal::OdGreen);
    m.Cylinder(At({0, 0.0f, 0.05f}, {90, 0, 0}), 0.015f, 0.015f, 0.025f, 6, pal::Gunmetal);
    m.Box(At({0, 0.022f, 0.03f}, {-25, 0, 0}), {0.012f, 0.006f, 0.06f}, pal::Steel);  // lever
    m.Cylinder(At({0.02f, 0.0f, 0.06f}, {0, 0, 90}), 0.012f, 0.012f, 0.004f, 6,
               pal::BrightSteel);  // ring
    return recipe;
}

ModelSpec MortarShell() {
    ModelSpec recipe = StartProp("MortarShell");
    MeshBuilder& m = recipe.mesh;
    m.Sphere(At({0, 0, 0.06f}), {0.045f, 0.045f, 0.14f}, 8, 6, pal::OdGreen);
    m.Cylinder(At({0, 0, -0.1f}, {90, 0, 0}), 0.02f, 0.02f, 0.12f, 6, pal::Gunmetal);
    // The plates stand on the diagonals and reach 0.045 from the centre line, well clear of the
    // 0.02 tube.
    for (int k = 0; k < 4; ++k)
        m.Box(At({0, 0, -0.14f}, {0, 0, 45.0f + 90.0f * k}), {0.004f, 0.09f, 0.06f}, pal::Gunmetal);
    // Tapers toward the nose and ends at z 0.205, just past the body's tip at 0.2.
    m.Cylinder(At({0, 0, 0.19f}, {90, 0, 0}), 0.014f, 0.006f, 0.03f, 6, pal::Brass);
    return recipe;
}

ModelSpec Bomb() {
    ModelSpec recipe = StartProp("Bomb");
    MeshBuilder& m = recipe.mesh;
    m.Sphere(At({0, 0, 0.1f}), {0.14f, 0.14f, 0.5f}, 10, 7, pal::Olive);
    // Slightly wider than the body's largest radius of 0.14, so the band shows as a ring and is
    // not buried.
    m.Cylinder(At({0, 0, 0.25f}, {90, 0, 0}), 0.142f, 0.142f, 0.05f, 10, pal::WarningYellow);
    m.Cylinder(At({0, 0, -0.45f}, {90, 0, 0}), 0.05f, 0.02f, 0.2f, 8, pal::Gunmetal);
    for (int k = 0; k < 4; ++k)
        m.Box(At({0, 0, -0.45f}, {0, 0, 45.0f + 90.0f * k}), {0.006f, 0.34f, 0.2f}, pal::Olive);
    return recipe;
}

}  // namespace

std::vector<ModelSpec> BuildProjectiles() {
    std::vector<ModelSpec> out;
    out.push_back(GrenadeModel());
    out.push_back(MortarShell());
    out.push_back(Bomb());
    return out;
}

}  // namespace modelgen
