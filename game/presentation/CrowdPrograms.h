#pragma once
// The programs of the crowd paths, compiled from the shader assets in content/shaders/ on the
// current render context the first time they are asked for:
//   Creature  creatures drawn as instances (Creature.vert + Figure.frag)
//   Soldier   soldiers drawn as instances (Soldier.vert + the lit look skinned figures have)
//   Crowd     sphere crowds and formations, one baked clip (Crowd.vert + Figure.frag)
//   Snow      falling snow (Snow.vert + Snow.frag)
//   Bake      the vertex-animation bake, kernel "CSMain" (AnimatorTextureBake.comp)
// and, by FromFiles, any other pair of shader assets (the world map's planet layers).
// A line `#include "File.glsl"` in a shader asset is replaced by shaders/File.glsl.
// Failures (a missing file, a compile error) give no program and an error naming the file.
#include <string>
#include <string_view>

#include "engine/render/RenderTypes.h"

namespace game {

enum class CrowdProgram { Creature, Soldier, Crowd, Snow, Bake };

class CrowdPrograms {
public:
    static engine::ProgramHandle Get(CrowdProgram which, std::string* error = nullptr);
    // A drawing program from two shader assets (vertex, fragment), compiled once under `name`.
    static engine::ProgramHandle FromFiles(std::string_view name, std::string_view vertexPath,
                                           std::string_view fragmentPath, std::string* error);
    // A compute program from a content file (a baker's `infoTexGen`), compiled once.
    static engine::ProgramHandle Compute(std::string_view contentPath, std::string* error);
    // A compute program of the engine's own from source text, compiled once under `name`.
    static engine::ProgramHandle ComputeFromSource(std::string_view name, std::string_view source,
                                                   std::string* error);
    // The text of a shader asset with its includes resolved.
    static bool ReadSource(std::string_view contentPath, std::string& out, std::string* error);
    // Destroys the programs on their device and forgets them.
    static void Clear();
};

}  // namespace game
