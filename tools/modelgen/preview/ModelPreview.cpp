// modelpreview: renders a model file (optionally posed by one of its clips) from three
// sides into a PNG, for looking at models without the game.
//   modelpreview <model.glb> <out.png> [clip] [time-in-seconds]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <tiny_gltf.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

using glm::mat4;
using glm::quat;
using glm::vec3;
using glm::vec4;

namespace {

// Returns a pointer straight into the model's buffer, so it is valid only while the model lives. T
// must match the stored component type, and elements are read as tightly packed because no stride
// is applied.
template <typename T>
const T* Data(const tinygltf::Model& m, int accessor) {
    const auto& a = m.accessors[static_cast<size_t>(accessor)];
    const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    return reinterpret_cast<const T*>(m.buffers[static_cast<size_t>(v.buffer)].data.data() +
                                      v.byteOffset + a.byteOffset);
}

// Local transform of one node. The defaults are the identity; the quaternion constructor takes w
// first.
struct NodeState {
    vec3 t{0.0f};
    quat r{1, 0, 0, 0};
    vec3 s{1.0f};
};

// Overwrites the rotation or translation of the nodes the animation targets. The others keep what
// the caller put there, so the rest pose must be filled in first.
void Sample(const tinygltf::Model& m, const tinygltf::Animation& anim, float time,
            std::vector<NodeState>& nodes) {
    for (const auto& ch : anim.channels) {
        const auto& smp = anim.samplers[static_cast<size_t>(ch.sampler)];
        const auto& in = m.accessors[static_cast<size_t>(smp.input)];
        const float* times = Data<float>(m, smp.input);
        const float* out = Data<float>(m, smp.output);
        size_t n = in.count;
        size_t k = 0;
        // Finds the key at or before the time. With keys at 0, 0.5 and 1 and a time of 0.7, k
        // stops at 1, k1 is 2 and u is 0.4.
        while (k + 1 < n && times[k + 1] < time)
            ++k;
        size_t k1 = std::min(k + 1, n - 1);
        // Past the last key k1 equals k, which would divide by zero, so u is 0 and the last key
        // holds. Before the first key the clamp holds the first one.
        float u =
            k1 == k ? 0.0f : std::clamp((time - times[k]) / (times[k1] - times[k]), 0.0f, 1.0f);
        NodeState& st = nodes[static_cast<size_t>(ch.target_node)];
        if (ch.target_path == "rotation") {
            // glTF stores quaternions as x, y, z, w, so the fourth value goes first.
            quat a(out[k * 4 + 3], out[k * 4], out[k * 4 + 1], out[k * 4 + 2]);
            quat b(out[k1 * 4 + 3], out[k1 * 4], out[k1 * 4 + 1], out[k1 * 4 + 2]);
            st.r = glm::slerp(a, b, u);
        } else if (ch.target_path == "translation") {
            vec3 a(out[k * 3], out[k * 3 + 1], out[k * 3 + 2]);
            vec3 b(out[k1 * 3], out[k1 * 3 + 1], out[k1 * 3 + 2]);
            st.t = a + (b - a) * u;
        }
    }
}

// Walks down from a node and stores world matrices. out must already have one entry per node.
void World(const tinygltf::Model& m, const std::vector<NodeState>& st, int node, const mat4& parent,
           std::vector<mat4>& out) {
    const NodeState& s = st[static_cast<size_t>(node)];
    mat4 local =
        glm::translate(mat4(1.0f), s.t) * glm::mat4_cast(s.r) * glm::scale(mat4(1.0f), s.s);
    // Stored before the recursion, because the children take this entry as their parent matrix.
    out[static_cast<size_t>(node)] = parent * local;
    for (int c : m.nodes[static_cast<size_t>(node)].children)
        World(m, st, c, out[static_cast<size_t>(node)], out);
}

// A posed triangle in world space with one flat colour. Colours stay linear until Draw applies
// gamma.
struct Tri {
    vec3 p[3];
    vec3 color;
    vec3 emissive;
    float alpha;
};

// Rows run from the top, with three bytes per pixel. A larger depth is nearer to the viewer.
struct Image {
    int w, h;
    std::vector<unsigned char> rgb;
    std::vector<float> depth;
};

// Draws into the square that starts at column x0, without perspective. The view only rotates,
// about the centre of the bounds.
void Draw(Image& img, int x0, int size, const std::vector<Tri>& tris, const mat4& view, vec3 lo,
          vec3 hi) {
    // Fit the model's bounds into the view square.
    vec3 c = (lo + hi) * 0.5f;
    // Half the diagonal of the bounds fits at any rotation, so all three views share one scale.
    // Bounds of 2 x 2 x 1 have a diagonal of 3 and an extent of about 1.5. The small addition
    // avoids dividing by zero for a single point.
    float extent = glm::length(hi - lo) * 0.5f + 1e-3f;
    vec3 light = glm::normalize(vec3(0.4f, 0.8f, 0.5f));
    for (const Tri& t : tris) {
        vec3 q[3];
        for (int i = 0; i < 3; ++i) {
            vec3 v = vec3(view * vec4(t.p[i] - c, 1.0f));
            // Maps -extent..extent to 0..size and flips y, because image rows grow downwards.
            q[i] = vec3((v.x / extent * 0.5f + 0.5f) * size + x0,
                        (0.5f - v.y / extent * 0.5f) * size, v.z);
        }
        // The normal comes from the unrotated points, so the light is fixed to the model and a
        // face has the same shade in all three views.
        vec3 n = glm::normalize(glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
        float lambert = 0.35f + 0.65f * std::max(0.0f, glm::dot(n, light));
        vec3 col = glm::clamp(t.color * lambert + t.emissive, vec3(0), vec3(1));
        col = glm::pow(col, vec3(1.0f / 2.2f));
        // Clipping to this square, not to the whole image, keeps a view from painting over its
        // neighbour.
        int minx = std::max(x0, static_cast<int>(std::floor(std::min({q[0].x, q[1].x, q[2].x}))));
        int maxx = std::min(x0 + size - 1,
                            static_cast<int>(std::ceil(std::max({q[0].x, q[1].x, q[2].x}))));
        int miny = std::max(0, static_cast<int>(std::floor(std::min({q[0].y, q[1].y, q[2].y}))));
        int maxy =
            std::min(img.h - 1, static_cast<int>(std::ceil(std::max({q[0].y, q[1].y, q[2].y}))));
        // Twice the signed area on screen. Dividing the weights by it cancels the sign, so
        // triangles of either winding are drawn and there is no back-face culling.
        float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x);
        // Skips triangles seen edge-on, which cover no pixels and would divide by zero below.
        if (std::fabs(area) < 1e-9f) continue;
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Weights of the three corners at the pixel centre. They add up to 1, and a
                // negative one means the pixel is outside.
                float w0 = ((q[1].x - px) * (q[2].y - py) - (q[1].y - py) * (q[2].x - px)) / area;
                float w1 = ((q[2].x - px) * (q[0].y - py) - (q[2].y - py) * (q[0].x - px)) / area;
                float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * q[0].z + w1 * q[1].z + w2 * q[2].z;
                size_t idx = static_cast<size_t>(y * img.w + x);
                // At equal depth the triangle drawn first wins.
                if (z <= img.depth[idx]) continue;
                // See-through pixels are mixed with what is already there and leave the depth
                // alone, so they hide nothing drawn later. This relies on the opaque triangles
                // coming first. With alpha 0.5, 0.2 under 0.8 becomes 0.5.
                if (t.alpha < 0.99f) {
                    for (int k = 0; k < 3; ++k) {
                        float old = img.rgb[idx * 3 + static_cast<size_t>(k)] / 255.0f;
                        img.rgb[idx * 3 + static_cast<size_t>(k)] =
                            static_cast<unsigned char>((old + (col[k] - old) * t.alpha) * 255.0f);
                    }
                    continue;
                }
                img.depth[idx] = z;
                for (int k = 0; k < 3; ++k)
                    img.rgb[idx * 3 + static_cast<size_t>(k)] =
                        static_cast<unsigned char>(col[k] * 255.0f);
            }
        }
    }
}

// Reads binary .glb files only. Errors are printed here, so callers just stop on false.
bool Load(const char* path, tinygltf::Model& m) {
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&m, &err, &warn, path)) {
        std::fprintf(stderr, "modelpreview: %s\n", err.c_str());
        return false;
    }
    return true;
}

// Appends the triangles of a model posed by a clip, placed by a transform.
bool Collect(const tinygltf::Model& m, const char* clip, float time, const mat4& place,
             std::vector<Tri>& tris, vec3& lo, vec3& hi, const char* mountName, mat4* mount) {
    // Starts from the rest pose; a node without a translation or rotation keeps the identity for
    // it.
    std::vector<NodeState> st(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const auto& n = m.nodes[i];
        if (n.translation.size() == 3)
            st[i].t = vec3(n.translation[0], n.translation[1], n.translation[2]);
        if (n.rotation.size() == 4)
            st[i].r = quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                           static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    }
    // A null clip leaves the rest pose. An unknown name is an error and not a silent fallback.
    if (clip) {
        bool found = false;
        for (const auto& a : m.animations)
            if (a.name == clip) {
                Sample(m, a, time, st);
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "modelpreview: no clip %s\n", clip);
            return false;
        }
    }
    // Nodes that the first scene does not reach keep the identity.
    std::vector<mat4> world(m.nodes.size(), mat4(1.0f));
    for (int root : m.scenes[0].nodes)
        World(m, st, root, place, world);
    // When no node has the name, the caller's matrix is left as it was. When several do, the last
    // one counts.
    if (mount)
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (m.nodes[i].name == mountName) *mount = world[i];

    for (size_t ni = 0; ni < m.nodes.size(); ++ni) {
        const auto& node = m.nodes[ni];
        if (node.mesh < 0) continue;
        std::vector<mat4> joints;
        if (node.skin >= 0) {
            const auto& skin = m.skins[static_cast<size_t>(node.skin)];
            const float* ibm = Data<float>(m, skin.inverseBindMatrices);
            // Each matrix takes a vertex from the bind pose into its joint's space and then to
            // where the joint is now. The order follows skin.joints, which is what JOINTS_0
            // indexes.
            for (size_t j = 0; j < skin.joints.size(); ++j)
                joints.push_back(world[static_cast<size_t>(skin.joints[j])] *
                                 glm::make_mat4(ibm + j * 16));
        }
        for (const auto& prim : m.meshes[static_cast<size_t>(node.mesh)].primitives) {
            const auto& mat = m.materials[static_cast<size_t>(prim.material)];
            vec3 emissive(mat.emissiveFactor[0], mat.emissiveFactor[1], mat.emissiveFactor[2]);
            // at() throws when an attribute is missing, so each primitive needs positions and
            // colours. Colours are read as four floats per vertex.
            const float* pos = Data<float>(m, prim.attributes.at("POSITION"));
            const float* col = Data<float>(m, prim.attributes.at("COLOR_0"));
            size_t count = m.accessors[static_cast<size_t>(prim.attributes.at("POSITION"))].count;
            std::vector<vec3> p(count);
            for (size_t v = 0; v < count; ++v) {
                vec4 q(pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2], 1.0f);
                // A skinned vertex ignores its own node's matrix, as glTF requires; the placement
                // reaches it through the joints' world matrices.
                if (!joints.empty()) {
                    const uint8_t* jn = Data<uint8_t>(m, prim.attributes.at("JOINTS_0"));
                    const float* wt = Data<float>(m, prim.attributes.at("WEIGHTS_0"));
                    mat4 sk(0.0f);
                    for (int k = 0; k < 4; ++k)
                        sk += joints[jn[v * 4 + static_cast<size_t>(k)]] *
                              wt[v * 4 + static_cast<size_t>(k)];
                    q = sk * q;
                } else {
                    q = world[ni] * q;
                }
                p[v] = vec3(q);
                // The bounds grow from whatever the caller passed in, so a second model widens
                // them and does not replace them.
                lo = glm::min(lo, p[v]);
                hi = glm::max(hi, p[v]);
            }
            const auto& ia = m.accessors[static_cast<size_t>(prim.indices)];
            // The i + 2 test drops an incomplete triangle at the end.
            for (size_t i = 0; i + 2 < ia.count; i += 3) {
                // Indices are 16 bit or otherwise taken as 32 bit.
                uint32_t idx[3];
                for (size_t k = 0; k < 3; ++k)
                    idx[k] = ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                                 ? Data<uint16_t>(m, prim.indices)[i + k]
                                 : Data<uint32_t>(m, prim.indices)[i + k];
                Tri t;
                for (int k = 0; k < 3; ++k)
                    t.p[k] = p[idx[k]];
                // Colour and alpha come from the first corner only, so faces are flat shaded
                // without blending between vertices.
                t.color = vec3(col[idx[0] * 4], col[idx[0] * 4 + 1], col[idx[0] * 4 + 2]);
                t.alpha = col[idx[0] * 4 + 3];
                t.emissive = emissive;
                tris.push_back(t);
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: modelpreview <model.glb> <out.png> [clip [time [held.glb]]]\n");
        return 2;
    }
    tinygltf::Model m;
    if (!Load(argv[1], m)) return 1;
    std::vector<Tri> tris;
    // Starts inside out, so the first vertex sets both ends.
    vec3 lo(1e9f), hi(-1e9f);
    const char* clip = argc >= 4 ? argv[3] : nullptr;
    // std::stof throws when the text does not begin with a number.
    float time = argc >= 5 ? std::stof(argv[4]) : 0.0f;
    mat4 mount(1.0f);
    // This must run before the held model is collected, because it fills in the mount. Without a
    // matching node the mount stays the identity and the held model lands at the origin.
    if (!Collect(m, clip, time, mat4(1.0f), tris, lo, hi, "WeaponContainer", &mount)) return 1;
    if (argc >= 6) {
        // The triangles are copied out, so this model can go at the end of the block.
        tinygltf::Model held;
        if (!Load(argv[5], held)) return 1;
        if (!Collect(held, nullptr, 0.0f, mount, tris, lo, hi, "", nullptr)) return 1;
    }
    // PREVIEW_XRANGE=lo,hi keeps only the triangles in a slice of x (for long walls).
    if (const char* range = std::getenv("PREVIEW_XRANGE")) {
        float x0 = 0, x1 = 0;
        // Both numbers are needed; otherwise the setting is ignored and the whole model is drawn.
        if (std::sscanf(range, "%f,%f", &x0, &x1) == 2) {
            std::vector<Tri> kept;
            // The bounds are rebuilt from the kept triangles, so the slice fills the view.
            lo = vec3(1e9f);
            hi = vec3(-1e9f);
            for (const Tri& t : tris) {
                // The centre of a triangle decides, so a kept one may still reach past the slice.
                float cx = (t.p[0].x + t.p[1].x + t.p[2].x) / 3.0f;
                if (cx < x0 || cx > x1) continue;
                kept.push_back(t);
                for (const vec3& v : t.p) {
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
            }
            tris = kept;
        }
    }
    // Opaque first, then blended.
    std::stable_sort(tris.begin(), tris.end(),
                     [](const Tri& a, const Tri& b) { return a.alpha > b.alpha; });
    const int size = 360;
    // Three squares side by side: size * size * 3 pixels, and three bytes for each in the colour
    // buffer. The depth starts far behind any model, so the first surface passes the test.
    Image img{size * 3, size, std::vector<unsigned char>(static_cast<size_t>(size * size * 9), 70),
              std::vector<float>(static_cast<size_t>(size * size * 3), -1e9f)};
    mat4 front(1.0f);  // look at the face (+z toward viewer)
    mat4 side = glm::rotate(mat4(1.0f), glm::radians(-90.0f), vec3(0, 1, 0));  // from +x
    // The right-hand matrix applies first: the model turns about y and is then tipped towards the
    // viewer to show its top.
    mat4 three = glm::rotate(mat4(1.0f), glm::radians(20.0f), vec3(1, 0, 0)) *
                 glm::rotate(mat4(1.0f), glm::radians(-35.0f), vec3(0, 1, 0));
    Draw(img, 0, size, tris, front, lo, hi);
    Draw(img, size, size, tris, side, lo, hi);
    Draw(img, size * 2, size, tris, three, lo, hi);
    std::printf("bounds (%.2f %.2f %.2f) .. (%.2f %.2f %.2f)\n", lo.x, lo.y, lo.z, hi.x, hi.y,
                hi.z);
    // stbi_write_png returns 0 on failure, the reverse of an exit code.
    return stbi_write_png(argv[2], img.w, img.h, 3, img.rgb.data(), img.w * 3) ? 0 : 1;
}
