#pragma once
// A small 2D rasteriser: filled and stroked paths with anti-aliased edges, solid colours,
// gradients and painted patterns, layers, shadows and blur; PNG output.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace spritegen {

using glm::vec2;

// Straight-alpha sRGB colour, components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // darker below 1, lighter above
Color WithAlpha(Color c, float a);

// 2D affine transform: p' = (m00 x + m01 y + tx, m10 x + m11 y + ty).
struct Affine {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
    static Affine Translate(vec2 t);
    static Affine Scale(float sx, float sy);
    static Affine Rotate(float degrees);  // y grows downward: positive turns clockwise on screen
    static Affine Around(vec2 centre, float degrees, float scale = 1.0f);
    Affine operator*(const Affine& o) const;  // this after o
    vec2 operator()(vec2 p) const;
};

class Path {
public:
    Path& MoveTo(vec2 p);
    Path& LineTo(vec2 p);
    Path& QuadTo(vec2 c, vec2 p);
    Path& CubicTo(vec2 c1, vec2 c2, vec2 p);
    Path& Close();

    Path& Rect(float x, float y, float w, float h);
    Path& RoundRect(float x, float y, float w, float h, float r);
    Path& Ellipse(vec2 centre, float rx, float ry, float degrees = 0.0f);
    Path& Circle(vec2 centre, float r) { return Ellipse(centre, r, r); }
    Path& Polygon(const std::vector<vec2>& points);
    Path& Star(vec2 centre, float outer, float inner, int points, float degrees = -90.0f);
    // A pie slice from angle a0 to a1 (degrees, clockwise from +x on screen).
    Path& Pie(vec2 centre, float r, float a0, float a1);
    // An arc as an open contour.
    Path& Arc(vec2 centre, float r, float a0, float a1);
    Path& Append(const Path& other);

    Path Transformed(const Affine& t) const;

    struct Contour {
        std::vector<vec2> points;
        bool closed = false;
    };
    const std::vector<Contour>& Contours() const { return contours; }

private:
    std::vector<Contour> contours;
};

struct Stop {
    float at;
    Color color;
};

struct Paint {
    enum class Kind { Solid, Linear, Radial, Pattern } kind = Kind::Solid;
    Color color;
    vec2 p0{0}, p1{0};
    float radius = 1.0f;
    std::vector<Stop> stops;
    std::function<Color(vec2)> pattern;

    Paint() = default;
    Paint(Color c) : color(c) {}  // NOLINT: a colour paints solid
    static Paint Linear(vec2 from, vec2 to, std::vector<Stop> stops);
    static Paint Radial(vec2 centre, float radius, std::vector<Stop> stops);
    static Paint Pattern(std::function<Color(vec2)> fn);
    Color At(vec2 p) const;
};

enum class Blend {
    Over,   // normal painting
    Add,    // light: adds colour
    Atop,   // paints only where the canvas already has paint, keeping its alpha
    Erase,  // removes paint by coverage
};

enum class Cap { Round, Butt, Square };

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return w; }
    int Height() const { return h; }

    void Clear(Color c = {0, 0, 0, 0});
    void Fill(const Path& path, const Paint& paint, Blend blend = Blend::Over,
              bool evenOdd = false);
    void Stroke(const Path& path, float width, const Paint& paint, Blend blend = Blend::Over,
                Cap cap = Cap::Round);
    // Draws another canvas of the same size on this one.
    void Composite(const Canvas& layer, float opacity = 1.0f, Blend blend = Blend::Over);
    // A layer holding this canvas's silhouette, blurred and moved: a drop shadow or glow.
    Canvas Silhouette(vec2 offset, float blur, Color color) const;
    // A layer holding this canvas's silhouette grown by radius pixels: an outline.
    Canvas Dilated(float radius, Color color) const;
    // Box blur, three passes, of every channel.
    void Blur(float radius);
    // Paints every pixel through fn (colour at pixel centre), with the given blend.
    void PaintAll(const std::function<Color(vec2)>& fn, Blend blend = Blend::Over);

    Color Pixel(int x, int y) const;  // straight alpha
    // Writes 8-bit RGBA with ordered dithering of gradients; false on failure.
    bool SavePng(const std::string& path) const;

private:
    void Cover(const std::vector<std::vector<vec2>>& polys, bool evenOdd, const Paint& paint,
               Blend blend);
    void Put(int x, int y, Color src, float coverage, Blend blend);

    int w, h;
    std::vector<float> px;  // premultiplied RGBA
};

}  // namespace spritegen
