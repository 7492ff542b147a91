// modelgen: writes every 3D model of the game into <content>/models/.
//   modelgen <content-dir> [group ...]   groups: characters creatures weapons walls props
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Characters.h"
#include "ClipEvents.h"
#include "Creatures.h"
#include "GltfWriter.h"
#include "Props.h"
#include "Walls.h"
#include "Weapons.h"

namespace fs = std::filesystem;
using namespace modelgen;

namespace {

// folder is both the output directory under models and the name used to pick the group on the
// command line.
struct Group {
    const char* folder;
    std::function<std::vector<ModelSpec>()> build;
};

std::vector<ModelSpec> Characters() {
    std::vector<ModelSpec> out;
    for (const std::string& name : CharacterNames())
        out.push_back(BuildCharacter(name));
    return out;
}

std::vector<ModelSpec> Creatures() {
    std::vector<ModelSpec> out;
    for (const std::string& name : CreatureNames())
        out.push_back(BuildCreature(name));
    return out;
}

// Writes one .glb per model and stops at the first error. Files written before that stay on disk.
bool WriteGroup(const fs::path& root, const Group& group) {
    fs::path dir = root / group.folder;
    // Does nothing when the directory already exists, so repeated runs are fine.
    fs::create_directories(dir);
    for (const ModelSpec& recipe : group.build()) {
        std::string error;
        fs::path glb = dir / (recipe.name + ".glb");
        if (!WriteGlb(recipe, glb.string(), error)) {
            std::fprintf(stderr, "modelgen: %s\n", error.c_str());
            return false;
        }
        // Only animated models get an events file next to the .glb; walls and weapons have no
        // clips and skip this.
        if (!recipe.clips.empty() &&
            !WriteClipEvents(recipe.clips, (dir / (recipe.name + ".events.json")).string(), error)) {
            std::fprintf(stderr, "modelgen: %s\n", error.c_str());
            return false;
        }
        std::printf("%s/%s.glb  %zu vertices, %zu triangles\n", group.folder, recipe.name.c_str(),
                    recipe.mesh.VertexCount(), recipe.mesh.TriangleCount());
    }
    return true;
}

}  // namespace

// Returns 2 for missing arguments, 1 when a group fails to write and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: modelgen <content-dir> [group ...]\n");
        return 2;
    }
    const std::vector<Group> groups = {
        {"characters", Characters}, {"creatures", Creatures}, {"weapons", BuildWeapons},
        {"walls", BuildWalls},      {"props", BuildProps},
    };
    fs::path root = fs::path(argv[1]) / "models";
    // With only the content directory given this range is empty, which selects every group.
    std::vector<std::string> wanted(argv + 2, argv + argc);
    for (const Group& g : groups) {
        // Groups run in table order whatever the order of the arguments, and a name that matches
        // no group has no effect.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), g.folder) == wanted.end())
            continue;
        if (!WriteGroup(root, g)) return 1;
    }
    return 0;
}
