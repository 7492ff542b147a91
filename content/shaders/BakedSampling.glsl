// Sampling a baked clip: texel (vertex, row) of a pose texture holds the vertex's position and
// normal (BakedPoseTexel), so a sample is one texel read and a pose between two samples two. A
// clip takes `frames` rows from `firstRow`; its sample f holds normalised clip time f / frames. A
// looping clip wraps from its last sample to its first; a clip that does not loop holds its last
// sample. A texture of one texel (none bound), or no frames, leaves the mesh's own vertex as it is.
void BakedPoseRows(highp usampler2D poses, float phase, bool loop, int firstRow, int frames,
                   inout vec3 position, inout vec3 normal) {
    ivec2 size = textureSize(poses, 0);
    if ((size.x <= 1 && size.y <= 1) || frames <= 0) return;
    int v = gl_VertexID;
    if (v >= size.x) return;
    float count = float(frames);
    int f0;
    int f1;
    float t;
    if (loop) {
        float f = fract(phase) * count;
        f0 = int(floor(f)) % frames;
        f1 = (f0 + 1) % frames;
        t = fract(f);
    } else {
        float f = min(clamp(phase, 0.0, 1.0) * count, count - 1.0);
        f0 = int(floor(f));
        f1 = min(f0 + 1, frames - 1);
        t = fract(f);
    }
    f0 = min(f0 + firstRow, size.y - 1);
    f1 = min(f1 + firstRow, size.y - 1);
    vec3 p0, n0, p1, n1;
    BakedPoseTexel(poses, ivec2(v, f0), p0, n0);
    BakedPoseTexel(poses, ivec2(v, f1), p1, n1);
    position = mix(p0, p1, t);
    normal = mix(n0, n1, t);
}

// A texture holding one clip in all its rows.
void BakedPose(highp usampler2D poses, float phase, bool loop, inout vec3 position,
               inout vec3 normal) {
    BakedPoseRows(poses, phase, loop, 0, textureSize(poses, 0).y, position, normal);
}
