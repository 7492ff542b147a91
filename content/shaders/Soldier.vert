// Soldiers drawn as instances, posed from their model's clips baked one after another in one
// pose texture, so soldiers of every weapon share one draw. Each soldier says where it is in
// its animator's clip (instanced attributes):
//   i_model   object to world
//   i_data    (first row of the clip, its rows, clip time / clip length, 1 when it loops)
// A looping clip wraps from its last sample to its first; one that does not holds its last.
uniform highp usampler2D _PoseTex;
uniform vec4 _Color;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;

#include "BakedSampling.glsl"

void main() {
    mat4 model = ModelMatrix();
    vec3 position = a_position;
    vec3 normal = a_normal;
    BakedPoseRows(_PoseTex, i_data.z, i_data.w > 0.5, int(i_data.x), int(i_data.y), position,
                  normal);
    vec4 world = model * vec4(position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(model) * normal;
    v_color = a_color * _Color;
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
}
