// The planet's surface: land and sea from _MainTex (alpha 1 on land) under the sun (_SunDir,
// toward the sun), a night side where only the camp's land shines, and the area mask
// (_AreaMask, one point-filtered texel per area, white when held) lighting the land the camp
// holds in _GlowColor, with a soft halo from the neighbouring texels. The camp itself (_CampDir,
// its planet direction; w 1 when set) shines with a slow beacon ring. A thin blue air rim.
#include "Planet.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_planetDir;
uniform sampler2D _MainTex;
uniform sampler2D _AreaMask;
uniform vec4 _SunDir;
uniform vec4 _GlowColor;
uniform vec4 _AirColor;
uniform vec4 _CampDir;
out vec4 o_color;

void main() {
    vec2 uv = PlanetMapPoint(v_planetDir);
    vec4 surface = texture(_MainTex, uv);
    vec2 texel = 1.0 / vec2(textureSize(_AreaMask, 0));
    float held = texture(_AreaMask, uv).r;
    float halo = 0.25 * (texture(_AreaMask, uv + vec2(texel.x * 1.5, 0.0)).r +
                         texture(_AreaMask, uv - vec2(texel.x * 1.5, 0.0)).r +
                         texture(_AreaMask, uv + vec2(0.0, texel.y * 1.5)).r +
                         texture(_AreaMask, uv - vec2(0.0, texel.y * 1.5)).r);
    float land = step(0.5, surface.a);
    held *= land;

    vec3 n = normalize(v_normal);
    vec3 toSun = normalize(_SunDir.xyz);
    vec3 toCamera = normalize(u_cameraPos - v_worldPos);
    float ndl = dot(n, toSun);
    float day = smoothstep(-0.12, 0.3, ndl);

    // Lost land is dimmed and greyed; held land keeps its colour and warms.
    vec3 albedo = surface.rgb;
    float grey = dot(albedo, vec3(0.3, 0.5, 0.2));
    albedo = mix(albedo, vec3(grey) * 0.8, land * (1.0 - held) * 0.45);
    albedo = mix(albedo, albedo * vec3(1.25, 1.05, 0.75), held);
    vec3 dayColor = albedo * (0.18 + 1.05 * max(ndl, 0.0));
    vec3 h = normalize(toSun + toCamera);
    dayColor += vec3(0.55, 0.6, 0.6) * pow(max(dot(n, h), 0.0), 60.0) * (1.0 - land) * 0.5;

    // Each area's lights have a brightness and a slow flicker of their own.
    vec2 cell = floor(uv * vec2(textureSize(_AreaMask, 0)));
    float seed = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
    float flicker = 0.82 + 0.18 * sin(_Time * (1.2 + seed * 2.0) + seed * 40.0);
    vec3 glow = _GlowColor.rgb * (held * (0.55 + 0.45 * seed) + halo * 0.4) * flicker;
    float campAngle = acos(clamp(dot(normalize(v_planetDir), _CampDir.xyz), -1.0, 1.0));
    float beat = fract(_Time * 0.45);
    float ring = smoothstep(0.01, 0.0, abs(campAngle - beat * 0.09)) * (1.0 - beat);
    float core = smoothstep(0.012, 0.004, campAngle);
    glow += _GlowColor.rgb * (core * 1.3 + ring * 0.9) * clamp(_CampDir.w, 0.0, 1.0);
    vec3 nightColor = albedo * 0.035 + glow * 1.6;
    vec3 c = mix(nightColor, dayColor + glow * 0.35, day);

    float facing = max(dot(n, toCamera), 0.0);
    float rim = pow(1.0 - facing, 3.0);
    c += _AirColor.rgb * rim * (0.15 + 0.85 * day);
    o_color = vec4(c, 1.0);
}
