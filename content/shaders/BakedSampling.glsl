// Sampling a baked clip: texel (vertex, sample) of a position and a normal texture; sample f of
// F holds normalised clip time f / F. A looping clip wraps from the last sample to the first;
// a clip that does not loop holds its last sample. A texture of one texel (none bound) leaves
// the mesh's own vertex as it is.
void BakedPose(sampler2D positions, sampler2D normals, float phase, bool loop,
               inout vec3 position, inout vec3 normal) {
    ivec2 size = textureSize(positions, 0);
    if (size.x <= 1 && size.y <= 1) return;
    int v = gl_VertexID;
    if (v >= size.x) return;
    float frames = float(size.y);
    int f0;
    int f1;
    float t;
    if (loop) {
        float f = fract(phase) * frames;
        f0 = int(floor(f)) % size.y;
        f1 = (f0 + 1) % size.y;
        t = fract(f);
    } else {
        float f = clamp(phase, 0.0, 1.0) * frames;
        f = min(f, frames - 1.0);
        f0 = int(floor(f));
        f1 = min(f0 + 1, size.y - 1);
        t = fract(f);
    }
    position = mix(texelFetch(positions, ivec2(v, f0), 0).xyz,
                   texelFetch(positions, ivec2(v, f1), 0).xyz, t);
    normal = mix(texelFetch(normals, ivec2(v, f0), 0).xyz,
                 texelFetch(normals, ivec2(v, f1), 0).xyz, t);
}
