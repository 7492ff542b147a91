/*
 * Assembles each camp figure from one skeleton and one body shape: a clothed body, headgear,
 * extras and a hand tool, all in the bind pose, then the clips and the weapon mount.
 * BuildCharacter looks the name up in the variant table, which supplies the outfit and the carried
 * thing, while the headgear and extras are chosen by comparing the name itself. The mesh builder
 * carries state between calls: BindRigid picks the joint that the following parts move with, and
 * SetSurface picks their material. Helpers that switch to Glow therefore switch back to Body
 * before returning, and each group of parts binds its joint first.
 */
#include "Characters.h"

#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "Palette.h"

namespace modelgen {

using glm::mat4;
using glm::vec3;
namespace pal = content::palette;

namespace {

constexpr uint32_t kMaroon = 0x5a2e2a;

// Transform of the right-hand grip frame in the bind pose.
mat4 GripFrame(const Skeleton& sk, const BodyShape& shape) {
    // The same offset and rotation go into the WeaponContainer marker, so modelled tools and
    // mounted weapons share one grip frame.
    vec3 pos = sk.BindPosition(sk.Find("Hand_R")) + GripOffset(shape);
    return glm::translate(mat4(1.0f), pos) * glm::mat4_cast(GripRotation());
}

// Models the tool into the figure's own mesh, fixed to the right hand. Weapon carriers get nothing
// here because their weapon is mounted at the marker instead. Coordinates are in the grip frame,
// with the handle along y and the hand at the origin.
void AddTool(MeshBuilder& m, const Skeleton& sk, const BodyShape& shape, Carry carry) {
    if (carry == Carry::Weapon || carry == Carry::Nothing) return;
    m.BindRigid(sk.Find("Hand_R"));
    mat4 g = GripFrame(sk, shape);
    auto piece = [&](vec3 at, vec3 size, uint32_t color) { m.Box(g * At(at), size, color); };
    switch (carry) {
        case Carry::Hammer:
            piece({0, 0.13f, 0}, {0.03f, 0.36f, 0.03f}, pal::LightWood);
            piece({0, 0.3f, 0.02f}, {0.045f, 0.05f, 0.1f}, pal::Steel);
            piece({0, 0.3f, 0.085f}, {0.05f, 0.055f, 0.03f}, pal::BrightSteel);  // face
            m.Frustum(g * At({0, 0.31f, -0.06f}, {-70, 0, 0}), {0.035f, 0.08f, 0.03f}, 0.4f, 0.6f,
                      pal::Steel);  // claw
            break;
        case Carry::Pickaxe:
            // The handle runs from -0.11 to 0.75, so a short end sticks out below the fist. The
            // left hand of the Dig clip, 0.3 m up, still lands on the wood.
            piece({0, 0.32f, 0}, {0.035f, 0.86f, 0.035f}, pal::Wood);
            piece({0, 0.72f, 0}, {0.05f, 0.06f, 0.07f}, pal::Gunmetal);
            // Turned 10 degrees past horizontal, so this point and the one behind it both droop
            // away from the head.
            m.Frustum(g * At({0, 0.71f, 0.16f}, {100, 0, 0}), {0.04f, 0.26f, 0.05f}, 0.25f, 0.25f,
                      pal::Steel);
            m.Frustum(g * At({0, 0.71f, -0.14f}, {-100, 0, 0}), {0.04f, 0.22f, 0.05f}, 0.3f, 0.3f,
                      pal::Rust);
            break;
        case Carry::Hoe:
            piece({0, 0.5f, 0}, {0.03f, 1.2f, 0.03f}, pal::LightWood);
            piece({0, 1.09f, 0.04f}, {0.03f, 0.03f, 0.09f}, pal::Gunmetal);
            // The tilted blade hangs below the end of the neck and reaches forward, away from the
            // handle.
            m.Box(g * At({0, 1.04f, 0.11f}, {-20, 0, 0}), {0.18f, 0.13f, 0.012f}, pal::Rust);
            break;
        default:
            break;
    }
}

// Like the other headgear helpers, this takes the head joint's bind position and the figure's
// scale as h, and expects the head to be bound already.
void Helmet(MeshBuilder& m, vec3 head, float h, uint32_t color) {
    m.Dome(At(head + vec3(0, 0.1f, 0.0f) * h), vec3(0.16f, 0.17f, 0.175f) * h, 8, 3, color);
    m.Cylinder(At(head + vec3(0, 0.1f, 0.0f) * h), 0.18f * h, 0.17f * h, 0.02f * h, 8, color);
    m.Box(At(head + vec3(0, 0.05f, 0.1f) * h), vec3(0.15f, 0.015f, 0.02f) * h,
          pal::Boot);  // chin strap
}

void HardHat(MeshBuilder& m, vec3 head, float h, uint32_t color, bool lamp) {
    m.Dome(At(head + vec3(0, 0.14f, 0) * h), vec3(0.14f, 0.14f, 0.155f) * h, 8, 3, color);
    m.Cylinder(At(head + vec3(0, 0.15f, 0.015f) * h), 0.155f * h, 0.155f * h, 0.015f * h, 8, color);
    m.Box(At(head + vec3(0, 0.23f, 0) * h), vec3(0.03f, 0.03f, 0.26f) * h, color);  // ridge
    if (lamp) {
        m.Box(At(head + vec3(0, 0.2f, 0.13f) * h), vec3(0.06f, 0.05f, 0.04f) * h, pal::Gunmetal);
        m.SetSurface(Surface::Glow, pal::LampOrange);
        // The lens front lies 6 mm ahead of the housing at scale 1, so the glowing face is not
        // buried in it.
        m.Box(At(head + vec3(0, 0.2f, 0.152f) * h), vec3(0.045f, 0.035f, 0.008f) * h,
              pal::LampOrange);
        m.SetSurface(Surface::Body);
    }
}

void Beret(MeshBuilder& m, vec3 head, float h, uint32_t color) {
    m.Sphere(At(head + vec3(-0.02f, 0.2f, -0.01f) * h, {0, 0, 12}), vec3(0.12f, 0.04f, 0.125f) * h,
             8, 3, color);
    // The badge is drawn with the glowing surface; the reset below keeps later parts from
    // inheriting it.
    m.SetSurface(Surface::Glow, pal::Brass);
    m.Box(At(head + vec3(0.05f, 0.19f, 0.095f) * h), vec3(0.02f, 0.025f, 0.01f) * h, pal::Brass);
    m.SetSurface(Surface::Body);
}

void StrawHat(MeshBuilder& m, vec3 head, float h) {
    m.Cylinder(At(head + vec3(0, 0.16f, 0) * h), 0.25f * h, 0.22f * h, 0.015f * h, 10, pal::Straw);
    m.Cylinder(At(head + vec3(0, 0.21f, 0) * h), 0.12f * h, 0.1f * h, 0.09f * h, 8, pal::Straw);
    // The band is slightly wider than the crown, which narrows upward from 0.12, so it shows all
    // around.
    m.Cylinder(At(head + vec3(0, 0.18f, 0) * h), 0.122f * h, 0.122f * h, 0.025f * h, 8, kMaroon);
}

void Hood(MeshBuilder& m, vec3 head, float h, uint32_t color) {
    m.Dome(At(head + vec3(0, 0.08f, -0.02f) * h), vec3(0.15f, 0.2f, 0.16f) * h, 8, 3, color);
    m.Box(At(head + vec3(0, 0.05f, -0.1f) * h), vec3(0.2f, 0.14f, 0.06f) * h, color);
}

void Hair(MeshBuilder& m, vec3 head, float h, uint32_t color) {
    m.Frustum(At(head + vec3(0, 0.2f, 0.0f) * h), vec3(0.17f, 0.06f, 0.185f) * h, 0.85f, 0.85f,
              color);
    m.Box(At(head + vec3(0, 0.13f, -0.08f) * h), vec3(0.19f, 0.12f, 0.06f) * h, color);
}

void Backpack(MeshBuilder& m, vec3 chest, float s, uint32_t color) {
    m.Box(At(chest + vec3(0, 0.1f, -0.17f) * s), vec3(0.26f, 0.3f, 0.12f) * s, color);
    // Turned onto its side to lie across the pack. At 0.3 it is 2 cm longer than the pack at each
    // end, and it sinks 2 cm into the top so that no gap shows.
    m.Cylinder(At(chest + vec3(0, 0.29f, -0.17f) * s, {0, 0, 90}), 0.06f * s, 0.06f * s, 0.3f * s,
               6,
               pal::Canvas);  // bedroll
}

void ToolBelt(MeshBuilder& m, vec3 hips, float s) {
    m.Box(At(hips + vec3(0.14f, 0.0f, 0.06f) * s), vec3(0.06f, 0.1f, 0.08f) * s, pal::Leather);
    m.Box(At(hips + vec3(-0.14f, 0.0f, 0.06f) * s), vec3(0.06f, 0.1f, 0.08f) * s, pal::Leather);
    // Hangs on the left side, in front of the pouch there.
    m.Box(At(hips + vec3(0.15f, -0.03f, 0.1f) * s), vec3(0.02f, 0.12f, 0.02f) * s, pal::Steel);
}

// One row of the character table. The name is also compared in BuildCharacter, so a new row
// without matching branches there gets a bare head and no extras.
struct Variant {
    const char* name;
    Carry carry;
    Outfit outfit;
};

// The outfit colours are given by position and must follow the field order of Outfit. The order of
// the rows becomes the order of CharacterNames.
const std::vector<Variant>& Variants() {
    static const std::vector<Variant> variants = {
        {"Soldier",
         Carry::Weapon,
         {pal::Skin, pal::Olive, pal::Olive, pal::Olive, pal::DarkOlive, pal::DarkOlive, pal::Boot,
          pal::Polymer, pal::Leather, pal::Khaki, 0}},
        {"Engineer",
         Carry::Hammer,
         {pal::Skin, pal::Navy, pal::Navy, pal::Navy, pal::Navy, pal::Navy, pal::Leather,
          pal::Mustard, pal::Leather, pal::SafetyOrange, 0}},
        {"Miner",
         Carry::Pickaxe,
         {pal::SkinDark, pal::Grey, pal::Grey, pal::SkinDark, pal::Grey, pal::Grey, pal::Boot,
          pal::Leather, pal::Leather, 0, pal::Flannel}},
        {"Farmer",
         Carry::Hoe,
         {pal::Skin, pal::Flannel, pal::Flannel, pal::Skin, pal::Denim, pal::Denim, pal::Leather,
          pal::Skin, 0, pal::Denim, 0}},
        {"Refugee",
         Carry::Nothing,
         {pal::SkinDark, pal::Canvas, pal::Canvas, pal::Canvas, pal::Grey, pal::Grey, pal::Boot,
          pal::SkinDark, 0, 0, pal::Flannel}},
        {"BarrackSoldier",
         Carry::Weapon,
         {pal::Skin, pal::Khaki, pal::Khaki, pal::Skin, pal::Olive, pal::Olive, pal::Boot,
          pal::Skin, pal::Leather, 0, 0}},
    };
    return variants;
}

}  // namespace

const std::vector<std::string>& CharacterNames() {
    // Filled once from the table, so the list of names cannot drift from what BuildCharacter
    // accepts.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Variant& v : Variants())
            n.push_back(v.name);
        return n;
    }();
    return names;
}

// Throws for a name that is not in the table. The pointer found by the search stays valid because
// the table is static.
ModelSpec BuildCharacter(const std::string& name) {
    const Variant* variant = nullptr;
    for (const Variant& v : Variants())
        if (name == v.name) variant = &v;
    if (!variant) throw std::runtime_error("unknown character " + name);

    // The shape must be final before the skeleton is built, since the body, the grip frame and the
    // clips all take their measures from it.
    BodyShape shape;
    if (name == "Refugee") {
        shape.scale = 0.95f;
        shape.torsoWidth = 0.95f;
    }
    // Shared ownership, because the clips are given the skeleton as well as the finished model.
    auto skeleton = std::make_shared<const Skeleton>(BuildHumanoidSkeleton(shape));
    ModelSpec recipe;
    recipe.name = name;
    // The seed comes from the name, so building the same character again starts from the same
    // seed. The builder is replaced before m is bound to it and before any part is added.
    recipe.mesh = MeshBuilder(content::SeedOf(name.c_str()));
    const Skeleton& sk = *skeleton;
    MeshBuilder& m = recipe.mesh;
    AddHumanoidBody(m, sk, shape, variant->outfit);

    const HumanoidJoints j = FindHumanoidJoints(sk);
    vec3 head = sk.BindPosition(j.head);
    vec3 chest = sk.BindPosition(j.chest);
    vec3 hips = sk.BindPosition(j.hips);
    float s = shape.scale;
    // Everything up to the next BindRigid follows the head, including the goggles.
    m.BindRigid(j.head);
    if (name == "Soldier") {
        Helmet(m, head, s, pal::OdGreen);
    } else if (name == "BarrackSoldier") {
        Hair(m, head, s, pal::Hair);
        Beret(m, head, s, kMaroon);
    } else if (name == "Engineer") {
        Hair(m, head, s, pal::Hair);
        HardHat(m, head, s, pal::SafetyOrange, false);
        m.Box(At(head + vec3(0, 0.13f, 0.105f) * s), vec3(0.17f, 0.035f, 0.02f) * s,
              pal::DarkSteel);  // goggles
    } else if (name == "Miner") {
        HardHat(m, head, s, pal::HardHat, true);
    } else if (name == "Farmer") {
        Hair(m, head, s, pal::Hair);
        StrawHat(m, head, s);
    } else if (name == "Refugee") {
        Hood(m, head, s, pal::DarkOlive);
    }
    if (name == "Refugee") {
        m.BindRigid(j.chest);
        Backpack(m, chest, s, pal::Leather);
    } else if (name == "Soldier") {
        m.BindRigid(j.chest);
        m.Box(At(chest + vec3(0, 0.1f, -0.14f) * s), vec3(0.22f, 0.22f, 0.08f) * s, pal::DarkOlive);
        m.SetSurface(Surface::Glow, pal::Electric);
        m.Box(At(chest + vec3(0.12f, 0.2f, 0.1f) * s), vec3(0.03f, 0.02f, 0.02f) * s,
              pal::Electric);  // radio light
        m.SetSurface(Surface::Body);
    } else if (name == "Engineer") {
        m.BindRigid(j.hips);
        ToolBelt(m, hips, s);
    } else if (name == "Farmer") {
        // Overall straps over the shoulders.
        m.BindRigid(j.chest);
        // Runs for -1 and 1, giving a strap 8 cm to either side of the middle.
        for (int side = -1; side <= 1; side += 2)
            m.Box(At(chest + vec3(0.08f * side, 0.2f, 0.0f) * s), vec3(0.04f, 0.03f, 0.23f) * s,
                  pal::Denim);
    }
    // Comes after the extras because it binds the right hand for the parts that follow.
    AddTool(m, sk, shape, variant->carry);

    recipe.skeleton = skeleton;
    recipe.clips = MakeCharacterClips(skeleton, shape, variant->carry);
    // Added for every figure, tool carriers included, since they all have the firing clips.
    recipe.markers.push_back({"WeaponContainer", j.handR, GripOffset(shape), GripRotation()});
    return recipe;
}

}  // namespace modelgen
