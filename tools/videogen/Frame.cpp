/*
 * Loads pictures into floating-point RGBA and paints them, along with plain shapes and tonal
 * effects, straight into a frame's pixels. Both placing methods work backwards: for a frame pixel
 * they compute the matching picture point, take a filtered sample there and blend it in by alpha
 * times opacity. Operations change the frame at once, so the order of calls is the order of
 * layers, and a shade or fade affects only what was painted before it.
 */
#include "Frame.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace videogen {

Picture Picture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, so the size
    // computed below fits; n only receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error(path + ": cannot read the picture");
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < p.rgba.size(); ++i)
        p.rgba[i] = data[i] / 255.0f;
    stbi_image_free(data);
    return p;
}

Rgb Picture::Sample(float x, float y, float& alpha) const {
    // Moves pixel centres to whole numbers, so that the fractions below are distances between
    // neighbouring centres.
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    Rgb out;
    alpha = 0.0f;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            // Neighbours beyond the border repeat the edge pixel, so the picture does not fade out
            // there. The picture must have at least one pixel.
            const int sx = std::clamp(x0 + i, 0, width - 1), sy = std::clamp(y0 + j, 0, height - 1);
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const float* p = &rgba[(static_cast<size_t>(sy) * width + sx) * 4];
            // Colours are weighted by alpha and divided again below, so transparent pixels do not
            // tint edges. Halfway between opaque white and transparent black the sum is 0.5 with
            // alpha 0.5, which gives white at half alpha, not grey.
            out.r += p[0] * p[3] * w;
            out.g += p[1] * p[3] * w;
            out.b += p[2] * p[3] * w;
            alpha += p[3] * w;
        }
    }
    if (alpha > 1e-6f) {
        out.r /= alpha;
        out.g /= alpha;
        out.b /= alpha;
    }
    return out;
}

void Frame::Fill(Rgb colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Frame::Place(const Picture& picture, float cx, float cy, float scale, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Measures from the frame's centre and divides by the zoom, so scale must not be 0. In
            // a 1920 wide frame at scale 2, x = 1160 reads the picture at cx + 100.25.
            const float px = cx + (x + 0.5f - width_ * 0.5f) / scale;
            const float py = cy + (y + 0.5f - height_ * 0.5f) / scale;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
            float a = 0;
            const Rgb c = picture.Sample(px, py, a);
            a *= opacity;
            Rgb& d = At(x, y);
            d.r += (c.r - d.r) * a;
            d.g += (c.g - d.g) * a;
            d.b += (c.b - d.b) * a;
        }
    }
}

void Frame::PlaceAt(const Picture& picture, float x0, float y0, float w, float opacity) {
    const float scale = w / picture.width;
    const float h = picture.height * scale;
    // Only the rows and columns the picture can touch are visited. The extra 1 keeps a last,
    // partly covered row: from 10.6 with height 5 the picture ends at 15.6, so row 15 must be
    // included. The test on px and py drops whatever lies outside.
    for (int y = std::max(0, static_cast<int>(y0));
         y < std::min(height_, static_cast<int>(y0 + h) + 1); ++y) {
        for (int x = std::max(0, static_cast<int>(x0));
             x < std::min(width_, static_cast<int>(x0 + w) + 1); ++x) {
            const float px = (x + 0.5f - x0) / scale, py = (y + 0.5f - y0) / scale;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
            float a = 0;
            const Rgb c = picture.Sample(px, py, a);
            a *= opacity;
            Rgb& d = At(x, y);
            d.r += (c.r - d.r) * a;
            d.g += (c.g - d.g) * a;
            d.b += (c.b - d.b) * a;
        }
    }
}

void Frame::Rect(int x0, int y0, int x1, int y1, Rgb colour, float opacity) {
    // x1 and y1 are exclusive, and parts outside the frame are cut off.
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
            Rgb& d = At(x, y);
            d.r += (colour.r - d.r) * opacity;
            d.g += (colour.g - d.g) * opacity;
            d.b += (colour.b - d.b) * opacity;
        }
    }
}

void Frame::ShadeBottom(int fromY, float strength) {
    for (int y = std::max(0, fromY); y < height_; ++y) {
        const float t = static_cast<float>(y - fromY) / std::max(1, height_ - fromY);
        // The square root makes the shade set in quickly: a quarter of the way down it has half
        // its strength, so strength 0.6 leaves 0.7 of the colour there.
        const float k = 1.0f - strength * std::sqrt(t);
        for (int x = 0; x < width_; ++x) {
            Rgb& d = At(x, y);
            d.r *= k;
            d.g *= k;
            d.b *= k;
        }
    }
}

void Frame::Vignette(float strength) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float dx = (x + 0.5f) / width_ - 0.5f, dy = (y + 0.5f) / height_ - 0.5f;
            // Distances are relative to width and height, so the falloff is an ellipse in a wide
            // frame. The middle of an edge gets 0.25 * 2.2 = 0.55 of the strength; a corner would
            // get 1.1 and is held at 1.
            const float k = 1.0f - strength * std::min(1.0f, (dx * dx + dy * dy) * 2.2f);
            Rgb& d = At(x, y);
            d.r *= k;
            d.g *= k;
            d.b *= k;
        }
    }
}

void Frame::Fade(float amount) {
    for (Rgb& d : pixels_) {
        d.r *= amount;
        d.g *= amount;
        d.b *= amount;
    }
}

void Frame::Mix(const Frame& other, float t) {
    // Pixels are paired by index, so both frames must have the same size.
    for (size_t i = 0; i < pixels_.size(); ++i) {
        pixels_[i].r += (other.pixels_[i].r - pixels_[i].r) * t;
        pixels_[i].g += (other.pixels_[i].g - pixels_[i].g) * t;
        pixels_[i].b += (other.pixels_[i].b - pixels_[i].b) * t;
    }
}

}  // namespace videogen
