/*
 * Holds the GLSL ES 3.10 text of the built-in programs, hands it out as ShaderSource values and
 * can have a device compile it. The drawing stages carry no #version line and call helpers such as
 * BulwarkFog and ModelMatrix, so they compile only behind the text Stage() returns for their kind
 * of stage. The functions near the end pair a vertex with a fragment stage, whose out and in
 * variables must agree in name and type. The compute source stands alone. Uniform names and
 * binding numbers are a contract with whoever sets them, so a rename has to be made on both sides.
 */
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

// The #version directive has to come first, so the text starts right after the opening bracket
// with no newline. BulwarkLit negates u_lightDir because it points the way the light travels. In
// BulwarkFog, f is the share of the surface colour that is kept: in mode 1 with fogParams x = 10
// and y = 30, a point 15 away gives (30 - 15) / 20 = 0.75, so a quarter is fog. The 1e-4 floors
// keep equal fog distances or a zero clip length from dividing by zero.
const char* kPrelude = R"(#version 310 es
precision highp float;
precision highp int;
precision highp sampler2D;

uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform float _Time;

uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_rimColor;
uniform float u_rimPower;

uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;

vec3 BulwarkLit(vec3 albedo, vec3 normal, vec3 worldPos) {
    vec3 n = normalize(normal);
    vec3 l = normalize(-u_lightDir);
    vec3 v = normalize(u_cameraPos - worldPos);
    float diffuse = max(dot(n, l), 0.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), u_rimPower);
    return albedo * (u_ambient + u_lightColor * diffuse) + u_rimColor * rim;
}

vec3 BulwarkFog(vec3 color, vec3 worldPos) {
    if (u_fogMode == 0) return color;
    float d = length(worldPos - u_cameraPos);
    float f;
    if (u_fogMode == 1) {
        f = (u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4);
    } else if (u_fogMode == 2) {
        f = exp(-u_fogParams.z * d);
    } else {
        float x = u_fogParams.z * d;
        f = exp(-x * x);
    }
    return mix(u_fogColor, color, clamp(f, 0.0, 1.0));
}

// How far a figure is through its baked loop, in loops (not yet wrapped): time since level load
// from its _StartTime, held back by its _TimeOffset seconds, over the loop's length, plus its own
// offset into the loop (0..1). Every crowd and creature program plays its clips by this one rule.
float BakedPhase(float time, float startTime, float timeOffset, float length, float loopOffset) {
    return (time - startTime - timeOffset) / max(length, 1e-4) + loopOffset;
}
)";

// A mat4 attribute fills four locations, so i_model takes 8 to 11 and i_data must not start before
// 12. ModelMatrix applies the instance's matrix first, then u_model. BakedPoseTexel undoes the
// packing in kBakeCompute, so the two change together. The fold acts only on normals with negative
// z: stored (0.75, 0.5) gives z = -0.25 and fold 0.25, hence (0.5, 0.25, -0.25) before
// normalising.
const char* kVertexInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in uvec4 a_joints;
layout(location = 5) in vec4 a_weights;
layout(location = 8) in mat4 i_model;
layout(location = 12) in vec4 i_data;
layout(location = 13) in vec4 i_color;
mat4 ModelMatrix() { return u_model * i_model; }

// Texel `at` of a baked pose texture: the position from three half floats, the normal unfolded
// from its octahedron (two signed bytes in the fourth channel).
void BakedPoseTexel(highp usampler2D poses, ivec2 at, out vec3 position, out vec3 normal) {
    uvec4 u = texelFetch(poses, at, 0);
    position = vec3(unpackHalf2x16(u.x | (u.y << 16)), unpackHalf2x16(u.z).x);
    vec2 e = unpackSnorm4x8(u.w).xy;
    vec3 n = vec3(e, 1.0 - abs(e.x) - abs(e.y));
    float fold = max(-n.z, 0.0);
    n.x += n.x >= 0.0 ? -fold : fold;
    n.y += n.y >= 0.0 ? -fold : fold;
    normal = normalize(n);
}
)";

// The normal goes through the model's upper 3x3, which keeps its direction right under rotation
// and uniform scale. Its length does not matter here, since BulwarkLit normalises it. The world
// position is passed on because both rim light and fog are measured from the camera to it.
const char* kLitVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
uniform vec4 _Color;
void main() {
    mat4 model = ModelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(model) * a_normal;
    v_color = a_color * _Color;
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
}
)";

// Fog goes on after lighting, so a distant surface fades to the plain fog colour instead of a lit
// version of it. Alpha stays out of both and is only vertex alpha times texture alpha.
const char* kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
    vec4 tex = texture(_MainTex, v_uv);
    vec3 albedo = v_color.rgb * tex.rgb;
    o_color = vec4(BulwarkFog(BulwarkLit(albedo, v_normal, v_worldPos), v_worldPos),
                   v_color.a * tex.a);
}
)";

// Skips BulwarkLit but still fogs, so unlit objects fade with distance like lit ones. It declares
// v_normal to match kLitVertex, without reading it.
const char* kUnlitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
    vec4 c = v_color * texture(_MainTex, v_uv);
    o_color = vec4(BulwarkFog(c.rgb, v_worldPos), c.a);
}
)";

// The array length has to stay equal to kMaxJoints, and as std140 mat4s the block takes 64 x 64 =
// 4096 bytes. The blend relies on weights that sum to 1; another sum would also scale the w of the
// skinned position. Placement uses u_model alone, so i_model has no effect on a skinned draw.
const char* kSkinnedVertex = R"(
layout(std140, binding = 1) uniform Joints { mat4 u_joints[64]; };
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
uniform vec4 _Color;
void main() {
    mat4 skin = a_weights.x * u_joints[a_joints.x] + a_weights.y * u_joints[a_joints.y] +
                a_weights.z * u_joints[a_joints.z] + a_weights.w * u_joints[a_joints.w];
    vec4 world = u_model * skin * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(u_model) * mat3(skin) * a_normal;
    v_color = a_color * _Color;
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
}
)";

// Baked crowd: texel (vertex id, frame) of _PoseTex holds the object-space position and normal
// (BakedPoseTexel). The figure plays at BakedPhase(_Time, _StartTime, _TimeOffset, _Length,
// i_data.x), its own offset into the clip being i_data.x (0..1).
const char* kCrowdVertex = R"(
uniform highp usampler2D _PoseTex;
uniform float _Length;
uniform float _StartTime;
uniform float _TimeOffset;
uniform vec4 _Color;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
    ivec2 size = textureSize(_PoseTex, 0);
    vec3 position = a_position;
    vec3 normal = a_normal;
    if (size.x > 1 || size.y > 1) {
        float frames = float(size.y);
        float phase = fract(BakedPhase(_Time, _StartTime, _TimeOffset, _Length, i_data.x));
        float f = phase * frames;
        int f0 = int(floor(f)) % size.y;
        int f1 = (f0 + 1) % size.y;
        float t = fract(f);
        int v = gl_VertexID % size.x;
        vec3 p0, n0, p1, n1;
        BakedPoseTexel(_PoseTex, ivec2(v, f0), p0, n0);
        BakedPoseTexel(_PoseTex, ivec2(v, f1), p1, n1);
        position = mix(p0, p1, t);
        normal = mix(n0, n1, t);
    }
    mat4 model = ModelMatrix();
    vec4 world = model * vec4(position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(model) * normal;
    v_color = a_color * _Color;
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
}
)";

// Hue turned by _HueShift degrees about the grey axis; _Electric (0..1) makes the figure glow a
// flickering blue-white. A game's own figure shaders add looks of their own (such as a rim lit by
// a global value of the game).
const char* kCrowdFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _HueShift;
uniform float _Electric;
out vec4 o_color;
vec3 ShiftHue(vec3 c, float degrees) {
    const vec3 k = vec3(0.57735);
    float a = radians(degrees);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}
void main() {
    vec4 tex = texture(_MainTex, v_uv);
    vec3 albedo = clamp(ShiftHue(v_color.rgb * tex.rgb, _HueShift), 0.0, 1.0);
    vec3 c = BulwarkLit(albedo, v_normal, v_worldPos);
    float flicker = 0.65 + 0.35 * sin(_Time * 40.0 + v_worldPos.y * 13.0);
    c += vec3(0.55, 0.8, 1.0) * (_Electric * flicker);
    o_color = vec4(BulwarkFog(c, v_worldPos), v_color.a * tex.a);
}
)";

// Passes on neither world position nor normal, so a fragment stage paired with it cannot use
// lighting or fog.
const char* kOverlayVertex = R"(
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProj * (ModelMatrix() * vec4(a_position, 1.0));
}
)";

// Texture times vertex colour, with no _Color uniform: a tint has to come in through the mesh's
// colours.
const char* kSpriteFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = v_color * texture(_MainTex, v_uv); }
)";

// Every interface quad in one program, so pictures, glyphs and plain panels drawn one after
// another share a draw call. The quad's kind rides in the position's z, which the flat overlay
// does not otherwise use: 0 a picture (_MainTex x colour), 1 a glyph (the atlas page's one
// channel as coverage), 2 a plain colour. Each kind gives exactly what its own program gave.
const char* kInterfaceVertex = R"(
out vec4 v_color;
out vec2 v_uv;
flat out float v_kind;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_kind = a_position.z;
    gl_Position = u_viewProj * (ModelMatrix() * vec4(a_position.xy, 0.0, 1.0));
}
)";

// The kind arrives as a float, so the tests sit halfway between the whole values 0, 1 and 2
// instead of comparing for equality. It is flat, taken from one vertex of each triangle, so every
// corner of a quad should carry the same z. A glyph with alpha 0.8 and coverage 0.5 comes out at
// alpha 0.4.
const char* kInterfaceFragment = R"(
in vec4 v_color;
in vec2 v_uv;
flat in float v_kind;
uniform sampler2D _MainTex;
uniform sampler2D _GlyphTex;
out vec4 o_color;
void main() {
    if (v_kind < 0.5) {
        o_color = v_color * texture(_MainTex, v_uv);
    } else if (v_kind < 1.5) {
        o_color = vec4(v_color.rgb, v_color.a * texture(_GlyphTex, v_uv).r);
    } else {
        o_color = v_color;
    }
}
)";

// Same rule as a glyph in kInterfaceFragment, but the one-channel atlas is bound as _MainTex here,
// not _GlyphTex.
const char* kTextFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).r); }
)";

// One thread per (vertex, sample): thread (v, f) reads record f * VertCount + v and writes texel
// (v, f) of the three images. Records are six floats (position, normal) with no padding. The
// pose is packed as VertexAnimation.h says (OctahedralNormal is its CPU twin).
const char* kBakeCompute = R"(#version 310 es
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
)";

}  // namespace

const std::string& ShaderLibrary::Prelude() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::string s = kPrelude;
    return s;
}

// Only the vertex stage gets kVertexInputs, because its attribute declarations and ModelMatrix
// have no meaning in a fragment shader. The order matters too: the prelude brings the #version
// line and u_model, which ModelMatrix reads.
std::string ShaderLibrary::Stage(bool vertex) {
    return vertex ? Prelude() + kVertexInputs : Prelude();
}

ShaderSource ShaderLibrary::Lit() {
    return {"Lit", kLitVertex, kLitFragment, true};
}
// Shares its vertex stage with Lit, so a change to kLitVertex reaches both programs.
ShaderSource ShaderLibrary::Unlit() {
    return {"Unlit", kLitVertex, kUnlitFragment, true};
}
// Swaps only the vertex stage of Lit. The joint matrices must be in the uniform block at binding 1
// when it draws.
ShaderSource ShaderLibrary::Skinned() {
    return {"Skinned", kSkinnedVertex, kLitFragment, true};
}
// A _PoseTex of 1 x 1 leaves the mesh's own positions and normals in use, so the program also
// draws an unbaked mesh. Otherwise the clip loops without a seam: with 30 frames and phase 0.99, f
// is 29.7, so frame 29 blends 0.7 of the way to frame 0.
ShaderSource ShaderLibrary::Crowd() {
    return {"Crowd", kCrowdVertex, kCrowdFragment, true};
}
ShaderSource ShaderLibrary::Sprite() {
    return {"Sprite", kOverlayVertex, kSpriteFragment, true};
}
ShaderSource ShaderLibrary::Text() {
    return {"Text", kOverlayVertex, kTextFragment, true};
}
// CreateBuiltins does not compile this one; a user makes the program from this source. Its meshes
// must put the quad's kind in z.
ShaderSource ShaderLibrary::Interface() {
    return {"Interface", kInterfaceVertex, kInterfaceFragment, true};
}

// Has its own #version line, so the prelude must not be put in front of it. Groups are 8 x 8
// threads: 100 vertices and 30 samples need 13 x 4 groups, which is 104 x 32 threads, and the
// shader returns early for the surplus ones.
const std::string& ShaderLibrary::BakeCompute() {
    static const std::string s = kBakeCompute;
    return s;
}

// Stops at the first program that fails and returns false with the device's message in `error`.
// Programs made before that stay alive in `out`, and the caller owns them either way.
bool ShaderLibrary::CreateBuiltins(RenderDevice& device, BuiltinPrograms& out, std::string* error) {
    struct Entry {
        // Points into `out`, so the loop below fills the caller's struct directly.
        ProgramHandle* slot;
        ShaderSource source;
    };
    Entry entries[] = {{&out.lit, Lit()},     {&out.unlit, Unlit()},   {&out.skinned, Skinned()},
                       {&out.crowd, Crowd()}, {&out.sprite, Sprite()}, {&out.text, Text()}};
    for (Entry& e : entries) {
        *e.slot = device.CreateProgram(e.source, error);
        // The slot is written before the test, so the failed program's handle is none, while later
        // slots keep what they held.
        if (!*e.slot) return false;
    }
    out.bake = device.CreateComputeProgram("VatBake", BakeCompute(), error);
    // Handle's conversion to bool is explicit, so a return statement needs the cast.
    return static_cast<bool>(out.bake);
}

}  // namespace engine
