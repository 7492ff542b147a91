#pragma once
// A chunky stencil-style capital alphabet of our own, as strokes on a small grid, for the
// logo and badges.
#include <string>

#include "Canvas.h"

namespace spritegen {

// The strokes of text laid out from origin (top left), cell height in pixels.
// Letters not in the alphabet leave a gap.
Path TextStrokes(const std::string& text, vec2 origin, float height, float& widthOut);
// Stroke width that goes with a height.
inline float TextWeight(float height) {
    return height * 0.2f;
}
// Fills text (strokes of TextWeight) with paint.
void DrawText(Canvas& c, const std::string& text, vec2 centre, float height, const Paint& paint);

}  // namespace spritegen
