/*
 * Writes wrapped, centred text into a frame using one font at one size. Draw decodes the UTF-8,
 * splits it at spaces, fills lines by measured width and then paints twice, shadow first and
 * letters second. Measuring and painting both load glyphs into the single glyph slot of the shared
 * FreeType face. Draw therefore changes that face although it is const, and one object must not be
 * used by two threads at once.
 */
#include "Captions.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace videogen {
namespace {

// The first byte gives the length and the top bits, and each following byte adds six more. C3 A9
// gives 3, then 3 * 64 + 41 = 233, which is é. The input is expected to be valid UTF-8; a sequence
// cut off by the end of the string is decoded from the bytes that are there.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + k < s.size(); ++k)
            v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v);
        i += n;
    }
    return out;
}

}  // namespace

struct Captions::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it goes first. The null checks matter because the
    // Captions constructor can throw with one or both handles still unset.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    float Advance(char32_t c) const {
        // Loads with the same hinting as the rendering in Draw, so measured and painted widths
        // agree. A glyph that fails to load counts as 0 wide.
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0;
        // FreeType gives advances in 64ths of a pixel: 832 means 13.
        return face->glyph->advance.x / 64.0f;
    }
};

Captions::Captions(const std::string& fontFile, int pixelSize)
    : face_(std::make_unique<Face>()), size_(pixelSize) {
    if (FT_Init_FreeType(&face_->library) != 0) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(face_->library, fontFile.c_str(), 0, &face_->face) != 0)
        throw std::runtime_error(fontFile + ": not a font");
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares that type.
Captions::~Captions() = default;

void Captions::Draw(Frame& frame, const std::string& text, int centreY, int maxWidth, Rgb colour,
                    float opacity) const {
    if (opacity <= 0) return;
    // Words, then lines no wider than maxWidth.
    const std::u32string all = Decode(text);
    std::vector<std::u32string> words;
    std::u32string word;
    for (char32_t c : all) {
        if (c == U' ') {
            // Runs of spaces make no empty words, so they shrink to one space when the line is
            // joined again.
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    auto width = [&](const std::u32string& s) {
        float w = 0;
        for (char32_t c : s)
            w += face_->Advance(c);
        return w;
    };
    std::vector<std::u32string> lines;
    std::u32string line;
    for (const auto& w : words) {
        std::u32string trial = line.empty() ? w : line + U' ' + w;
        // A word that is too wide by itself still gets a line of its own, since an empty line
        // accepts any word; it is neither split nor dropped.
        if (!line.empty() && width(trial) > maxWidth) {
            lines.push_back(line);
            line = w;
        } else {
            line = trial;
        }
    }
    if (!line.empty()) lines.push_back(line);

    const float lineHeight = size_ * 1.35f;
    // With size 40 a line takes 54, so three lines around centreY 600 start at 519, with the first
    // baseline at 519 + 38 = 557.
    const float top = centreY - lineHeight * lines.size() * 0.5f;
    // Shadow first (offset and spread), then the letters.
    for (int pass = 0; pass < 2; ++pass) {
        // The whole shadow of every line is finished before any letter is painted; otherwise the
        // shadow of one glyph would darken its neighbour.
        for (size_t li = 0; li < lines.size(); ++li) {
            // Lines are centred on the frame's width; maxWidth only decides where they break.
            float pen = (frame.Width() - width(lines[li])) * 0.5f;
            const int baseline = static_cast<int>(top + lineHeight * li + size_ * 0.95f);
            for (char32_t c : lines[li]) {
                // Skipping without moving the pen matches the zero width that Advance reports for
                // such a glyph.
                if (FT_Load_Char(face_->face, c, FT_LOAD_RENDER) != 0) continue;
                const FT_GlyphSlot g = face_->face->glyph;
                const FT_Bitmap& bm = g->bitmap;
                // The pen keeps its fraction and only the position is rounded, so rounding errors
                // do not add up along the line.
                const int gx = static_cast<int>(std::lround(pen)) + g->bitmap_left;
                // bitmap_top counts upwards from the baseline, while frame rows count downwards.
                const int gy = baseline - g->bitmap_top;
                for (unsigned row = 0; row < bm.rows; ++row) {
                    for (unsigned col = 0; col < bm.width; ++col) {
                        // Rows are pitch bytes apart, which can be more than the glyph's width.
                        const float cov = bm.buffer[row * bm.pitch + col] / 255.0f;
                        if (cov <= 0) continue;
                        if (pass == 0) {
                            // Each covered pixel darkens a 6 x 5 block shifted slightly right and
                            // down. The darkening multiplies where blocks overlap: one full hit
                            // leaves 0.78 of the colour, three leave about 0.47, so the shadow is
                            // dense under strokes and thin at its rim.
                            for (int dy = -1; dy <= 3; ++dy) {
                                for (int dx = -2; dx <= 3; ++dx) {
                                    const int x = gx + static_cast<int>(col) + dx;
                                    const int y = gy + static_cast<int>(row) + dy;
                                    if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height())
                                        continue;
                                    const float a = cov * opacity * 0.22f;
                                    Rgb& d = frame.At(x, y);
                                    d.r *= 1 - a;
                                    d.g *= 1 - a;
                                    d.b *= 1 - a;
                                }
                            }
                        } else {
                            const int x = gx + static_cast<int>(col),
                                      y = gy + static_cast<int>(row);
                            if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height())
                                continue;
                            const float a = cov * opacity;
                            Rgb& d = frame.At(x, y);
                            d.r += (colour.r - d.r) * a;
                            d.g += (colour.g - d.g) * a;
                            d.b += (colour.b - d.b) * a;
                        }
                    }
                }
                pen += g->advance.x / 64.0f;
            }
        }
    }
}

}  // namespace videogen
