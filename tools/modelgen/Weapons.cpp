/*
 * Turns each shared weapon design into one model by adding its parts to a seeded mesh as boxes,
 * tubes or extruded profiles, setting the surface before every part, and then recording the muzzle
 * and foregrip as markers.
 */
#include "Weapons.h"

#include "WeaponDesigns.h"

namespace modelgen {

using glm::vec3;

std::vector<ModelSpec> BuildWeapons() {
    std::vector<ModelSpec> out;
    for (const content::WeaponDesign& d : content::AllWeaponDesigns()) {
        ModelSpec recipe;
        recipe.name = d.name;
        recipe.mesh = MeshBuilder(content::SeedOf(d.name.c_str()));
        MeshBuilder& m = recipe.mesh;
        m.SetJitter(0.03f);
        for (const content::WeaponPart& part : d.parts) {
            m.SetSurface(part.emissive ? Surface::Glow : Surface::Body, part.color);
            switch (part.kind) {
                case content::WeaponPart::Kind::Box:
                    m.Box(At(part.center), part.size, part.color);
                    break;
                case content::WeaponPart::Kind::Tube: {
                    // size.x is the diameter, so tubes wider than 0.05 get ten sides and thinner
                    // ones eight.
                    int segments = part.size.x > 0.05f ? 10 : 8;
                    m.Cylinder(At(part.center, {90, 0, 0}), part.size.x * 0.5f, part.size.x * 0.5f,
                               part.size.z, segments, part.color);
                    break;
                }
                case content::WeaponPart::Kind::Profile:
                    // The profile points already hold the position in the other two axes, so only
                    // x comes from the center.
                    m.Extrude(At(vec3(part.center.x, 0, 0)), part.profile, part.size.x, part.color);
                    break;
            }
        }
        recipe.markers.push_back({"Muzzle", -1, d.muzzle, {1, 0, 0, 0}});
        recipe.markers.push_back({"Foregrip", -1, d.foregrip, {1, 0, 0, 0}});
        out.push_back(std::move(recipe));
    }
    return out;
}

}  // namespace modelgen
