// Shared by the world map's planet layers: the planet's own direction of a point and where that
// direction falls on the planet's maps (the area mask and the surface share one mapping: u the
// turn about the axis, v from the pole at the top of the map to the pole at the bottom).
// The planet turns by _RotationY about its axis and is then tilted by _RotationX (degrees):
// world = Rx * Ry * planet.
uniform float _RotationX;
uniform float _RotationY;

mat3 PlanetRotX(float a) {
    float c = cos(a), s = sin(a);
    return mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c);
}
mat3 PlanetRotY(float a) {
    float c = cos(a), s = sin(a);
    return mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
}
// The planet's direction of an object-space point, turned by `extraTurn` degrees more.
vec3 PlanetDirection(vec3 objectPoint, float extraTurn) {
    return PlanetRotY(radians(-_RotationY - extraTurn)) * PlanetRotX(radians(-_RotationX)) *
           objectPoint;
}
vec2 PlanetMapPoint(vec3 d) {
    d = normalize(d);
    float theta = acos(clamp(-d.y, -1.0, 1.0));
    float phi = atan(-d.x, d.z);
    if (phi < 0.0) phi += 6.28318530718;
    return vec2(phi / 6.28318530718, theta / 3.14159265359);
}
