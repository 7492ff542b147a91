// Creatures of one kind drawn as instances, animated from their baked clips: run, attack and
// death stacked in one pose texture (rows from _ClipRows.x, .y, .z; _ClipFrames samples each). Per instance (instanced attributes):
//   i_model   object to world
//   i_data    (_StartTime, _TimeOffset, _HueShift, _Electric)
//   i_color   (_AttackPos, _DeathTime, 0, 0)
// The loop phase is the engine's BakedPhase: (time since level load - _StartTime - _TimeOffset)
// / _Length. A creature whose z has come below _AttackPos plays its attack loop (of _Length
// seconds, the loop its attacks keep step with), before that its run loop (_RunLength seconds);
// from _DeathTime (when set above 0) it plays its death once and stays down. Only the clip's
// place is chosen per figure: one set of texture reads whichever clip plays.
uniform highp usampler2D _PoseTex;
uniform vec4 _ClipRows;
uniform vec4 _ClipFrames;
uniform float _Length;
uniform float _RunLength;
uniform float _DieLength;
uniform vec4 _Color;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_look;  // hue shift in degrees, electric glow 0..1

#include "BakedSampling.glsl"

void main() {
    mat4 model = ModelMatrix();
    float startTime = i_data.x;
    float timeOffset = i_data.y;
    float attackPos = i_color.x;
    float deathTime = i_color.y;
    int clip = 0;
    float phase =
        BakedPhase(_Time, startTime, timeOffset, _RunLength > 0.0 ? _RunLength : _Length, 0.0);
    bool loop = true;
    if (deathTime > 0.0) {
        clip = 2;
        phase = (_Time - deathTime) / max(_DieLength, 1e-4);
        loop = false;
    } else if (model[3].z < attackPos) {
        clip = 1;
        phase = BakedPhase(_Time, startTime, timeOffset, _Length, 0.0);
    }
    vec3 position = a_position;
    vec3 normal = a_normal;
    BakedPoseRows(_PoseTex, phase, loop, int(_ClipRows[clip]), int(_ClipFrames[clip]), position,
                  normal);
    vec4 world = model * vec4(position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(model) * normal;
    v_color = a_color * _Color;
    v_uv = a_uv;
    v_look = vec2(i_data.z, i_data.w);
    gl_Position = u_viewProj * world;
}
