// A flake: its sprite cell times the colour, faded by fog.
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;

void main() {
    vec4 c = v_color * texture(_MainTex, v_uv);
    if (c.a < 0.01) discard;
    o_color = vec4(BulwarkFog(c.rgb, v_worldPos), c.a);
}
