/*
 * Builds a complete creature model from its name. Names starting with "Larva_" go to BuildLarva;
 * the others are looked up in a table whose row gives proportions, gait and colours. The same
 * proportions feed the skeleton, the body, the extra pieces and the clips, so these stay matched
 * to each other. The name also selects the extra pieces, so a new zombie needs a table row and an
 * entry in the name list, while one without a branch in Details just gets the plain body.
 */
#include "Creatures.h"

#include <stdexcept>

#include "Palette.h"

namespace modelgen {

using glm::vec3;
namespace pal = content::palette;

namespace {

// kDress and kGown are each used in two places, the outfit row and the skirt piece in Details, so
// body and skirt keep one colour.
constexpr uint32_t kDress = 0x6e4a52;
constexpr uint32_t kGown = 0x7f9096;
constexpr uint32_t kTornShirt = 0x6a4a3a;
constexpr uint32_t kTank = 0x8a8470;

struct ZombieKind {
    const char* name;
    BodyShape shape;
    ZombieGait gait;
    Outfit outfit;
};

// Hip width has no parameter of its own: it follows the torso factor, so a torsoW of 1.55 puts the
// hip joints 0.155 from the centre line before scaling.
BodyShape Shape(float scale, float shoulder, float torsoW, float torsoD, float arm, float leg,
                float limb, float head) {
    BodyShape b;
    b.scale = scale;
    b.shoulderWidth = shoulder;
    b.hipWidth = 0.1f * torsoW;
    b.torsoWidth = torsoW;
    b.torsoDepth = torsoD;
    b.armLength = arm;
    b.legLength = leg;
    b.limbThickness = limb;
    b.headSize = head;
    return b;
}

// The last value in the braces is the hands, which take the skin colour. Belt, vest and collar
// keep their default of 0, so none of these zombies wears one.
Outfit Clothes(uint32_t skin, uint32_t shirt, uint32_t sleeves, uint32_t forearms, uint32_t pants,
               uint32_t shins, uint32_t feet, uint32_t eyes) {
    Outfit o{skin, shirt, sleeves, forearms, pants, shins, feet, skin};
    o.eyes = eyes;
    o.glowingEyes = true;
    return o;
}

// The table is built on the first call and lives until exit, so pointers to its rows stay valid.
// The bare numbers in each row are the gait, in the order of the ZombieGait fields: stride cycle,
// attack length, lean in degrees, stride, limp.
const std::vector<ZombieKind>& Kinds() {
    static const std::vector<ZombieKind> kinds = {
        {"F_Zombie_01",
         Shape(0.93f, 0.17f, 0.85f, 0.9f, 1.0f, 1.0f, 0.82f, 0.95f),
         {0.75f, 1.2f, 22, 0.24f, 0},
         Clothes(pal::ZombiePale, kDress, pal::ZombiePale, pal::ZombiePale, kDress, pal::ZombiePale,
                 pal::Boot, pal::EyeRed)},
        {"M_Zombie_01",
         Shape(1.0f, 0.2f, 1.0f, 1.0f, 1.05f, 1.0f, 1.0f, 1.0f),
         {0.8f, 1.2f, 25, 0.26f, 0.3f},
         Clothes(pal::ZombieSkin, kTornShirt, kTornShirt, pal::ZombieSkin, pal::Denim, pal::Denim,
                 pal::Boot, pal::EyeRed)},
        {"M_Zombie_Test",
         Shape(1.0f, 0.2f, 0.95f, 0.95f, 1.0f, 1.0f, 0.95f, 1.0f),
         {0.8f, 1.2f, 18, 0.26f, 0},
         Clothes(pal::ZombiePale, kGown, kGown, pal::ZombiePale, kGown, pal::ZombiePale,
                 pal::ZombiePale, pal::ToxicGreen)},
        {"M_Zombie_Boomer_01",
         Shape(1.05f, 0.25f, 1.55f, 1.6f, 1.0f, 0.92f, 1.4f, 0.9f),
         {1.0f, 1.4f, 12, 0.2f, 0},
         Clothes(pal::ZombieSkinDark, kTank, pal::ZombieSkinDark, pal::ZombieSkinDark, pal::Mud,
                 pal::Mud, pal::Boot, pal::ToxicGreen)},
        {"M_Zombie_21",
         Shape(1.08f, 0.19f, 0.85f, 0.85f, 1.15f, 1.05f, 0.8f, 0.95f),
         {0.6f, 1.0f, 32, 0.3f, 0},
         Clothes(pal::ZombieRot, pal::Olive, pal::Olive, pal::ZombieRot, pal::DarkOlive,
                 pal::DarkOlive, pal::Boot, pal::EyeRed)},
        {"M_Zombie_Giant_01",
         Shape(1.8f, 0.27f, 1.45f, 1.3f, 1.25f, 0.95f, 1.55f, 0.72f),
         {1.3f, 2.0f, 30, 0.24f, 0.2f},
         Clothes(pal::ZombieSkinDark, pal::ZombieSkinDark, pal::ZombieSkinDark, pal::ZombieSkinDark,
                 pal::Leather, pal::ZombieSkinDark, pal::ZombieSkinDark, pal::EyeRed)},
    };
    return kinds;
}

// Adds the pieces that set one kind apart, on top of the finished body. Positions are bind-pose
// joint positions plus an offset in unscaled units, so each offset and size must be multiplied by
// s exactly once. BindRigid and SetSurface stay in force for the pieces that follow, so the joint
// has to be chosen before its pieces are added.
void Details(MeshBuilder& m, const Skeleton& sk, const ZombieKind& k) {
    const HumanoidJoints j = FindHumanoidJoints(sk);
    const float s = k.shape.scale;
    vec3 head = sk.BindPosition(j.head);
    vec3 chest = sk.BindPosition(j.chest);
    vec3 spine = sk.BindPosition(j.spine);
    vec3 hips = sk.BindPosition(j.hips);
    std::string name = k.name;
    if (name == "F_Zombie_01") {
        m.BindRigid(j.head);
        // Hair scales with the head as well as the body: 0.95 * 0.93 gives about 0.88. Using s
        // alone would leave it too large for this smaller head.
        float h = k.shape.headSize * s;
        m.Frustum(At(head + vec3(0, 0.19f, -0.005f) * h), vec3(0.18f, 0.07f, 0.2f) * h, 0.85f,
                  0.85f, pal::Hair);
        m.Frustum(At(head + vec3(0, 0.06f, -0.09f) * h), vec3(0.21f, 0.3f, 0.07f) * h, 1.0f, 0.9f,
                  pal::Hair);
        m.BindRigid(j.hips);
        m.Frustum(At(hips + vec3(0, -0.17f, 0) * s), vec3(0.36f, 0.3f, 0.27f) * s, 0.8f, 0.8f,
                  kDress);
        // Torn hem.
        for (int i = 0; i < 5; ++i) {
            // Five strips run from -0.14 to 0.14 in steps of 0.07. The x value already contains s
            // and is divided by it again below, because the whole offset is scaled there.
            float x = (-0.14f + 0.07f * i) * s;
            // Odd strips hang 0.02 lower, and the tilt goes from -12 to 12 degrees across the row,
            // which makes the edge ragged.
            m.Box(
                At(hips + vec3(x / s, -0.34f - 0.02f * (i % 2), 0.12f) * s, {0, 0, 6.0f * (i - 2)}),
                vec3(0.05f, 0.06f, 0.02f) * s, kDress);
        }
    } else if (name == "M_Zombie_01") {
        m.BindRigid(j.chest);
        m.Box(At(chest + vec3(0.05f, 0.1f, 0.11f) * s), vec3(0.12f, 0.1f, 0.02f) * s, pal::Blood);
        m.BindRigid(j.head);
        m.Frustum(At(head + vec3(0, 0.2f, 0) * s), vec3(0.17f, 0.05f, 0.18f) * s, 0.8f, 0.8f,
                  pal::Hair);
    } else if (name == "M_Zombie_Test") {
        // The tag is placed from the wrist position but bound to the forearm, so it does not turn
        // with the hand.
        m.BindRigid(j.lowerArmL);
        vec3 wrist = sk.BindPosition(j.handL);
        m.Box(At(wrist + vec3(0, 0.04f, 0) * s), vec3(0.1f, 0.03f, 0.1f) * s,
              pal::Cream);  // wrist tag
        m.BindRigid(j.chest);
        m.SetSurface(Surface::Glow, pal::ToxicGreen);
        m.Box(At(chest + vec3(-0.07f, 0.14f, 0.115f) * s), vec3(0.05f, 0.03f, 0.01f) * s,
              pal::ToxicGreen);
        // Back to the plain surface before the gown is added, or the gown would glow as well.
        m.SetSurface(Surface::Body);
        m.BindRigid(j.hips);
        m.Frustum(At(hips + vec3(0, -0.15f, 0) * s), vec3(0.34f, 0.26f, 0.24f) * s, 0.9f, 0.9f,
                  kGown);
    } else if (name == "M_Zombie_Boomer_01") {
        m.BindRigid(j.spine);
        m.Sphere(At(spine + vec3(0, 0.07f, 0.1f) * s), vec3(0.3f, 0.28f, 0.3f) * s, 9, 6,
                 pal::ZombieSkinDark);
        m.SetSurface(Surface::Glow, pal::ToxicGreen);
        // Offsets from the spine joint, in unscaled units, spread over the front of the belly
        // sphere, whose centre lies at (0, 0.07, 0.1).
        const vec3 boils[] = {{0.12f, 0.12f, 0.35f},
                              {-0.17f, 0.0f, 0.3f},
                              {0.2f, -0.08f, 0.22f},
                              {-0.05f, -0.12f, 0.37f},
                              {0.02f, 0.25f, 0.28f}};
        for (const vec3& b : boils)
            m.Sphere(At(spine + b * s), vec3(0.055f) * s, 6, 3, pal::Bile);
        m.SetSurface(Surface::Body);
        m.BindRigid(j.chest);
        // Three more boils sit behind the shoulders at x = 0.12, 0.02 and -0.08; negative z is the
        // back, since the figure faces +z.
        for (int i = 0; i < 3; ++i) {
            vec3 b(0.12f - 0.1f * i, 0.22f, -0.15f);
            m.SetSurface(Surface::Glow, pal::ToxicGreen);
            m.Sphere(At(chest + b * s), vec3(0.06f) * s, 6, 3, pal::Bile);
        }
        m.SetSurface(Surface::Body);
    } else if (name == "M_Zombie_21") {
        m.BindRigid(j.chest);
        // Three pale bars across the front of the chest, at heights 0.04, 0.09 and 0.14 above the
        // joint.
        for (int i = 0; i < 3; ++i)
            m.Box(At(chest + vec3(0.0f, 0.04f + 0.05f * i, 0.105f) * s),
                  vec3(0.2f, 0.018f, 0.02f) * s, pal::Cream);
        m.BindRigid(j.head);
        m.Dome(At(head + vec3(0.01f, 0.1f, 0) * s, {0, 0, -10}), vec3(0.15f, 0.16f, 0.17f) * s, 8,
               3, pal::OdGreen);
    } else if (name == "M_Zombie_Giant_01") {
        m.BindRigid(j.chest);
        m.Box(At(chest + vec3(0.0f, 0.12f, 0.14f) * s, {0, 0, 8}), vec3(0.3f, 0.2f, 0.03f) * s,
              pal::Rust);
        m.Box(At(chest + vec3(0.0f, 0.14f, 0.0f) * s, {0, 0, -30}), vec3(0.52f, 0.04f, 0.3f) * s,
              pal::Leather);
        // Rebar through the back.
        m.Rod(chest + vec3(0.05f, 0.05f, -0.05f) * s, chest + vec3(0.12f, 0.45f, -0.35f) * s,
              0.012f * s, 5, pal::Steel);
        m.Rod(chest + vec3(-0.08f, 0.1f, -0.05f) * s, chest + vec3(-0.2f, 0.4f, -0.3f) * s,
              0.012f * s, 5, pal::Rust);
        m.BindRigid(j.hips);
        m.Box(At(hips + vec3(0, 0.02f, 0) * s), vec3(0.48f, 0.06f, 0.32f) * s,
              pal::DarkSteel);  // chain belt
        // As with the wrist tag, the shackle is positioned from the hand joint but follows the
        // forearm.
        m.BindRigid(j.lowerArmR);
        vec3 wrist = sk.BindPosition(j.handR);
        m.Cylinder(At(wrist + vec3(0, 0.06f, 0) * s), 0.075f * s, 0.075f * s, 0.06f * s, 7,
                   pal::Rust);  // shackle
    }
}

}  // namespace

// Besides the six table rows this lists the larvae, which have no row because BuildCreature
// handles them by prefix. A name that is neither in the table nor a larva makes BuildCreature
// throw.
const std::vector<std::string>& CreatureNames() {
    static const std::vector<std::string> names = {
        "F_Zombie_01",        "M_Zombie_01", "M_Zombie_Test",
        "M_Zombie_Boomer_01", "M_Zombie_21", "M_Zombie_Giant_01",
        "Larva_01",           "Larva_02",    "Larva_03"};
    return names;
}

ModelSpec BuildCreature(const std::string& name) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It comes before the lookup because larvae would fail there.
    if (name.rfind("Larva_", 0) == 0) return BuildLarva(name);
    const ZombieKind* kind = nullptr;
    for (const ZombieKind& k : Kinds())
        if (name == k.name) kind = &k;
    if (!kind) throw std::runtime_error("unknown creature " + name);
    // The recipe and the clip maker are given the same skeleton through one shared pointer, so
    // poses and joint nodes use the same joint indices.
    auto skeleton = std::make_shared<const Skeleton>(BuildHumanoidSkeleton(kind->shape));
    ModelSpec recipe;
    recipe.name = name;
    // The seed comes from the name, so each creature has its own. Seed and jitter are set before
    // the body is added.
    recipe.mesh = MeshBuilder(content::SeedOf(name.c_str()));
    recipe.mesh.SetJitter(0.08f);
    AddHumanoidBody(recipe.mesh, *skeleton, kind->shape, kind->outfit);
    Details(recipe.mesh, *skeleton, *kind);
    recipe.skeleton = skeleton;
    recipe.clips = MakeZombieClips(skeleton, kind->shape, kind->gait);
    return recipe;
}

}  // namespace modelgen
