#pragma once
// Fonts through FreeType: a face loaded from a file, rendered at any pixel size on demand, with
// fallback faces for characters it lacks. FontLibrary finds font files by name at run time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FreeTypeLibrary;

struct FontMetrics {
    float ascender = 0.0f;    // pixels above the baseline
    float descender = 0.0f;   // pixels below the baseline (positive)
    float lineHeight = 0.0f;  // baseline to baseline
};

// A glyph's coverage bitmap (one byte per pixel) and placement.
struct RasterGlyph {
    int width = 0;
    int height = 0;
    int bearingX = 0;  // from the pen to the bitmap's left edge
    int bearingY = 0;  // from the baseline up to the bitmap's top edge
    float advance = 0.0f;
    std::vector<uint8_t> pixels;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with an error naming the file when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& name,
                                      std::string* error);

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    uint32_t Id() const { return id_; }

    // Whether this face (not its fallbacks) has a glyph for `c`.
    bool HasGlyph(char32_t c) const;
    FontMetrics Metrics(int pixelSize) const;
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    // Renders `c` at `pixelSize`; false when the face has no glyph for it.
    bool Render(char32_t c, int pixelSize, RasterGlyph& out) const;

    // Faces tried in order for characters this one lacks.
    void AddFallback(std::shared_ptr<Font> font);
    // The face that draws `c`: this one, a fallback, or null.
    const Font* FaceFor(char32_t c) const;

private:
    Font() = default;
    bool SetSize(int pixelSize) const;

    std::shared_ptr<FreeTypeLibrary> library_;
    void* face_ = nullptr;  // FT_Face
    std::string name_;
    std::string path_;
    uint32_t id_ = 0;
    mutable int currentSize_ = 0;
    std::vector<std::shared_ptr<Font>> fallbacks_;
};

// Finds fonts by name ("NanumSquareR", "NanumGothic", "DejaVuSans", or a file name) in the
// content folder and the system's font folders, and keeps each loaded once.
class FontLibrary {
public:
    FontLibrary();
    // Folders searched first (e.g. the game's content/fonts), before the system folders.
    void AddSearchPath(const std::string& dir);
    const std::vector<std::string>& SearchPaths() const { return paths_; }

    // The path of the font file for `name`, or empty.
    std::string FindFile(const std::string& name) const;
    // A loaded font, or null with an error naming the font (reported to the log once per name).
    std::shared_ptr<Font> Get(const std::string& name, std::string* error = nullptr);
    // The default faces for Latin/Cyrillic and Hangul text, with each other as fallback.
    std::shared_ptr<Font> Default(std::string* error = nullptr);

private:
    std::vector<std::string> paths_;
    std::map<std::string, std::shared_ptr<Font>> loaded_;
    std::map<std::string, std::string> failed_;
};

}  // namespace engine
