// The planet's cloud layer: white cover from _MainTex's alpha, lit by the sun (_SunDir) and
// nearly gone on the night side, with the air's glow (_AirColor) thickening toward the rim.
#include "Planet.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_planetDir;
uniform sampler2D _MainTex;
uniform vec4 _SunDir;
uniform vec4 _AirColor;
out vec4 o_color;

void main() {
    vec2 uv = PlanetMapPoint(v_planetDir);
    float cover = texture(_MainTex, uv).a;
    vec3 n = normalize(v_normal);
    float ndl = dot(n, normalize(_SunDir.xyz));
    float day = smoothstep(-0.15, 0.35, ndl);
    vec3 toCamera = normalize(u_cameraPos - v_worldPos);
    float facing = max(dot(n, toCamera), 0.0);
    float rim = pow(1.0 - facing, 4.0);
    vec3 c = vec3(0.92, 0.93, 0.95) * (0.08 + 0.95 * max(ndl, 0.0));
    float alpha = cover * (0.2 + 0.7 * day);
    vec3 air = _AirColor.rgb * (0.2 + 0.8 * day);
    float airAlpha = rim * 0.85;
    float a = alpha + airAlpha * (1.0 - alpha);
    vec3 outColor = a > 0.0 ? (c * alpha + air * airAlpha * (1.0 - alpha)) / a : c;
    o_color = vec4(outColor, a);
}
