/*
 * Answers whether a view of this frame would draw the same as its counterpart in the last one.
 * When a view is recorded, StampOf and the hash functions reduce materials, property blocks and
 * scene values to plain numbers, because the draws only point at them and the contents may change
 * behind the same pointer. SameView then compares two such records, cheap fields first. SameMesh
 * does the like for mesh uploads, and SourceReads finds out whether a shader text names a value,
 * which decides if the clock counts in the hash.
 */
#include "engine/render/FrameRecord.h"

#include <cstring>
#include <type_traits>

namespace engine {

namespace {

// FNV-1a over bytes, 64 bits.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        // Rejects strings and vectors, whose own bytes hold a pointer rather than the contents.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    void Text(std::string_view s) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // feeds other bytes than "a" then "bc".
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Floats are compared exactly, so a NaN makes a camera differ even from itself and the view counts
// as changed.
bool SameCamera(const RenderCamera& a, const RenderCamera& b) {
    return a.position == b.position && a.rotation == b.rotation && a.fieldOfView == b.fieldOfView &&
           a.nearClip == b.nearClip && a.farClip == b.farClip && a.orthographic == b.orthographic &&
           a.orthographicSize == b.orthographicSize && a.plusZForward == b.plusZForward;
}

bool SameLayout(const InstanceLayout& a, const InstanceLayout& b) {
    if (a.stride != b.stride || a.attributeCount != b.attributeCount) return false;
    // Entries past attributeCount take no part; the second bound keeps a count larger than the
    // array from reading beyond it.
    for (size_t i = 0; i < a.attributeCount && i < a.attributes.size(); ++i) {
        const InstanceAttribute& x = a.attributes[i];
        const InstanceAttribute& y = b.attributes[i];
        if (x.location != y.location || x.components != y.components || x.offset != y.offset)
            return false;
    }
    return true;
}

// Leaves out the material and property pointers, which can stay equal while the contents change;
// the stamps cover those.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.model == b.model &&
           a.instanceBuffer == b.instanceBuffer && SameLayout(a.instanceLayout, b.instanceLayout) &&
           a.instanceCount == b.instanceCount && a.indirectArgs == b.indirectArgs &&
           a.indirectOffset == b.indirectOffset && a.jointCount == b.jointCount &&
           a.jointOffset == b.jointOffset;
}

}  // namespace

DrawStamp StampOf(const DrawItem& item) {
    DrawStamp s;
    if (const Material* m = item.material) {
        s.materialId = m->Id();
        s.materialVersion = m->Version();
        s.program = m->program.id;
        s.state = m->state;
        s.pass = m->pass;
        s.renderQueue = m->renderQueue;
    }
    if (item.properties) s.properties = HashValues(*item.properties, {}, 1);
    return s;
}

// Runs seed, values, textures and buffers through one hash. The seed lets results be chained:
// RecordView passes in the hash of light and fog and gets one number for all scene values.
uint64_t HashValues(const ShaderValues& values, std::string_view skip, uint64_t seed) {
    Hasher h;
    h.Value(seed);
    for (const auto& [name, value] : values.Values()) {
        if (!skip.empty() && name == skip) continue;
        h.Text(name);
        // The type index keeps equal bytes of different types apart, as with an integer 0 and a
        // float 0.
        h.Value(value.index());
        std::visit(
            [&h](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_trivially_copyable_v<T>) {
                    h.Value(v);
                } else {
                    h.Value(v.size());
                    h.Bytes(v.data(), v.size() * sizeof(v[0]));
                }
            },
            value);
    }
    for (const auto& [name, texture] : values.Textures()) {
        h.Text(name);
        h.Value(texture.id);
    }
    for (const auto& [name, buffer] : values.Buffers()) {
        h.Text(name);
        h.Value(buffer.id);
    }
    return h.h;
}

// A field added to either struct has to be fed in here too, or a change to it alone would leave
// the frame looking unchanged.
uint64_t HashLightAndFog(const DirectionalLight& light, const Fog& fog) {
    Hasher h;
    h.Value(light.direction);
    h.Value(light.color);
    h.Value(light.intensity);
    h.Value(light.ambient);
    h.Value(light.rimColor);
    h.Value(light.rimPower);
    h.Value(fog.mode);
    h.Value(fog.color);
    h.Value(fog.start);
    h.Value(fog.end);
    h.Value(fog.density);
    return h.h;
}

bool SameView(const RecordedView& a, const RecordedView& b) {
    const RenderView& x = a.view;
    const RenderView& y = b.view;
    if (!SameCamera(x.camera, y.camera) || x.target != y.target || x.size != y.size ||
        x.clearColor != y.clearColor || x.clearColorValue != y.clearColorValue ||
        x.clearDepth != y.clearDepth || a.sceneValues != b.sceneValues) {
        return false;
    }
    // Equal item counts are what let the loop below index both lists. Draws are matched by
    // position, so the same draws in another order count as a change.
    if (a.items.size() != b.items.size() || a.stamps != b.stamps || a.calls != b.calls ||
        !SameBytes(a.joints, b.joints)) {
        return false;
    }
    for (size_t i = 0; i < a.items.size(); ++i) {
        if (!SameDraw(a.items[i], b.items[i])) return false;
    }
    return true;
}

bool SameMesh(const RenderMesh& a, const RenderMesh& b) {
    if (a.name != b.name || a.subMeshes.size() != b.subMeshes.size()) return false;
    for (size_t i = 0; i < a.subMeshes.size(); ++i) {
        const RenderSubMesh& x = a.subMeshes[i];
        const RenderSubMesh& y = b.subMeshes[i];
        if (x.indexStart != y.indexStart || x.indexCount != y.indexCount ||
            x.baseVertex != y.baseVertex) {
            return false;
        }
    }
    return SameBytes(a.positions, b.positions) && SameBytes(a.normals, b.normals) &&
           SameBytes(a.colors, b.colors) && SameBytes(a.uvs, b.uvs) &&
           SameBytes(a.joints, b.joints) && SameBytes(a.weights, b.weights) &&
           SameBytes(a.indices, b.indices);
}

// Tries each place where the name occurs. For "_Time" in "_TimeScale * _Time" the hit at 0 is
// followed by S and fails, and the search goes on from 1 to the hit at 13, which ends the text and
// passes.
bool SourceReads(std::string_view source, std::string_view name) {
    const auto word = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    for (size_t at = source.find(name); at != std::string_view::npos;
         at = source.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool startsWord = at == 0 || !word(source[at - 1]);
        const bool endsWord = end == source.size() || !word(source[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace engine
