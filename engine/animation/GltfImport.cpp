// The one place where tinygltf's implementation is compiled (see GltfImport.h). stb_image comes
// from Debian's libstb, linked by bulwark_animation.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#include "engine/animation/GltfImport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

namespace {

// Carries an error out of nested import helpers to Finish, which catches it and puts the source
// name in front.
struct ImportFailure {
    std::string message;
};

// Never returns, so code after a failed check can use the checked index without an else branch.
[[noreturn]] void Fail(std::string message) {
    throw ImportFailure{std::move(message)};
}

// A resolved accessor: where its elements are and how to read them.
struct AccessorView {
    const unsigned char* data = nullptr;  // null for an accessor without a buffer view (zeros)
    // Bytes from one element to the next, which exceeds the element's size when several attributes
    // are interleaved.
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    // Marks integers that stand for fractions, scaled to 0..1 when unsigned and -1..1 when signed.
    bool normalized = false;

    // Reads one component as a float. There is no bounds check here: View has already proved that
    // elements below count lie inside the buffer, so callers must stay within count and
    // components.
    float Float(size_t element, int component) const {
        if (!data) return 0.0f;
        const unsigned char* p =
            data + element * stride +
            static_cast<size_t>(component) * tinygltf::GetComponentSizeInBytes(componentType);
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied bytewise because the address need not be aligned for a float, and reading
                // through a cast pointer would be undefined behaviour.
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? *p / 255.0f : static_cast<float>(*p);
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<int8_t>(*p);
                // The signed range is uneven: -128 / 127 is about -1.008, so the lowest value is
                // clamped to -1. The 16-bit case below does the same for -32768.
                return normalized ? std::max(v / 127.0f, -1.0f) : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, sizeof v);
                return normalized ? v / 65535.0f : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v;
                std::memcpy(&v, p, sizeof v);
                return normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p, sizeof v);
                return static_cast<float>(v);
            }
            default:
                return 0.0f;
        }
    }

    // Reads vertex indices and joint numbers exactly, ignoring the normalized flag. Types other
    // than the three unsigned ones give 0, so callers keep them out through the type list they
    // pass to View.
    uint32_t Integer(size_t element, int component) const {
        if (!data) return 0;
        const unsigned char* p =
            data + element * stride +
            static_cast<size_t>(component) * tinygltf::GetComponentSizeInBytes(componentType);
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            default:
                return 0;
        }
    }
};

// Converts one parsed glTF document into a GltfModel. Nodes are renumbered so that parents come
// first, and each node reference in the result uses the new numbers; meshes and skins keep their
// glTF numbers. The first inconsistency ends the import through Fail.
class Importer {
public:
    Importer(const tinygltf::Model& gltf, std::string source)
        : gltf_(gltf), source_(std::move(source)) {}

    GltfModel Import() {
        GltfModel model;
        model.source = source_;
        // Must run first: the node list, skins, mesh nodes and animation channels are all
        // translated through order_.
        OrderNodes();
        std::vector<SkeletonNode> nodes = Nodes();
        std::vector<glm::mat4> world = WorldTransforms(nodes);
        // One skeleton is added per skin and, below, one mesh per glTF mesh, with none skipped, so
        // the skin and mesh numbers stored in nodes index the model's lists directly.
        for (size_t s = 0; s < gltf_.skins.size(); ++s) {
            model.skeletons.push_back(ImportSkin(static_cast<int>(s), nodes));
        }
        for (size_t m = 0; m < gltf_.meshes.size(); ++m) {
            model.meshes.push_back(ImportMesh(static_cast<int>(m)));
        }
        for (size_t g = 0; g < gltf_.nodes.size(); ++g) {
            const tinygltf::Node& node = gltf_.nodes[g];
            // Nodes without a mesh yield no MeshNode but remain in the node list, where they can
            // act as joints or parents.
            if (node.mesh < 0) continue;
            const std::string where = "node " + Name(node.name, g);
            if (static_cast<size_t>(node.mesh) >= gltf_.meshes.size()) {
                Fail(where + ": mesh " + std::to_string(node.mesh) + " does not exist");
            }
            // Compared as signed numbers so that -1, meaning no skin, passes; as an unsigned value
            // it would look like a huge index.
            if (node.skin >= static_cast<int>(gltf_.skins.size())) {
                Fail(where + ": skin " + std::to_string(node.skin) + " does not exist");
            }
            MeshNode meshNode;
            meshNode.name = node.name;
            meshNode.node = order_[g];
            meshNode.mesh = node.mesh;
            meshNode.skin = node.skin;
            meshNode.worldTransform = world[order_[g]];
            if (node.skin >= 0) {
                const MeshData& mesh = model.meshes[node.mesh];
                // Joint numbers can be checked only here, since a mesh does not know its skin and
                // different nodes may pair it with different ones. With 20 joints the valid
                // numbers are 0..19, and all four slots of a vertex are checked whatever their
                // weights.
                const size_t jointCount = model.skeletons[node.skin].joints.size();
                for (const glm::u16vec4& joints : mesh.joints) {
                    for (int k = 0; k < 4; ++k) {
                        if (joints[k] >= jointCount) {
                            Fail(where + ": mesh \"" + mesh.name + "\" uses joint " +
                                 std::to_string(joints[k]) + " but skin " +
                                 std::to_string(node.skin) + " has " + std::to_string(jointCount));
                        }
                    }
                }
            }
            model.meshNodes.push_back(std::move(meshNode));
        }
        for (size_t a = 0; a < gltf_.animations.size(); ++a) {
            model.clips.push_back(ImportAnimation(static_cast<int>(a)));
        }
        return model;
    }

private:
    static std::string Name(const std::string& name, size_t index) {
        // The index is always shown because names may be missing or repeated, giving 3 ("arm") or
        // just 3.
        return name.empty() ? std::to_string(index) : std::to_string(index) + " (\"" + name + "\")";
    }

    // Puts parents before children: order_[gltf index] = our index.
    void OrderNodes() {
        // The first pass turns child lists into parent links and checks them; the second walks
        // down from each root and hands out new numbers as nodes are reached.
        const size_t count = gltf_.nodes.size();
        parent_.assign(count, -1);
        for (size_t p = 0; p < count; ++p) {
            for (int child : gltf_.nodes[p].children) {
                if (child < 0 || static_cast<size_t>(child) >= count) {
                    Fail("node " + Name(gltf_.nodes[p].name, p) + ": child " +
                         std::to_string(child) + " does not exist");
                }
                // Also catches a child listed twice by the same parent. With at most one parent
                // per node, the walk below reaches a node no more than once.
                if (parent_[child] >= 0) {
                    Fail("node " + Name(gltf_.nodes[child].name, child) + " has two parents");
                }
                parent_[child] = static_cast<int>(p);
            }
        }
        order_.assign(count, -1);
        byOrder_.clear();
        // An explicit stack keeps a very deep hierarchy from exhausting the call stack.
        std::vector<int> stack;
        for (size_t root = 0; root < count; ++root) {
            if (parent_[root] >= 0) continue;
            stack.push_back(static_cast<int>(root));
            while (!stack.empty()) {
                const int node = stack.back();
                stack.pop_back();
                // A node is numbered before its children are even pushed, which is what guarantees
                // that a parent's number is smaller.
                order_[node] = static_cast<int>(byOrder_.size());
                byOrder_.push_back(node);
                const auto& children = gltf_.nodes[node].children;
                // Pushed in reverse so that they are popped in file order. If node 2 is the root
                // with children 0 and 1, byOrder_ becomes 2, 0, 1 and order_ becomes 1, 2, 0.
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    stack.push_back(*it);
            }
        }
        // Every node on a cycle has a parent, so no root leads to it and it is never numbered; the
        // count then falls short.
        if (byOrder_.size() != count) Fail("the node hierarchy has a cycle");
    }

    // Builds the node list in the new order with local transforms split into translation, rotation
    // and scale. Parts that the file leaves out keep the defaults of SkeletonNode.
    std::vector<SkeletonNode> Nodes() const {
        std::vector<SkeletonNode> nodes(gltf_.nodes.size());
        for (size_t i = 0; i < byOrder_.size(); ++i) {
            const int g = byOrder_[i];
            const tinygltf::Node& source = gltf_.nodes[g];
            SkeletonNode& node = nodes[i];
            node.name = source.name;
            // The parent link is translated to the new numbering as well, and is always smaller
            // than i or -1 for a root.
            node.parent = parent_[g] >= 0 ? order_[parent_[g]] : -1;
            const std::string where = "node " + Name(source.name, g);
            if (source.matrix.size() == 16) {
                glm::mat4 m;
                // Both glTF and glm store matrices by column, so element 13 goes to m[3][1], the y
                // translation.
                for (int c = 0; c < 16; ++c)
                    m[c / 4][c % 4] = static_cast<float>(source.matrix[c]);
                glm::vec3 skew;
                glm::vec4 perspective;
                // Animation channels replace translation, rotation or scale separately, so a
                // matrix has to be split. Skew and perspective are computed only because the call
                // requires them and are then dropped.
                if (!glm::decompose(m, node.scale, node.rotation, node.translation, skew,
                                    perspective)) {
                    Fail(where + ": its matrix cannot be split into translation, rotation, scale");
                }
            } else {
                if (source.translation.size() == 3) {
                    node.translation = {source.translation[0], source.translation[1],
                                        source.translation[2]};
                }
                if (source.rotation.size() == 4) {
                    // glTF stores quaternions as x, y, z, w while this constructor takes w first.
                    // Normalising removes rounding error in the file, so that the rotation adds no
                    // scale.
                    node.rotation =
                        glm::normalize(glm::quat(static_cast<float>(source.rotation[3]),
                                                 static_cast<float>(source.rotation[0]),
                                                 static_cast<float>(source.rotation[1]),
                                                 static_cast<float>(source.rotation[2])));
                }
                if (source.scale.size() == 3) {
                    node.scale = {source.scale[0], source.scale[1], source.scale[2]};
                }
            }
        }
        return nodes;
    }

    // Turns local transforms into model-space ones in a single forward pass, which works only
    // because each parent stands before its children and is already finished.
    static std::vector<glm::mat4> WorldTransforms(const std::vector<SkeletonNode>& nodes) {
        std::vector<glm::mat4> world(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const SkeletonNode& node = nodes[i];
            // Read from right to left: scale first, then rotate, then translate, as glTF defines a
            // node's transform.
            const glm::mat4 own = glm::translate(glm::mat4(1.0f), node.translation) *
                                  glm::mat4_cast(node.rotation) *
                                  glm::scale(glm::mat4(1.0f), node.scale);
            world[i] = node.parent >= 0 ? world[node.parent] * own : own;
        }
        return world;
    }

    // Resolves an accessor to a pointer, a stride and a count, and checks everything that later
    // reads depend on. Callers state which component counts and types they can handle, so a
    // mismatch is reported here with the name of the attribute and not misread later.
    AccessorView View(int index, const std::string& where,
                      std::initializer_list<int> allowedComponents,
                      std::initializer_list<int> allowedTypes) const {
        if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size()) {
            Fail(where + ": accessor " + std::to_string(index) + " does not exist");
        }
        const tinygltf::Accessor& accessor = gltf_.accessors[index];
        const std::string at = where + " (accessor " + std::to_string(index) + ")";
        if (accessor.sparse.isSparse) Fail(at + ": sparse accessors are not supported");
        AccessorView view;
        view.count = accessor.count;
        view.componentType = accessor.componentType;
        view.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        view.normalized = accessor.normalized;
        if (std::find(allowedComponents.begin(), allowedComponents.end(), view.components) ==
            allowedComponents.end()) {
            Fail(at + ": has " + std::to_string(view.components) +
                 " components per element, which does not fit");
        }
        if (std::find(allowedTypes.begin(), allowedTypes.end(), view.componentType) ==
            allowedTypes.end()) {
            Fail(at + ": component type " + std::to_string(view.componentType) + " does not fit");
        }
        // The count is kept while data stays null, and the readers then return zeros. ImportMesh
        // refuses such a view for indices, where zeros would make no sense.
        if (accessor.bufferView < 0) return view;  // all zeros
        if (static_cast<size_t>(accessor.bufferView) >= gltf_.bufferViews.size()) {
            Fail(at + ": buffer view " + std::to_string(accessor.bufferView) + " does not exist");
        }
        const tinygltf::BufferView& bufferView = gltf_.bufferViews[accessor.bufferView];
        if (bufferView.buffer < 0 ||
            static_cast<size_t>(bufferView.buffer) >= gltf_.buffers.size()) {
            Fail(at + ": buffer " + std::to_string(bufferView.buffer) + " does not exist");
        }
        const std::vector<unsigned char>& buffer = gltf_.buffers[bufferView.buffer].data;
        const size_t elementSize = static_cast<size_t>(view.components) *
                                   tinygltf::GetComponentSizeInBytes(view.componentType);
        // A stride of 0 means the elements are packed tightly, so three-component float positions
        // are 12 bytes apart.
        view.stride = bufferView.byteStride ? bufferView.byteStride : elementSize;
        const size_t start = bufferView.byteOffset + accessor.byteOffset;
        // The last element needs only its own bytes and not a whole stride: 10 elements of 12
        // bytes at stride 32 end at 9 * 32 + 12 = 300, not 320. An empty accessor skips the
        // subtraction, which would wrap around.
        const size_t end =
            view.count == 0 ? start : start + (view.count - 1) * view.stride + elementSize;
        // The range must fit both the real buffer and the part of it that the buffer view claims.
        if (view.count > 0 &&
            (end > buffer.size() || end > bufferView.byteOffset + bufferView.byteLength)) {
            Fail(at + ": reaches past the end of its buffer");
        }
        // Borrowed from the tinygltf model, so a view is valid only while that model exists.
        view.data = buffer.data() + start;
        return view;
    }

    static constexpr std::initializer_list<int> kFloatTypes = {TINYGLTF_COMPONENT_TYPE_FLOAT};
    // Accepted for colours, weights and rotation keys, where files may use small integers as
    // fractions to save space.
    static constexpr std::initializer_list<int> kNormalisedTypes = {
        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_COMPONENT_TYPE_BYTE,
        TINYGLTF_COMPONENT_TYPE_SHORT};
    // Signed and float types are left out because Integer cannot read them.
    static constexpr std::initializer_list<int> kIndexTypes = {
        TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT};

    // Reads an accessor into vec4 values whatever its width. Components that the file lacks stay
    // 0, except w, which takes fillW: a colour of 0.2, 0.4, 0.6 read with fillW 1 becomes opaque.
    std::vector<glm::vec4> Floats(int index, const std::string& where,
                                  std::initializer_list<int> allowedComponents,
                                  std::initializer_list<int> allowedTypes, float fillW) const {
        const AccessorView view = View(index, where, allowedComponents, allowedTypes);
        std::vector<glm::vec4> out(view.count, glm::vec4(0.0f, 0.0f, 0.0f, fillW));
        for (size_t i = 0; i < view.count; ++i) {
            for (int c = 0; c < std::min(view.components, 4); ++c) {
                const float v = view.Float(i, c);
                // Rejected early because a NaN would slip through later comparisons, such as the
                // check that key times do not go backwards.
                if (!std::isfinite(v))
                    Fail(where + ": value " + std::to_string(i) + " is not finite");
                out[i][c] = v;
            }
        }
        return out;
    }

    // Builds one skeleton from a skin. It receives the complete node list and not just the joints,
    // so node numbers in animation channels mean the same in every skeleton.
    Skeleton ImportSkin(int skinIndex, const std::vector<SkeletonNode>& nodes) const {
        const tinygltf::Skin& skin = gltf_.skins[skinIndex];
        const std::string where = "skin " + Name(skin.name, skinIndex);
        Skeleton skeleton;
        skeleton.name = skin.name;
        skeleton.nodes = nodes;
        for (int joint : skin.joints) {
            if (joint < 0 || static_cast<size_t>(joint) >= gltf_.nodes.size()) {
                Fail(where + ": joint node " + std::to_string(joint) + " does not exist");
            }
            // The file's joint order must be kept, as vertices refer to positions in this list. A
            // vertex value of 2 means joints[2], which in turn is an index into nodes.
            skeleton.joints.push_back(order_[joint]);
        }
        // A skin without inverse bind matrices uses identity for each joint.
        skeleton.inverseBindMatrices.assign(skeleton.joints.size(), glm::mat4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            const AccessorView view = View(skin.inverseBindMatrices,
                                           where + ": inverse bind matrices", {16}, kFloatTypes);
            // Too few matrices is an error, while surplus ones are ignored.
            if (view.count < skeleton.joints.size()) {
                Fail(where + ": " + std::to_string(view.count) + " inverse bind matrices for " +
                     std::to_string(skeleton.joints.size()) + " joints");
            }
            for (size_t j = 0; j < skeleton.joints.size(); ++j) {
                glm::mat4& m = skeleton.inverseBindMatrices[j];
                for (int c = 0; c < 16; ++c)
                    m[c / 4][c % 4] = view.Float(j, c);
            }
        }
        return skeleton;
    }

    // Gives smooth normals to the vertices of one primitive. It expects their normals to be zero,
    // their indices to be in the mesh already, and this primitive to be the last one added, since
    // both loops run to the end of the arrays.
    static void ComputeNormals(MeshData& mesh, size_t firstVertex, size_t firstIndex) {
        for (size_t i = firstIndex; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // The cross product is left at full length, twice the triangle's area, so larger
            // triangles count for more in the sum. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1),
            // so counter-clockwise triangles face the viewer.
            const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a],
                                           mesh.positions[c] - mesh.positions[a]);
            mesh.normals[a] += n;
            mesh.normals[b] += n;
            mesh.normals[c] += n;
        }
        for (size_t v = firstVertex; v < mesh.normals.size(); ++v) {
            const float length = glm::length(mesh.normals[v]);
            // A vertex that no triangle uses, or only triangles without area, has a zero sum; it
            // gets an upward normal and avoids a division by zero.
            mesh.normals[v] = length > 0.0f ? mesh.normals[v] / length : glm::vec3(0, 1, 0);
        }
    }

    // Joins the primitives of a mesh into shared vertex and index arrays, with one SubMesh
    // recording the index range and material of each. The vertex arrays run in parallel, so after
    // each primitive an array must either cover every vertex so far or be unused by the entire
    // mesh.
    MeshData ImportMesh(int meshIndex) const {
        const tinygltf::Mesh& source = gltf_.meshes[meshIndex];
        MeshData mesh;
        mesh.name = source.name;
        bool anyColours = false;
        bool anySkinning = false;
        // Known before any vertex is added, because a primitive without colours or joints must
        // fill the gap if another one has them.
        for (const tinygltf::Primitive& primitive : source.primitives) {
            anyColours = anyColours || primitive.attributes.count("COLOR_0");
            anySkinning = anySkinning || primitive.attributes.count("JOINTS_0");
        }
        for (size_t p = 0; p < source.primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = source.primitives[p];
            const std::string where =
                "mesh " + Name(source.name, meshIndex) + " primitive " + std::to_string(p);
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
                Fail(where + ": only triangle lists are supported (mode " +
                     std::to_string(primitive.mode) + ")");
            }
            // Gives -1 for a missing attribute, the same value glTF references use here for none.
            auto attribute = [&](const char* name) {
                auto it = primitive.attributes.find(name);
                return it == primitive.attributes.end() ? -1 : it->second;
            };
            const int positionAccessor = attribute("POSITION");
            if (positionAccessor < 0) Fail(where + ": has no POSITION");
            const std::vector<glm::vec4> positions =
                Floats(positionAccessor, where + ": POSITION", {3}, kFloatTypes, 0.0f);
            // Position of this primitive's first vertex in the joined arrays, which its indices
            // are shifted by.
            const size_t first = mesh.positions.size();
            const size_t count = positions.size();
            // An attribute of a different length would shift the values of all later vertices in
            // the joined arrays.
            auto sameCount = [&](const std::vector<glm::vec4>& values, const char* name) {
                if (values.size() != count) {
                    Fail(where + ": " + name + " has " + std::to_string(values.size()) +
                         " values for " + std::to_string(count) + " vertices");
                }
            };
            for (const glm::vec4& p4 : positions)
                mesh.positions.emplace_back(p4);

            const int normalAccessor = attribute("NORMAL");
            if (normalAccessor >= 0) {
                const auto normals =
                    Floats(normalAccessor, where + ": NORMAL", {3}, kFloatTypes, 0.0f);
                sameCount(normals, "NORMAL");
                for (const glm::vec4& n : normals)
                    mesh.normals.emplace_back(n);
            } else {
                // Only the new entries are zeroed. ComputeNormals adds to them once this
                // primitive's indices are known.
                mesh.normals.resize(mesh.positions.size(), glm::vec3(0.0f));
            }

            if (const int colourAccessor = attribute("COLOR_0"); colourAccessor >= 0) {
                const auto colours =
                    Floats(colourAccessor, where + ": COLOR_0", {3, 4}, kNormalisedTypes, 1.0f);
                sameCount(colours, "COLOR_0");
                mesh.colors.insert(mesh.colors.end(), colours.begin(), colours.end());
            } else if (anyColours) {
                // If the first primitive has 4 vertices and no colours but the second has them, 4
                // opaque white entries keep the second's colours lined up.
                mesh.colors.resize(mesh.positions.size(), glm::vec4(1.0f));
            }

            const int jointAccessor = attribute("JOINTS_0");
            const int weightAccessor = attribute("WEIGHTS_0");
            // Joint numbers mean nothing without weights and the reverse, so having only one of
            // them is treated as an error.
            if ((jointAccessor >= 0) != (weightAccessor >= 0)) {
                Fail(where + ": JOINTS_0 and WEIGHTS_0 must come together");
            }
            if (jointAccessor >= 0) {
                const AccessorView joints = View(jointAccessor, where + ": JOINTS_0", {4},
                                                 {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
                // Checked before the loop below, which reads count elements and relies on the view
                // having that many.
                if (joints.count != count) {
                    Fail(where + ": JOINTS_0 has " + std::to_string(joints.count) + " values for " +
                         std::to_string(count) + " vertices");
                }
                for (size_t v = 0; v < count; ++v) {
                    mesh.joints.emplace_back(joints.Integer(v, 0), joints.Integer(v, 1),
                                             joints.Integer(v, 2), joints.Integer(v, 3));
                }
                const auto weights =
                    Floats(weightAccessor, where + ": WEIGHTS_0", {4}, kNormalisedTypes, 0.0f);
                sameCount(weights, "WEIGHTS_0");
                mesh.weights.insert(mesh.weights.end(), weights.begin(), weights.end());
            } else if (anySkinning) {
                // Vertices of an unskinned primitive get weight 0 for all four joints, and joint 0
                // only fills the slots.
                mesh.joints.resize(mesh.positions.size(), glm::u16vec4(0));
                mesh.weights.resize(mesh.positions.size(), glm::vec4(0.0f));
            }

            SubMesh subMesh;
            subMesh.indexStart = static_cast<uint32_t>(mesh.indices.size());
            subMesh.material = primitive.material;
            if (primitive.indices >= 0) {
                const AccessorView indices =
                    View(primitive.indices, where + ": indices", {1}, kIndexTypes);
                // A view without data would read as all zeros, collapsing every triangle onto the
                // first vertex.
                if (!indices.data && indices.count > 0) Fail(where + ": indices have no data");
                for (size_t i = 0; i < indices.count; ++i) {
                    const uint32_t index = indices.Integer(i, 0);
                    // Tested against this primitive's own vertices before the shift; afterwards a
                    // bad index could land on another primitive's vertex unnoticed. With first at
                    // 100, index 3 is stored as 103.
                    if (index >= count) {
                        Fail(where + ": index " + std::to_string(index) + " is beyond its " +
                             std::to_string(count) + " vertices");
                    }
                    mesh.indices.push_back(static_cast<uint32_t>(first) + index);
                }
            } else {
                // Without indices, each run of three vertices in file order forms a triangle.
                for (size_t v = 0; v < count; ++v)
                    mesh.indices.push_back(static_cast<uint32_t>(first + v));
            }
            subMesh.indexCount = static_cast<uint32_t>(mesh.indices.size()) - subMesh.indexStart;
            if (subMesh.indexCount % 3 != 0) {
                Fail(where + ": " + std::to_string(subMesh.indexCount) +
                     " indices do not make whole triangles");
            }
            // Runs last because it needs the finished indices; both start positions keep it away
            // from the normals of earlier primitives.
            if (normalAccessor < 0) ComputeNormals(mesh, first, subMesh.indexStart);
            mesh.subMeshes.push_back(subMesh);
        }
        return mesh;
    }

    // Converts one animation into channels, each driving the translation, rotation or scale of one
    // node. Key times and values are copied with the file's interpolation mode and are not
    // resampled.
    SkinnedClip ImportAnimation(int animationIndex) const {
        const tinygltf::Animation& animation = gltf_.animations[animationIndex];
        const std::string where = "animation " + Name(animation.name, animationIndex);
        SkinnedClip clip;
        // An unnamed animation still gets a name, such as "Animation2" for the third one, so that
        // FindClip can reach it.
        clip.name =
            animation.name.empty() ? "Animation" + std::to_string(animationIndex) : animation.name;
        for (size_t c = 0; c < animation.channels.size(); ++c) {
            const tinygltf::AnimationChannel& source = animation.channels[c];
            const std::string at = where + " channel " + std::to_string(c);
            AnimationChannel channel;
            if (source.target_path == "translation") {
                channel.path = ChannelPath::Translation;
            } else if (source.target_path == "rotation") {
                channel.path = ChannelPath::Rotation;
            } else if (source.target_path == "scale") {
                channel.path = ChannelPath::Scale;
            } else {
                continue;  // morph target weights: not used by our models
            }
            if (source.target_node < 0 ||
                static_cast<size_t>(source.target_node) >= gltf_.nodes.size()) {
                Fail(at + ": target node " + std::to_string(source.target_node) +
                     " does not exist");
            }
            channel.node = order_[source.target_node];
            if (source.sampler < 0 ||
                static_cast<size_t>(source.sampler) >= animation.samplers.size()) {
                Fail(at + ": sampler " + std::to_string(source.sampler) + " does not exist");
            }
            const tinygltf::AnimationSampler& sampler = animation.samplers[source.sampler];
            // LINEAR is the glTF default, so an empty string means the same.
            if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR") {
                channel.interpolation = KeyInterpolation::Linear;
            } else if (sampler.interpolation == "STEP") {
                channel.interpolation = KeyInterpolation::Step;
            } else if (sampler.interpolation == "CUBICSPLINE") {
                channel.interpolation = KeyInterpolation::CubicSpline;
            } else {
                Fail(at + ": unknown interpolation \"" + sampler.interpolation + "\"");
            }
            for (const glm::vec4& t :
                 Floats(sampler.input, at + ": key times", {1}, kFloatTypes, 0.0f)) {
                // Equal neighbouring times are accepted; only a step back is refused.
                if (!channel.times.empty() && t.x < channel.times.back()) {
                    Fail(at + ": key times go backwards");
                }
                channel.times.push_back(t.x);
            }
            const bool rotation = channel.path == ChannelPath::Rotation;
            // Rotations have four components and may be stored as normalised integers, while
            // translation and scale must be three floats. Rotation values stay in the file's x, y,
            // z, w order, unlike the quaternions built in Nodes.
            channel.values =
                Floats(sampler.output, at + ": key values", {rotation ? 4 : 3},
                       rotation ? kNormalisedTypes : kFloatTypes, rotation ? 1.0f : 0.0f);
            // A cubic spline key holds an incoming tangent, the value and an outgoing tangent, so
            // 5 key times need 15 values.
            const size_t perKey = channel.interpolation == KeyInterpolation::CubicSpline ? 3 : 1;
            if (channel.values.size() != channel.times.size() * perKey) {
                Fail(at + ": " + std::to_string(channel.values.size()) + " values for " +
                     std::to_string(channel.times.size()) + " key times");
            }
            // The clip lasts until the latest key of its imported channels, counted from time 0:
            // keys from 0.5 to 2 give 2 seconds and not 1.5.
            if (!channel.times.empty())
                clip.duration = std::max(clip.duration, channel.times.back());
            clip.channels.push_back(std::move(channel));
        }
        return clip;
    }

    // Held by reference, so the document must outlive the importer.
    const tinygltf::Model& gltf_;
    std::string source_;
    // Holds -1 for a root.
    std::vector<int> parent_;   // by glTF index
    std::vector<int> order_;    // glTF index -> our index
    std::vector<int> byOrder_;  // our index -> glTF index
};

// Images are left undecoded: the importer reads geometry and animation only.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // Returning true reports the image as handled; false would make tinygltf reject the whole
    // file.
    return true;
}

// Shared last step of both loaders: it reports a parse failure or runs the importer, and turns
// ImportFailure into a false result so that the exception does not reach callers.
bool Finish(bool loaded, const tinygltf::Model& gltf, const std::string& loaderError,
            const std::string& source, GltfModel& model, std::string& error) {
    if (!loaded) {
        error = source + ": not a readable glTF model" +
                (loaderError.empty() ? std::string() : ": " + loaderError);
        // Loader messages may end in line breaks, which would spoil a one-line error.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return false;
    }
    try {
        // The assignment happens only after Import has returned, so a failed import leaves the
        // caller's model as it was.
        model = Importer(gltf, source).Import();
        return true;
    } catch (const ImportFailure& failure) {
        error = source + ": " + failure.message;
        return false;
    }
}

}  // namespace

// Names need not be unique in a glTF file; the first match in file order is returned. The pointer
// leads into clips and lasts only while that list is unchanged.
const SkinnedClip* GltfModel::FindClip(std::string_view name) const {
    for (const SkinnedClip& clip : clips) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

bool LoadGltfModel(const std::filesystem::path& path, GltfModel& model, std::string& error) {
    // The error code overload does not throw, so a path that cannot be examined is reported as not
    // found, as is a directory.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path.string() + ": file not found";
        return false;
    }
    tinygltf::TinyGLTF loader;
    // Must be set before loading, since tinygltf calls it for images while it parses.
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model gltf;
    std::string loaderError, warning;
    // Only the exact extension .glb selects the binary reader; any other file is parsed as JSON
    // text.
    const bool binary = path.extension() == ".glb";
    const bool loaded =
        binary ? loader.LoadBinaryFromFile(&gltf, &loaderError, &warning, path.string())
               : loader.LoadASCIIFromFile(&gltf, &loaderError, &warning, path.string());
    return Finish(loaded, gltf, loaderError, path.string(), model, error);
}

bool LoadGltfModelFromMemory(std::span<const unsigned char> bytes, bool binary,
                             std::string_view sourceName, GltfModel& model, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model gltf;
    std::string loaderError, warning;
    // The memory functions of tinygltf take the length as an unsigned int.
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool loaded =
        binary ? loader.LoadBinaryFromMemory(&gltf, &loaderError, &warning, bytes.data(), size)
               : loader.LoadASCIIFromString(&gltf, &loaderError, &warning,
                                            reinterpret_cast<const char*>(bytes.data()), size, "");
    // Nothing is opened under this name; it appears in error messages and is stored as the model's
    // source.
    return Finish(loaded, gltf, loaderError, std::string(sourceName), model, error);
}

}  // namespace engine
