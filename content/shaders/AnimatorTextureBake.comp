// The vertex-animation bake: one thread per (vertex, sample). Thread (v, f) reads record
// f * VertCount + v of meshInfo (six floats: position, normal) and writes texel (v, f) of
// OutPosition (w = 1) and OutNormal (w = 0). Threads outside the textures do nothing.
#version 310 es
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;
layout(std430, binding = 0) readonly buffer meshInfo { float records[]; };
layout(rgba16f, binding = 0) writeonly uniform highp image2D OutPosition;
layout(rgba16f, binding = 1) writeonly uniform highp image2D OutNormal;
uniform int VertCount;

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
}

void main() { CSMain(); }
