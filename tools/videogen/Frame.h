#pragma once
// A video frame being painted: RGB floats 0..1 as the pictures store them, with the few operations
// the story needs (pictures placed with a zoom and pan, fills, fades, vignettes), and PNG pictures
// to place.
#include <string>
#include <vector>

namespace videogen {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgba;  // straight alpha, 0..1, top row first
    static Picture Load(const std::string& path);
    Rgb Sample(float x, float y, float& alpha) const;  // bilinear, pixel centres at +0.5
};

class Frame {
public:
    Frame(int width, int height) : width_(width), height_(height), pixels_(width * height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb& At(int x, int y) { return pixels_[y * width_ + x]; }
    const Rgb& At(int x, int y) const { return pixels_[y * width_ + x]; }

    void Fill(Rgb colour);
    // Draws `picture` so that its point (cx, cy) lands on the frame's centre, `scale` frame
    // pixels per picture pixel, at `opacity`.
    void Place(const Picture& picture, float cx, float cy, float scale, float opacity);
    // Draws `picture` with its top-left corner at (x, y), `w` pixels wide (height by aspect).
    void PlaceAt(const Picture& picture, float x, float y, float w, float opacity);
    // A rectangle of colour at `opacity`.
    void Rect(int x0, int y0, int x1, int y1, Rgb colour, float opacity);
    // Darkens towards the bottom (from `fromY`) for captions to read on.
    void ShadeBottom(int fromY, float strength);
    void Vignette(float strength);
    // Multiplies everything by `amount` (0 black .. 1 unchanged).
    void Fade(float amount);
    // Blends `other` over this frame by `t` (0 this .. 1 other).
    void Mix(const Frame& other, float t);

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

}  // namespace videogen
