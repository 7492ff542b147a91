// The look of baked figures: the lit look of the game with the figure's hue turned by
// v_look.x degrees about the grey axis; v_look.y (_Electric, 0..1) makes it glow a flickering
// blue-white, and while the global _ElectricFenceActive is set every figure gets a faint blue
// rim. A material may add two lights of its own (both off when it sets none): _FillLight (rgb)
// lights the sides turned to the camera, so figures walking toward it against the low sun do
// not read as dark cut-outs, and _RimLight (rgb colour, a strength) a warm edge along the
// silhouette that lifts them off the ground behind.
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_look;
uniform sampler2D _MainTex;
uniform float _ElectricFenceActive;
uniform vec4 _FillLight;
uniform vec4 _RimLight;
out vec4 o_color;

vec3 ShiftHue(vec3 c, float degrees) {
    const vec3 k = vec3(0.57735);
    float a = radians(degrees);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}

void main() {
    vec4 tex = texture(_MainTex, v_uv);
    vec3 albedo = clamp(ShiftHue(v_color.rgb * tex.rgb, v_look.x), 0.0, 1.0);
    vec3 c = BulwarkLit(albedo, v_normal, v_worldPos);
    vec3 n = normalize(v_normal);
    vec3 toCamera = normalize(u_cameraPos - v_worldPos);
    float facing = max(dot(n, toCamera), 0.0);
    c += albedo * _FillLight.rgb * (0.35 + 0.65 * facing);
    float edge = pow(1.0 - facing, 2.5);
    c += _RimLight.rgb * (_RimLight.a * edge);
    float flicker = 0.65 + 0.35 * sin(_Time * 40.0 + v_worldPos.y * 13.0);
    c += vec3(0.55, 0.8, 1.0) * (clamp(v_look.y, 0.0, 1.0) * flicker);
    float rim = pow(1.0 - facing, 2.0);
    c += vec3(0.2, 0.45, 1.0) * rim * 0.5 * clamp(_ElectricFenceActive, 0.0, 1.0);
    o_color = vec4(BulwarkFog(c, v_worldPos), v_color.a * tex.a);
}
