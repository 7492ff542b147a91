#pragma once
// Loads a glTF model (.glb or .gltf) into our own structs: mesh geometry, the node hierarchy with
// each skin (joints and inverse bind matrices), and the animation clips. Images are not decoded;
// textures are the renderer's business.
//
// The tinygltf implementation is compiled into GltfImport.cpp, inside bulwark_animation: any
// target that needs tinygltf's own API (a tool writing .glb files, a test building one) links
// bulwark_animation and includes <tiny_gltf.h> without defining TINYGLTF_IMPLEMENTATION again.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/MeshData.h"
#include "engine/animation/Skeleton.h"

namespace engine {

// A node that draws a mesh, with its rest-pose world transform.
struct MeshNode {
    std::string name;
    int node = -1;  // index into each skeleton's nodes (the model's node order)
    int mesh = -1;  // index into GltfModel::meshes
    int skin = -1;  // index into GltfModel::skeletons, -1 for a rigid mesh
    glm::mat4 worldTransform{1.0f};
};

struct GltfModel {
    std::string source;
    std::vector<MeshData> meshes;
    // One per skin, each with the whole node hierarchy; clips animate nodes by the same indices.
    std::vector<Skeleton> skeletons;
    std::vector<SkinnedClip> clips;
    std::vector<MeshNode> meshNodes;

    const SkinnedClip* FindClip(std::string_view name) const;
};

// On failure `error` names the file and what is wrong, and `model` is left as it was.
bool LoadGltfModel(const std::filesystem::path& path, GltfModel& model, std::string& error);
// `binary` picks .glb (true) or .gltf JSON (false); external buffers are not reachable from memory.
bool LoadGltfModelFromMemory(std::span<const unsigned char> bytes, bool binary,
                             std::string_view sourceName, GltfModel& model, std::string& error);

}  // namespace engine
