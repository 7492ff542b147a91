// The sky behind the world map: a deep blue-black with scattered stars, drawn on the inside of
// a large sphere. Each star is a hashed cell of the view direction, twinkling slowly.
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_planetDir;
out vec4 o_color;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
    vec3 d = normalize(v_worldPos);
    vec3 c = mix(vec3(0.012, 0.016, 0.035), vec3(0.03, 0.04, 0.08), 0.5 + 0.5 * d.y);
    vec3 cell = floor(d * 220.0);
    float h = Hash(cell);
    if (h > 0.985) {
        vec3 centre = (cell + 0.5) / 220.0;
        float dist = length(d - normalize(centre)) * 220.0;
        float twinkle = 0.7 + 0.3 * sin(_Time * (1.0 + h * 3.0) + h * 40.0);
        c += vec3(0.85, 0.88, 1.0) * smoothstep(0.55, 0.0, dist) * twinkle * (h - 0.985) * 60.0;
    }
    o_color = vec4(c, 1.0);
}
