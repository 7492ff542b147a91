// The world map's planet and its cloud layer: a sphere centred on its object. Passes the point's
// planet direction (for the maps) with the world position and normal (for the light).
#include "Planet.glsl"
uniform float _CloudTurnSpeed;  // degrees per second the layer turns on its own (clouds only)
out vec3 v_worldPos;
out vec3 v_normal;
out vec3 v_planetDir;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = normalize(mat3(u_model) * a_normal);
    v_planetDir = PlanetDirection(a_position, _Time * _CloudTurnSpeed);
    gl_Position = u_viewProj * world;
}
