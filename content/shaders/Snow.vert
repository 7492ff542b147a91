// Falling snow, one instanced call. Per instance: i_model (the flake where it was spawned, with
// its scale) and i_data = (speed factor, sprite index). Each flake falls along _SnowDir.xyz at
// _FallSpeed x its speed factor units per second and wraps inside the spawn volume
// (_SnowOrigin, half-sizes and height in _SnowVolume), drawn as a camera-facing quad showing
// cell "sprite index" of a strip of _SpriteColumns cells in _MainTex.
uniform vec4 _SnowDir;
uniform float _FallSpeed;
uniform vec3 _SnowOrigin;
uniform vec4 _SnowVolume;  // (sizeX, sizeY, sizeZ, 0)
uniform float _SpriteColumns;
uniform vec4 _Color;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;

float Wrap(float x, float low, float size) {
    return low + mod(x - low, max(size, 1e-3));
}

void main() {
    vec3 base = i_model[3].xyz;
    float scale = length(i_model[0].xyz);
    vec3 dir = _SnowDir.xyz;
    if (dot(dir, dir) < 1e-8) dir = vec3(0.0, -1.0, 0.0);
    vec3 p = base + normalize(dir) * (_Time * max(_FallSpeed, 0.0) * i_data.x);
    p.x = Wrap(p.x, _SnowOrigin.x - _SnowVolume.x, 2.0 * _SnowVolume.x);
    p.y = Wrap(p.y, _SnowOrigin.y, _SnowVolume.y);
    p.z = Wrap(p.z, _SnowOrigin.z - _SnowVolume.z, 2.0 * _SnowVolume.z);
    vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
    vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
    vec3 world = p + (right * a_position.x + up * a_position.y) * scale;
    float columns = max(_SpriteColumns, 1.0);
    vec2 corner = clamp(a_position.xy + 0.5, 0.0, 1.0);
    v_uv = vec2((corner.x + floor(i_data.y + 0.5)) / columns, corner.y);
    v_worldPos = world;
    v_normal = -normalize(cross(right, up));
    v_color = _Color;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
