// The vertex-animation bake: one thread per (vertex, sample). Thread (v, f) reads record
// f * VertCount + v of meshInfo (six floats: position, normal) and writes texel (v, f) of
// OutPosition (w = 1), OutNormal (w = 0) and OutPose, the texture the crowd programs read: the
// position's three half floats and the normal folded onto an octahedron, two signed bytes in the
// fourth channel (the layout of engine/render/VertexAnimation.h, whose OctahedralNormal is the
// CPU twin). Threads outside the textures do nothing.
#version 310 es
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;
layout(std430, binding = 0) readonly buffer meshInfo { float records[]; };
layout(rgba16f, binding = 0) writeonly uniform highp image2D OutPosition;
layout(rgba16f, binding = 1) writeonly uniform highp image2D OutNormal;
layout(rgba16ui, binding = 2) writeonly uniform highp uimage2D OutPose;
uniform int VertCount;

uint OctahedralNormal(vec3 n) {
    float sum = abs(n.x) + abs(n.y) + abs(n.z);
    if (!(sum > 0.0)) return 0u;
    n /= sum;
    vec2 e = n.xy;
    if (n.z < 0.0)
        e = (1.0 - abs(n.yx)) * vec2(n.x >= 0.0 ? 1.0 : -1.0, n.y >= 0.0 ? 1.0 : -1.0);
    return packSnorm4x8(vec4(e, 0.0, 0.0)) & 0xFFFFu;
}

void CSMain() {
    ivec2 id = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(OutPosition);
    if (id.x >= VertCount || id.x >= size.x || id.y >= size.y) return;
    int base = (id.y * VertCount + id.x) * 6;
    if (base + 6 > records.length()) return;
    vec3 p = vec3(records[base], records[base + 1], records[base + 2]);
    vec3 n = vec3(records[base + 3], records[base + 4], records[base + 5]);
    imageStore(OutPosition, id, vec4(p, 1.0));
    imageStore(OutNormal, id, vec4(n, 0.0));
    uint xy = packHalf2x16(p.xy);
    imageStore(OutPose, id,
               uvec4(xy & 0xFFFFu, xy >> 16, packHalf2x16(vec2(p.z, 0.0)) & 0xFFFFu,
                     OctahedralNormal(n)));
}

void main() { CSMain(); }
