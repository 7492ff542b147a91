/*
 * Converts a model description into a tinygltf document and saves it as one binary file. All
 * numeric data goes through a small writer that appends to a single buffer and returns accessor
 * indices, which the mesh, skin and animations then refer to. Nodes refer to each other by index
 * too, so their order is fixed: root, mesh node, joints, markers. Joint j is therefore always node
 * jointBase + j, and the skin, the markers and the animation channels rely on that.
 */
#include "GltfWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <tiny_gltf.h>

namespace modelgen {

using glm::quat;
using glm::vec3;

namespace {

// Appends data to the model's only buffer and describes it with views and accessors. It keeps a
// reference, so the model must outlive it, and the returned indices stay valid because entries are
// only ever added.
class BufferWriter {
public:
    explicit BufferWriter(tinygltf::Model& m) : model(m) { model.buffers.resize(1); }

    int View(const void* data, size_t bytes, int target) {
        auto& buf = model.buffers[0].data;
        // glTF wants each accessor aligned to its component size, and 4 covers all types written
        // here. Three 16-bit indices take 6 bytes, so the next view starts at 8; the padding
        // belongs to no view.
        while (buf.size() % 4)
            buf.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buf.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size()) - 1;
    }

    // components must agree with type, since the element count is derived from it: 12 floats with
    // 3 components give 4 elements. A target of 0 leaves the view unmarked, as for animation and
    // skin data, which are neither vertices nor indices.
    int Floats(const std::vector<float>& data, int type, int components, int target, bool bounds) {
        int view = View(data.data(), data.size() * sizeof(float), target);
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = data.size() / static_cast<size_t>(components);
        // glTF requires bounds for positions and for animation times, so only those callers ask
        // for them. The limits start inverted so that the first value replaces both; empty data
        // would leave them inverted.
        if (bounds) {
            a.minValues.assign(static_cast<size_t>(components), std::numeric_limits<double>::max());
            a.maxValues.assign(static_cast<size_t>(components),
                               std::numeric_limits<double>::lowest());
            for (size_t i = 0; i < data.size(); ++i) {
                // Values are interleaved, so the remainder picks the component: with 3 components,
                // value 7 is a y.
                size_t c = i % static_cast<size_t>(components);
                a.minValues[c] = std::min(a.minValues[c], static_cast<double>(data[i]));
                a.maxValues[c] = std::max(a.maxValues[c], static_cast<double>(data[i]));
            }
        }
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    // Here count is the number of elements, not of values. Joint indices pass the vertex count
    // although the vector holds four bytes per vertex.
    template <typename T>
    int Integers(const std::vector<T>& data, int componentType, int type, size_t count,
                 int target) {
        int view = View(data.data(), data.size() * sizeof(T), target);
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size()) - 1;
    }

private:
    tinygltf::Model& model;
};

std::vector<double> Vec(vec3 v) {
    return {v.x, v.y, v.z};
}
// glTF stores quaternions as x, y, z, w, while glm's constructor takes w first.
std::vector<double> Quat(quat q) {
    return {q.x, q.y, q.z, q.w};
}

// Adds one material per primitive. The base colour is white because glTF multiplies it with the
// vertex colours, which carry the actual colour. Emission is written only for the two glow
// surfaces, and blending for the two blend surfaces; those are also double-sided, so flat effect
// quads show from behind.
int AddMaterial(tinygltf::Model& model, const Primitive& prim) {
    tinygltf::Material m;
    m.name = prim.material;
    m.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
    m.pbrMetallicRoughness.metallicFactor = 0.0;
    m.pbrMetallicRoughness.roughnessFactor = 0.85;
    if (prim.surface == Surface::Glow || prim.surface == Surface::GlowBlend) {
        m.emissiveFactor = {prim.emissive.r, prim.emissive.g, prim.emissive.b};
    }
    if (prim.surface == Surface::Blend || prim.surface == Surface::GlowBlend) {
        m.alphaMode = "BLEND";
        m.doubleSided = true;
    }
    model.materials.push_back(m);
    return static_cast<int>(model.materials.size()) - 1;
}

void AddMesh(tinygltf::Model& model, BufferWriter& out, const ModelSpec& recipe) {
    tinygltf::Mesh mesh;
    mesh.name = recipe.name + "_Mesh";
    bool skinned = recipe.skeleton != nullptr;
    for (const auto& [key, prim] : recipe.mesh.Primitives()) {
        // An empty primitive would produce accessors with no elements, which glTF does not allow.
        if (prim.vertices.empty()) continue;
        std::vector<float> pos, nrm, col, wts, uv;
        std::vector<uint8_t> jnt;
        for (const MeshVertex& v : prim.vertices) {
            pos.insert(pos.end(), {v.position.x, v.position.y, v.position.z});
            nrm.insert(nrm.end(), {v.normal.x, v.normal.y, v.normal.z});
            uv.insert(uv.end(), {v.uv.x, v.uv.y});
            col.insert(col.end(), {v.color.r, v.color.g, v.color.b, v.color.a});
            // JOINTS_0 is declared as four bytes per vertex, so the binding must supply exactly
            // four joints, matching its four weights.
            jnt.insert(jnt.end(), v.binding.joints.begin(), v.binding.joints.end());
            wts.insert(wts.end(), {v.binding.weights.x, v.binding.weights.y, v.binding.weights.z,
                                   v.binding.weights.w});
        }
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.attributes["POSITION"] =
            out.Floats(pos, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        p.attributes["NORMAL"] =
            out.Floats(nrm, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        p.attributes["COLOR_0"] =
            out.Floats(col, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        if (recipe.texcoords)
            p.attributes["TEXCOORD_0"] =
                out.Floats(uv, TINYGLTF_TYPE_VEC2, 2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        // Joints and weights are only meaningful with a skin, and WriteGlb creates one under the
        // same condition, when a skeleton is set.
        if (skinned) {
            p.attributes["JOINTS_0"] =
                out.Integers(jnt, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                             prim.vertices.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
            p.attributes["WEIGHTS_0"] =
                out.Floats(wts, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        }
        // 16-bit indices suffice while the highest index is at most 65534. With 65536 vertices it
        // would be 65535, a value glTF reserves for primitive restart, so from there on the
        // indices are written as 32-bit.
        if (prim.vertices.size() < 65536) {
            std::vector<uint16_t> idx(prim.indices.begin(), prim.indices.end());
            p.indices =
                out.Integers(idx, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                             idx.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        } else {
            p.indices = out.Integers(prim.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                     TINYGLTF_TYPE_SCALAR, prim.indices.size(),
                                     TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        }
        p.material = AddMaterial(model, prim);
        mesh.primitives.push_back(p);
    }
    model.meshes.push_back(mesh);
}

// Bakes each clip into evenly spaced keys, with a rotation track for each joint and a translation
// track for root joints. It needs a skeleton, which the caller checks first.
void AddAnimations(tinygltf::Model& model, BufferWriter& out, const ModelSpec& recipe,
                   int jointBase) {
    const Skeleton& sk = *recipe.skeleton;
    for (const Clip& clip : recipe.clips) {
        // Rounding up keeps the key spacing within the sample rate: 0.75 s at 30 per second is
        // 22.5, so 23 steps and 24 keys. The small subtraction stops a float error just above a
        // whole number from adding an extra step.
        int frames =
            std::max(1, static_cast<int>(std::ceil(clip.length * recipe.sampleRate - 1e-4f)));
        std::vector<float> times;
        std::vector<Pose> poses;
        for (int f = 0; f <= frames; ++f) {
            // The last key is set to the clip length itself, so the animation lasts exactly that
            // long. In the 0.75 s example the final step runs from 22/30 to 0.75 and is shorter
            // than the rest.
            float t = f == frames ? clip.length : static_cast<float>(f) / recipe.sampleRate;
            times.push_back(t);
            poses.push_back(clip.sample(t));
        }
        tinygltf::Animation anim;
        anim.name = clip.name;
        // All tracks of a clip share this one time accessor, so each output must hold one value
        // per entry in times.
        int input = out.Floats(times, TINYGLTF_TYPE_SCALAR, 1, 0, true);
        for (int j = 0; j < sk.Count(); ++j) {
            std::vector<float> rot;
            quat prev(1, 0, 0, 0);
            for (size_t f = 0; f < poses.size(); ++f) {
                quat q = glm::normalize(poses[f].rotations[static_cast<size_t>(j)]);
                if (f > 0 && glm::dot(q, prev) < 0.0f) q = -q;  // keep the short way round
                // Keeps the sign that was actually written, so the next key is compared with its
                // real neighbour.
                prev = q;
                rot.insert(rot.end(), {q.x, q.y, q.z, q.w});
            }
            tinygltf::AnimationSampler s;
            s.input = input;
            s.output = out.Floats(rot, TINYGLTF_TYPE_VEC4, 4, 0, false);
            s.interpolation = "LINEAR";
            anim.samplers.push_back(s);
            tinygltf::AnimationChannel c;
            c.sampler = static_cast<int>(anim.samplers.size()) - 1;
            c.target_node = jointBase + j;
            c.target_path = "rotation";
            anim.channels.push_back(c);
            if (sk[j].parent < 0) {
                std::vector<float> tr;
                for (const Pose& p : poses) {
                    // An animated translation replaces the node's own, so the joint's rest offset
                    // has to be included; the root offset alone would move the figure away from
                    // its bind position.
                    vec3 t = sk[j].offset + p.rootOffset;
                    tr.insert(tr.end(), {t.x, t.y, t.z});
                }
                tinygltf::AnimationSampler st;
                st.input = input;
                st.output = out.Floats(tr, TINYGLTF_TYPE_VEC3, 3, 0, false);
                anim.samplers.push_back(st);
                tinygltf::AnimationChannel ct;
                ct.sampler = static_cast<int>(anim.samplers.size()) - 1;
                ct.target_node = jointBase + j;
                ct.target_path = "translation";
                anim.channels.push_back(ct);
            }
        }
        model.animations.push_back(anim);
    }
}

}  // namespace

// Assembles the whole document in memory and writes it at the end, so a failure is only reported
// by the final save. Without a skeleton the model gets no joints, skin or animations, even if it
// has clips.
bool WriteGlb(const ModelSpec& recipe, const std::string& path, std::string& error) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Bulwark modelgen";
    BufferWriter out(model);

    // Node 0 is the model root, node 1 carries the mesh, then the joints, then the markers.
    model.nodes.resize(2);
    model.nodes[0].name = recipe.name;
    model.nodes[1].name = recipe.name + "_Mesh";
    // Index 0 is the mesh that AddMesh appends just below, the only one in the file.
    model.nodes[1].mesh = 0;
    model.nodes[0].children.push_back(1);
    AddMesh(model, out, recipe);

    const int jointBase = static_cast<int>(model.nodes.size());
    if (recipe.skeleton) {
        const Skeleton& sk = *recipe.skeleton;
        // All joint nodes are created before any are linked, so a parent's node exists whatever
        // its place in the skeleton. They get no rotation, which means the rest pose has none.
        for (int j = 0; j < sk.Count(); ++j) {
            tinygltf::Node n;
            n.name = sk[j].name;
            n.translation = Vec(sk[j].offset);
            model.nodes.push_back(n);
        }
        tinygltf::Skin skin;
        skin.name = recipe.name + "_Skin";
        std::vector<float> ibm;
        for (int j = 0; j < sk.Count(); ++j) {
            int parent = sk[j].parent;
            if (parent < 0) {
                model.nodes[0].children.push_back(jointBase + j);
                // The skin names the first parentless joint as its skeleton root; further ones
                // still hang from the model root.
                if (skin.skeleton < 0) skin.skeleton = jointBase + j;
            } else {
                model.nodes[static_cast<size_t>(jointBase + parent)].children.push_back(jointBase +
                                                                                        j);
            }
            skin.joints.push_back(jointBase + j);
            vec3 p = sk.BindPosition(j);
            // Column-major inverse of the bind transform. Joints have no rest rotation, so the
            // inverse is just a move by -p: a joint at height 0.9 gets (0, -0.9, 0, 1) as its last
            // column.
            float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1};
            ibm.insert(ibm.end(), m, m + 16);
        }
        skin.inverseBindMatrices = out.Floats(ibm, TINYGLTF_TYPE_MAT4, 16, 0, false);
        model.skins.push_back(skin);
        model.nodes[1].skin = 0;
    }
    for (const MarkerNode& mk : recipe.markers) {
        tinygltf::Node n;
        n.name = mk.name;
        n.translation = Vec(mk.translation);
        // An unrotated marker is left without a rotation, as identity is the glTF default.
        if (std::fabs(mk.rotation.w - 1.0f) > 1e-6f) n.rotation = Quat(glm::normalize(mk.rotation));
        int index = static_cast<int>(model.nodes.size());
        model.nodes.push_back(n);
        // parentJoint is a skeleton index and is shifted by jointBase to reach the node. Without a
        // skeleton there are no joint nodes, so the marker goes to the root whatever its
        // parentJoint says.
        if (mk.parentJoint < 0 || !recipe.skeleton)
            model.nodes[0].children.push_back(index);
        else
            model.nodes[static_cast<size_t>(jointBase + mk.parentJoint)].children.push_back(index);
    }
    if (recipe.skeleton) AddAnimations(model, out, recipe, jointBase);

    tinygltf::Scene scene;
    scene.name = recipe.name;
    // Only the root is listed; the mesh, joints and markers are reached through its children.
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::TinyGLTF gltf;
    // The flags embed images and buffers, turn pretty printing off and select the binary
    // container, so the model is a single file.
    if (!gltf.WriteGltfSceneToFile(&model, path, true, true, false, true)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace modelgen
