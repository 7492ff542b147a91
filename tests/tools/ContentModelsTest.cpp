// Structure of every generated model: skins, joints and clips of the figures, the muzzle of
// every weapon, the size and placement of the walls, and the event files next to them.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "ExpectedContent.h"

namespace contenttest {
namespace {

// Loads the generated glTF models and checks their structure without drawing them. Load and Events
// read a model and its event file by folder and name, and the helpers after them pull nodes,
// bounds, vertex counts and clip lengths out of the parsed data. CheckSkinned holds the rules
// shared by characters and creatures, and parameterised suites run over the expected names for
// each kind of model. The last test looks the other way, from the files in the folders to the
// expected names.
struct Loaded {
    tinygltf::Model model;
    std::string error;
    bool ok = false;
};

// A failed load is not reported here. Callers must assert ok before they use the model, and can
// print error, which the loader fills. Warnings are dropped.
Loaded Load(const std::string& folder, const std::string& name) {
    Loaded l;
    std::string warn;
    tinygltf::TinyGLTF loader;
    l.ok = loader.LoadBinaryFromFile(&l.model, &l.error, &warn,
                                     ContentPath("models/" + folder + "/" + name + ".glb"));
    return l;
}

// Gives the first node with that name, or -1 if there is none, so the result must be checked
// before it is used as an index.
int FindNode(const tinygltf::Model& m, const std::string& name) {
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// glTF nodes list their children but not their parent, so the parent is found by searching all
// child lists. A root node gives -1.
int ParentOf(const tinygltf::Model& m, int node) {
    for (size_t i = 0; i < m.nodes.size(); ++i)
        for (int c : m.nodes[i].children)
            if (c == node) return static_cast<int>(i);
    return -1;
}

// Follows accessor, buffer view and buffer to the first element, adding both byte offsets. The
// pointer goes into the model's own storage and is valid only while the model lives. T must match
// the component type, and the elements must be tightly packed, since the view's stride is not
// read.
template <typename T>
const T* Data(const tinygltf::Model& m, int accessor) {
    const auto& a = m.accessors[static_cast<size_t>(accessor)];
    const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    return reinterpret_cast<const T*>(m.buffers[static_cast<size_t>(v.buffer)].data.data() +
                                      v.byteOffset + a.byteOffset);
}

// The limits start inside out, so the first value compared replaces them. Axes 0, 1 and 2 are x, y
// and z.
struct Box {
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    double Size(int k) const { return hi[k] - lo[k]; }
};

// Bounds of the bind-pose (or static) geometry from the POSITION accessors.
Box Bounds(const tinygltf::Model& m) {
    Box b;
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives) {
            // glTF requires minimum and maximum values on POSITION accessors, so no vertex needs
            // to be read. Node transforms are not applied, so the box is in the mesh's own space.
            const auto& a = m.accessors[static_cast<size_t>(p.attributes.at("POSITION"))];
            for (int k = 0; k < 3; ++k) {
                b.lo[k] = std::min(b.lo[k], a.minValues[static_cast<size_t>(k)]);
                b.hi[k] = std::max(b.hi[k], a.maxValues[static_cast<size_t>(k)]);
            }
        }
    return b;
}

// Adds up the POSITION count of each primitive, so an accessor shared by two primitives counts
// twice.
size_t VertexCount(const tinygltf::Model& m) {
    size_t n = 0;
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives)
            n += m.accessors[static_cast<size_t>(p.attributes.at("POSITION"))].count;
    return n;
}

// A sampler's input accessor holds its key times, and the largest is its last key. Samplers may
// end at different times, so the latest one sets the length: ends at 0.8 and 1.2 give 1.2 seconds.
double ClipLength(const tinygltf::Model& m, const tinygltf::Animation& a) {
    double len = 0;
    for (const auto& s : a.samplers)
        len = std::max(len, m.accessors[static_cast<size_t>(s.input)].maxValues[0]);
    return len;
}

// A missing file gives null and broken JSON gives a discarded value, because exceptions are turned
// off in the parse call. Neither is an object, so callers can test is_object for both.
nlohmann::json Events(const std::string& folder, const std::string& name) {
    std::ifstream in(ContentPath("models/" + folder + "/" + name + ".events.json"));
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

// Times come back in file order with duplicates kept, so the size of the result is the number of
// calls to that function in the clip.
std::vector<double> EventTimes(const nlohmann::json& clip, const std::string& function) {
    std::vector<double> t;
    for (const auto& e : clip["events"])
        if (e["function"] == function) t.push_back(e["time"].get<double>());
    return t;
}

// Checks shared by every skinned figure; returns the joint names of its skin.
void CheckSkinned(const tinygltf::Model& m, const std::vector<std::string>& clips,
                  const std::string& folder, const std::string& name,
                  std::set<std::string>& joints) {
    // The ASSERT macros need a void function, so the joint names go out through the last
    // parameter. A failed assertion leaves only this function, and the caller carries on with the
    // names gathered so far.
    EXPECT_EQ(m.skins.size(), 1u);
    // The check above does not stop the function, so this guards the access to the first skin.
    if (m.skins.empty()) return;
    const auto& skin = m.skins[0];
    for (int j : skin.joints)
        joints.insert(m.nodes[static_cast<size_t>(j)].name);
    // tinygltf leaves the index at -1 when the skin has no inverse bind matrices.
    EXPECT_GE(skin.inverseBindMatrices, 0);
    bool skinnedMesh = false;
    for (const auto& node : m.nodes)
        skinnedMesh = skinnedMesh || (node.mesh >= 0 && node.skin == 0);
    EXPECT_TRUE(skinnedMesh) << "no mesh node uses the skin";
    // Every vertex is bound to real joints with weights summing to one.
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives) {
            ASSERT_TRUE(p.attributes.count("JOINTS_0") && p.attributes.count("WEIGHTS_0"));
            // glTF also allows 16-bit joint indices. The pointer below reads bytes, so any other
            // type has to stop the check first.
            ASSERT_EQ(m.accessors[static_cast<size_t>(p.attributes.at("JOINTS_0"))].componentType,
                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE);
            const uint8_t* jn = Data<uint8_t>(m, p.attributes.at("JOINTS_0"));
            const float* w = Data<float>(m, p.attributes.at("WEIGHTS_0"));
            size_t count = m.accessors[static_cast<size_t>(p.attributes.at("WEIGHTS_0"))].count;
            for (size_t v = 0; v < count; ++v) {
                // Each vertex has four influences, so vertex 3 uses entries 12 to 15 of both
                // arrays.
                float sum = w[v * 4] + w[v * 4 + 1] + w[v * 4 + 2] + w[v * 4 + 3];
                ASSERT_NEAR(sum, 1.0f, 1e-3f) << "vertex " << v;
                // The stored value is a position in the skin's joint list and not a node index, so
                // the length of that list is the limit.
                for (int k = 0; k < 4; ++k)
                    ASSERT_LT(jn[v * 4 + static_cast<size_t>(k)], skin.joints.size());
            }
        }
    // The animation bake writes one texel column per vertex; stay within what phones allow.
    EXPECT_LE(VertexCount(m), 2048u);
    std::set<std::string> jointNodeNames = joints;
    std::map<std::string, double> lengths;
    for (const auto& a : m.animations) {
        lengths[a.name] = ClipLength(m, a);
        // Channels point at nodes, which are matched to the skin by name. A clip that moves any
        // other node fails here.
        for (const auto& ch : a.channels)
            EXPECT_TRUE(jointNodeNames.count(m.nodes[static_cast<size_t>(ch.target_node)].name))
                << a.name << " animates a node that is not a joint";
    }
    nlohmann::json events = Events(folder, name);
    EXPECT_TRUE(events.is_object()) << name << ".events.json is missing or broken";
    for (const std::string& clip : clips) {
        ASSERT_TRUE(lengths.count(clip)) << name << " lacks the clip " << clip;
        EXPECT_GT(lengths[clip], 0.2);
        // With no usable event file the clips in the model are still checked, and just the
        // comparison with the file is skipped.
        if (!events.is_object()) continue;
        // Indexing a non-const json object with an unknown key would insert it, so presence is
        // tested first.
        ASSERT_TRUE(events["clips"].contains(clip)) << clip << " has no entry in the event file";
        const auto& e = events["clips"][clip];
        // The length is stored both in the event file and in the model's key times. The two may
        // differ by at most a millisecond.
        EXPECT_NEAR(e["length"].get<double>(), lengths[clip], 1e-3) << clip;
        for (const auto& ev : e["events"]) {
            double t = ev["time"].get<double>();
            EXPECT_GE(t, 0.0);
            EXPECT_LE(t, e["length"].get<double>()) << clip;
        }
    }
    if (events.is_object()) {
        // Each wanted clip was found above, so an equal count means that the file has no extra
        // ones.
        EXPECT_EQ(events["clips"].size(), clips.size());
    }
}

class CharacterModel : public ::testing::TestWithParam<std::string> {};

TEST_P(CharacterModel, IsARiggedFigureWithEveryClip) {
    Loaded l = Load("characters", GetParam());
    ASSERT_TRUE(l.ok) << l.error;
    std::set<std::string> joints;
    CheckSkinned(l.model, CharacterClips(), "characters", GetParam(), joints);
    for (const std::string& j : HumanoidJoints())
        EXPECT_TRUE(joints.count(j)) << "missing joint " << j;
    Box b = Bounds(l.model);
    // The y axis points up, so the upper bound is the height of the head above the ground in the
    // bind pose.
    EXPECT_GT(b.hi[1], 1.55);
    EXPECT_LT(b.hi[1], 2.1);
    EXPECT_NEAR(b.lo[1], 0.0, 0.02) << "feet on the ground";
}

TEST_P(CharacterModel, HoldsItsWeaponInTheRightHand) {
    Loaded l = Load("characters", GetParam());
    ASSERT_TRUE(l.ok) << l.error;
    int mount = FindNode(l.model, "WeaponContainer");
    ASSERT_GE(mount, 0);
    // The mount must be a direct child of the hand, so that it follows the hand's animation.
    EXPECT_EQ(ParentOf(l.model, mount), FindNode(l.model, "Hand_R"));
}

TEST_P(CharacterModel, ClipsCallTheGameAtTheRightMoments) {
    nlohmann::json events = Events("characters", GetParam());
    ASSERT_TRUE(events.is_object());
    const auto& clips = events["clips"];
    for (const char* shoot :
         {"Shoot_Handgun", "Shoot_Submachinegun", "Shoot_Shotgun", "Shoot_AssaultRifle",
          "Shoot_SniperRifle", "Shoot_LightMachinegun", "Shoot_HeavyWeapon"}) {
        EXPECT_FALSE(EventTimes(clips[shoot], "Shoot").empty()) << shoot;
        EXPECT_FALSE(EventTimes(clips[shoot], "Reload").empty()) << shoot;
        EXPECT_TRUE(clips[shoot]["loop"].get<bool>()) << shoot;
    }
    // Automatic weapons fire more often per loop than single shots.
    EXPECT_GT(EventTimes(clips["Shoot_LightMachinegun"], "Shoot").size(),
              EventTimes(clips["Shoot_SniperRifle"], "Shoot").size());
    EXPECT_GT(EventTimes(clips["Shoot_Submachinegun"], "Shoot").size(),
              EventTimes(clips["Shoot_Shotgun"], "Shoot").size());
    // The call must come exactly once and in the last 30 percent of the clip: in a clip of 2
    // seconds, after 1.4 seconds.
    auto grenade = EventTimes(clips["Grenade"], "ToSearchStateFromAnimator");
    ASSERT_EQ(grenade.size(), 1u);
    EXPECT_GT(grenade[0], clips["Grenade"]["length"].get<double>() * 0.7)
        << "the throw must be over";
    EXPECT_FALSE(clips["Grenade"]["loop"].get<bool>());
    // One Hit per clip means that each pass through the work animation reports a single stroke.
    for (const char* work : {"Repair", "Dig", "Hoe"})
        EXPECT_EQ(EventTimes(clips[work], "Hit").size(), 1u) << work;
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterModel, ::testing::ValuesIn(CharacterNames()));

class CreatureModel : public ::testing::TestWithParam<std::string> {};

TEST_P(CreatureModel, IsARiggedCreatureWithEveryClip) {
    Loaded l = Load("creatures", GetParam());
    ASSERT_TRUE(l.ok) << l.error;
    std::set<std::string> joints;
    CheckSkinned(l.model, CreatureClips(), "creatures", GetParam(), joints);
    // rfind with position 0 tests whether the name starts with the prefix. Larvae do not have to
    // carry the humanoid joints, so for them just the head is required.
    if (GetParam().rfind("Larva_", 0) != 0) {
        for (const std::string& j : HumanoidJoints())
            EXPECT_TRUE(joints.count(j)) << "missing joint " << j;
    } else {
        EXPECT_TRUE(joints.count("Head"));
    }
}

TEST_P(CreatureModel, AttackLandsHalfWayThroughTheLoop) {
    // The battle counts a blow when the attack loop reaches half its length.
    nlohmann::json events = Events("creatures", GetParam());
    ASSERT_TRUE(events.is_object());
    const auto& attack = events["clips"]["Attack"];
    auto hits = EventTimes(attack, "Hit");
    ASSERT_EQ(hits.size(), 1u);
    // A loop of 1.2 seconds must have its single hit at 0.6 seconds, give or take a millisecond.
    EXPECT_NEAR(hits[0], attack["length"].get<double>() * 0.5, 1e-3);
    EXPECT_TRUE(attack["loop"].get<bool>());
    EXPECT_TRUE(events["clips"]["Run"]["loop"].get<bool>());
    // Dying must not repeat, unlike the attack and run clips above.
    EXPECT_FALSE(events["clips"]["Die"]["loop"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Creatures, CreatureModel, ::testing::ValuesIn(CreatureNames()));

TEST(CreatureSilhouettes, KindsDifferInSizeAndShape) {
    // All bounds are gathered first, because the checks below compare one creature with another.
    std::map<std::string, Box> box;
    for (const std::string& n : CreatureNames()) {
        Loaded l = Load("creatures", n);
        ASSERT_TRUE(l.ok) << n << ": " << l.error;
        box[n] = Bounds(l.model);
    }
    // References into a std::map stay valid when entries are added, so the later lookups by name
    // cannot disturb this one.
    const Box& man = box["M_Zombie_01"];
    // Ratios are used instead of fixed sizes: if the man is 1.8 tall, the giant must be taller
    // than 2.7.
    EXPECT_GT(box["M_Zombie_Giant_01"].Size(1), man.Size(1) * 1.5) << "the giant towers";
    EXPECT_GT(box["M_Zombie_Boomer_01"].Size(0), man.Size(0) * 1.2) << "the boomer is swollen";
    EXPECT_GT(box["M_Zombie_Boomer_01"].Size(2), man.Size(2) * 1.5);
    EXPECT_LT(box["F_Zombie_01"].Size(1), man.Size(1));
    for (const char* larva : {"Larva_01", "Larva_02", "Larva_03"}) {
        EXPECT_GT(box[larva].Size(2), box[larva].Size(1) * 1.5)
            << larva << " crawls: longer than tall";
        EXPECT_LT(box[larva].Size(1), 1.0) << larva;
    }
    // The three larvae must grow in length in the order of their numbers.
    EXPECT_LT(box["Larva_01"].Size(2), box["Larva_02"].Size(2));
    EXPECT_LT(box["Larva_02"].Size(2), box["Larva_03"].Size(2));
}

// The lengths are measured along z, the direction of the barrel.
struct WeaponCase {
    std::string name;
    double minLength, maxLength;
};

std::vector<WeaponCase> WeaponCases() {
    const std::map<std::string, std::pair<double, double>> byCategory = {
        {"Handgun", {0.15, 0.35}},   {"Submachinegun", {0.4, 0.75}},
        {"Shotgun", {0.85, 1.25}},   {"AssaultRifle", {0.6, 1.1}},
        {"SniperRifle", {1.1, 1.7}}, {"LightMachinegun", {0.9, 1.3}},
        {"HeavyWeapon", {0.8, 1.3}}};
    const std::map<std::string, std::string> category = {
        {"Usp", "Handgun"},          {"Beretta92", "Handgun"},       {"Ump45", "Submachinegun"},
        {"Mp5", "Submachinegun"},    {"Mp7", "Submachinegun"},       {"P90", "Submachinegun"},
        {"M3", "Shotgun"},           {"Xm1014", "Shotgun"},          {"Awp", "SniperRifle"},
        {"Barret", "SniperRifle"},   {"M21", "SniperRifle"},         {"M110", "SniperRifle"},
        {"M249", "LightMachinegun"}, {"FlameThrower", "HeavyWeapon"}};
    std::vector<WeaponCase> cases;
    for (const std::string& w : WeaponNames()) {
        auto it = category.find(w);
        // A weapon that is not in the category table is taken as an assault rifle, so a new weapon
        // of another kind needs an entry there. Usp maps to Handgun and so must be 0.15 to 0.35
        // long. A category without a range makes at() throw while the tests are being registered.
        auto range = byCategory.at(it == category.end() ? "AssaultRifle" : it->second);
        cases.push_back({w, range.first, range.second});
    }
    return cases;
}

void PrintTo(const WeaponCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponModel : public ::testing::TestWithParam<WeaponCase> {};

TEST_P(WeaponModel, HasAMuzzleAtTheFrontAndFitsItsCategory) {
    Loaded l = Load("weapons", GetParam().name);
    ASSERT_TRUE(l.ok) << l.error;
    int muzzle = FindNode(l.model, "Muzzle");
    ASSERT_GE(muzzle, 0) << "no Muzzle node";
    const auto& t = l.model.nodes[static_cast<size_t>(muzzle)].translation;
    // tinygltf leaves the translation empty when the node has none, so its size is checked before
    // the elements are read.
    ASSERT_EQ(t.size(), 3u);
    Box b = Bounds(l.model);
    // With the front of the mesh at z = 0.60, the muzzle may sit at 0.51 or further forward. The
    // node's own translation is compared directly with the mesh bounds, with no parent transform
    // added.
    EXPECT_GE(t[2], b.hi[2] - 0.09) << "the muzzle sits at the front of the barrel";
    EXPECT_GT(t[1], b.lo[1]);
    EXPECT_LT(t[1], b.hi[1]);
    // The range comes from the weapon's category, as chosen in WeaponCases.
    EXPECT_GE(b.Size(2), GetParam().minLength);
    EXPECT_LE(b.Size(2), GetParam().maxLength);
    EXPECT_LT(b.Size(0), b.Size(2)) << "barrel along +z";
    // Weapons are rigid, so they must carry no skin.
    EXPECT_TRUE(l.model.skins.empty());
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponModel, ::testing::ValuesIn(WeaponCases()),
                         [](const auto& info) { return info.param.name; });

class WallModel : public ::testing::TestWithParam<std::string> {};

TEST_P(WallModel, SpansThirtyMetresWithItsFaceOnZZero) {
    Loaded l = Load("walls", GetParam());
    ASSERT_TRUE(l.ok) << l.error;
    Box b = Bounds(l.model);
    // Widths from 29 to 31 pass.
    EXPECT_NEAR(b.Size(0), 30.0, 1.0);
    // The sum of both ends is twice the centre, so a limit of 0.5 lets the wall sit up to 0.25 off
    // centre.
    EXPECT_NEAR(b.lo[0] + b.hi[0], 0.0, 0.5) << "centred on x = 0";
    // The body extends towards negative z, so the lowest z must lie more than 0.3 behind the face.
    EXPECT_LT(b.lo[2], -0.3) << "the wall body stands behind its face";
    EXPECT_GT(b.hi[1], 1.0);
    EXPECT_LT(b.hi[1], 3.5);
    EXPECT_NEAR(b.lo[1], 0.0, 0.25);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallModel, ::testing::ValuesIn(WallNames()));

TEST(WallModels, GrowSturdierWithLevel) {
    // Later levels carry more material than the first palisade or sandbags.
    Loaded first = Load("walls", "Barrier_01");
    Loaded last = Load("walls", "Barrier_10");
    ASSERT_TRUE(first.ok && last.ok);
    // Depth along z stands for sturdiness here, because the width is about the same for all walls.
    EXPECT_GT(Bounds(last.model).Size(2), Bounds(first.model).Size(2));
    EXPECT_GT(last.model.materials.size(), first.model.materials.size()) << "lights and coils glow";
}

class PropModel : public ::testing::TestWithParam<std::string> {};

TEST_P(PropModel, LoadsWithGeometry) {
    Loaded l = Load("props", GetParam());
    ASSERT_TRUE(l.ok) << l.error;
    ASSERT_FALSE(l.model.meshes.empty());
    EXPECT_GT(VertexCount(l.model), 3u);
    // Names in this set get the extra checks for blending and texture coordinates. Other props
    // need only load and have geometry, so a new see-through effect has to be added here to be
    // covered.
    static const std::set<std::string> effects = {"Shadow",        "MuzzleFlash",   "Tracer",
                                                  "BloodSplat",    "ExplosionPuff", "SmokePuff",
                                                  "CorrosivePuff", "FlameJet",      "Snowflake"};
    if (effects.count(GetParam())) {
        bool blended = false;
        // One blended material is enough, so an effect may also have opaque parts.
        for (const auto& m : l.model.materials)
            blended = blended || m.alphaMode == "BLEND";
        EXPECT_TRUE(blended) << "effects are see-through";
        // Looks at the first mesh alone, which the assertion above has shown to exist.
        for (const auto& p : l.model.meshes[0].primitives)
            EXPECT_TRUE(p.attributes.count("TEXCOORD_0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Props, PropModel, ::testing::ValuesIn(PropNames()));

TEST(ModelFolders, HoldOnlyExpectedModels) {
    // A stray or misspelt file in a folder is as wrong as a missing one.
    const std::map<std::string, const std::vector<std::string>*> folders = {
        {"characters", &CharacterNames()},
        {"creatures", &CreatureNames()},
        {"weapons", &WeaponNames()},
        {"walls", &WallNames()},
        {"props", &PropNames()}};
    for (const auto& [folder, names] : folders) {
        std::set<std::string> expected(names->begin(), names->end());
        for (const auto& entry :
             std::filesystem::directory_iterator(ContentPath("models/" + folder))) {
            std::string file = entry.path().filename().string();
            // Cutting at the first dot gives the same stem for a model and its event file:
            // "Name.glb" and "Name.events.json" both become "Name". Expected names therefore must
            // not contain a dot.
            std::string stem = file.substr(0, file.find('.'));
            // This finds extra files only. A missing model shows up in the suites above, where
            // loading it by name fails.
            EXPECT_TRUE(expected.count(stem))
                << folder << "/" << file << " is not an expected model";
        }
    }
}

}  // namespace
}  // namespace contenttest
