#pragma once
// Every weapon of the game described once as a set of simple parts. The model generator
// turns the parts into a 3D mesh; the sprite generator draws them as a side view.
//
// Weapon space: metres, x across (left +), y up, z along the barrel toward the muzzle.
// The shooting hand's grip point is the origin.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace content {

struct WeaponPart {
    enum class Kind {
        Box,      // axis-aligned box: centre, size
        Tube,     // cylinder along z: centre, size.x = diameter, size.z = length
        Profile,  // polygon in the (z, y) plane, extruded across x by size.x around centre.x
    };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    std::vector<glm::vec2> profile;  // (z, y) points, counter-clockwise seen from -x
    uint32_t color = 0;
    bool emissive = false;
};

struct WeaponDesign {
    std::string name;
    std::string category;  // a weapon category name: Handgun, Submachinegun, ...
    std::vector<WeaponPart> parts;
    glm::vec3 muzzle{0.0f};    // where the shot leaves the barrel
    glm::vec3 foregrip{0.0f};  // where the supporting hand holds
};

// The 29 weapons, in the order of the weapon names.
const std::vector<WeaponDesign>& AllWeaponDesigns();

}  // namespace content
