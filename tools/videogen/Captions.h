#pragma once
// Caption lines drawn with FreeType: words wrapped to a width, lines centred, light text with a
// soft dark shadow so it reads over any picture.
#include <memory>
#include <string>

#include "Frame.h"

namespace videogen {

class Captions {
public:
    // `fontFile` is a TrueType file; `pixelSize` the height of the letters.
    Captions(const std::string& fontFile, int pixelSize);
    ~Captions();
    Captions(const Captions&) = delete;
    Captions& operator=(const Captions&) = delete;

    // Draws `text` (UTF-8) centred on `centreY`, wrapped to `maxWidth`, at `opacity`.
    void Draw(Frame& frame, const std::string& text, int centreY, int maxWidth, Rgb colour,
              float opacity) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
    int size_;
};

}  // namespace videogen
