// Crowd figures (a sphere of them, a marching block) drawn with one indirect instanced call,
// all playing one baked clip. Per instance: i_model (object to world) and i_data.x, the figure's
// offset into the clip (0..1; 0 for records without one). The figure plays at
// BakedPhase(_Time, _StartTime, _TimeOffset, _Length, i_data.x), the engine's one phase rule.
uniform highp usampler2D _PoseTex;
uniform float _Length;
uniform float _StartTime;
uniform float _TimeOffset;
uniform float _HueShift;
uniform float _Electric;
uniform vec4 _Color;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_look;

#include "BakedSampling.glsl"

void main() {
    mat4 model = ModelMatrix();
    vec3 position = a_position;
    vec3 normal = a_normal;
    float phase = BakedPhase(_Time, _StartTime, _TimeOffset, _Length, i_data.x);
    BakedPose(_PoseTex, phase, true, position, normal);
    vec4 world = model * vec4(position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(model) * normal;
    v_color = a_color * _Color;
    v_uv = a_uv;
    v_look = vec2(_HueShift, _Electric);
    gl_Position = u_viewProj * world;
}
