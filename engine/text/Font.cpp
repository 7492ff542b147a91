/*
 * Loads scalable faces through FreeType, measures and rasterises single characters, and finds font
 * files by name. FontLibrary turns a name into a path, loads it with Font::Load and remembers the
 * outcome, good or bad. A face has one current pixel size, shared by Metrics, Kerning and Render,
 * so each of them sets the size before reading from the face. Those three use only the face they
 * are called on; a caller that wants fallbacks asks FaceFor first.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

namespace engine {

// Owns the FreeType handle, left null when start-up fails, which Font::Load checks. Fonts share
// one instance.
class FreeTypeLibrary {
public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~FreeTypeLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
    FT_Library lib = nullptr;

    static std::shared_ptr<FreeTypeLibrary> Shared() {
        // Weak, so this static does not keep FreeType open: it closes with the last font, and a
        // later Load starts it again.
        static std::weak_ptr<FreeTypeLibrary> weak;
        std::shared_ptr<FreeTypeLibrary> s = weak.lock();
        if (!s) {
            s = std::make_shared<FreeTypeLibrary>();
            weak = s;
        }
        return s;
    }
};

namespace {
FT_Face Face(void* f) {
    return static_cast<FT_Face>(f);
}
float From26(FT_Pos v) {
    // FreeType gives these values in 26.6 fixed point, 64 units to the pixel: 832 is 13.0.
    return static_cast<float>(v) / 64.0f;
}
// Counts up instead of reusing the ids of destroyed fonts, because GlyphAtlas keys its cache by
// id.
std::atomic<uint32_t> nextFontId{1};
}  // namespace

Font::~Font() {
    // This body runs before the members are destroyed, so library_ still keeps FreeType open while
    // the face is released.
    if (face_) FT_Done_Face(Face(face_));
}

std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& name,
                                 std::string* error) {
    std::shared_ptr<Font> font(new Font());
    font->library_ = FreeTypeLibrary::Shared();
    if (!font->library_->lib) {
        if (error) *error = "font '" + name + "': FreeType failed to start";
        return nullptr;
    }
    FT_Face face = nullptr;
    const FT_Error err = FT_New_Face(font->library_->lib, path.c_str(), 0, &face);
    if (err != 0 || !face) {
        if (error) {
            *error =
                "font '" + name + "' (" + path + "): " +
                (err == FT_Err_Cannot_Open_Resource
                     ? "cannot open the file"
                     : "not a font file FreeType can read (error " + std::to_string(err) + ")");
        }
        return nullptr;
    }
    // SetSize must be able to ask for any pixel size, which bitmap-only faces cannot give. The
    // font does not own the face yet, so it is released by hand here.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        if (error) *error = "font '" + name + "' (" + path + "): not a scalable font";
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    font->face_ = face;
    font->name_ = name;
    font->path_ = path;
    font->id_ = nextFontId.fetch_add(1);
    return font;
}

// Changes the face even though it is const, so calls on one font must not overlap between threads.
// Sizes are clamped to 1 to 512, so 600 renders as 512; a failed change leaves currentSize_ as it
// was.
bool Font::SetSize(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (currentSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

bool Font::HasGlyph(char32_t c) const {
    return FT_Get_Char_Index(Face(face_), c) != 0;
}

FontMetrics Font::Metrics(int pixelSize) const {
    FontMetrics m;
    if (!SetSize(pixelSize)) return m;
    const FT_Size_Metrics& sm = Face(face_)->size->metrics;
    m.ascender = From26(sm.ascender);
    // FreeType's descender is negative below the baseline, so the sign is flipped: -192 becomes
    // 3.0.
    m.descender = -From26(sm.descender);
    m.lineHeight = From26(sm.height);
    if (m.lineHeight <= 0.0f) m.lineHeight = m.ascender + m.descender;
    return m;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) const {
    FT_Face f = Face(face_);
    // Whatever fails here gives 0, meaning no adjustment; a character the face lacks has index 0
    // and ends the same way.
    if (!FT_HAS_KERNING(f) || !SetSize(pixelSize)) return 0.0f;
    FT_Vector k{};
    FT_UInt a = FT_Get_Char_Index(f, left), b = FT_Get_Char_Index(f, right);
    if (!a || !b || FT_Get_Kerning(f, a, b, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return From26(k.x);
}

bool Font::Render(char32_t c, int pixelSize, RasterGlyph& out) const {
    FT_Face f = Face(face_);
    const FT_UInt index = FT_Get_Char_Index(f, c);
    if (index == 0 || !SetSize(pixelSize)) return false;
    // Draws into the face's single glyph slot, which the next load overwrites, so the bitmap is
    // copied out below.
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return false;
    const FT_GlyphSlot g = f->glyph;
    out.width = static_cast<int>(g->bitmap.width);
    out.height = static_cast<int>(g->bitmap.rows);
    out.bearingX = g->bitmap_left;
    out.bearingY = g->bitmap_top;
    out.advance = From26(g->advance.x);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // Source rows are pitch bytes apart, while the copy is packed. With width 5 and pitch 8,
        // row 2 is read from byte 16 and written at 10.
        const unsigned char* row = g->bitmap.buffer + static_cast<ptrdiff_t>(y) * g->bitmap.pitch;
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return true;
}

void Font::AddFallback(std::shared_ptr<Font> font) {
    // A font holding a shared pointer to itself would never be freed.
    if (font && font.get() != this) fallbacks_.push_back(std::move(font));
}

const Font* Font::FaceFor(char32_t c) const {
    if (HasGlyph(c)) return this;
    // Asks each fallback only about its own face, not its fallbacks, so fonts that name each other
    // cannot loop.
    for (const auto& f : fallbacks_) {
        if (f->HasGlyph(c)) return f.get();
    }
    return nullptr;
}

FontLibrary::FontLibrary() {
    paths_ = {"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/truetype/dejavu",
              "/usr/share/fonts/truetype", "/usr/share/fonts"};
}

void FontLibrary::AddSearchPath(const std::string& dir) {
    // Goes to the front, so the folder added last is searched first.
    paths_.insert(paths_.begin(), dir);
}

std::string FontLibrary::FindFile(const std::string& name) const {
    namespace fs = std::filesystem;
    if (name.empty()) return {};
    // Names without a style are the regular face: "NanumSquare" is NanumSquareR.ttf.
    std::vector<std::string> candidates = {name, name + ".ttf", name + ".otf", name + "R.ttf",
                                           name + "-Regular.ttf"};
    // With an error code, a missing folder counts as no match instead of throwing.
    std::error_code ec;
    for (const std::string& dir : paths_) {
        for (const std::string& c : candidates) {
            fs::path p = fs::path(dir) / c;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    // Last, any file of that name anywhere below the system font folder.
    for (const std::string& c : candidates) {
        for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == c && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return {};
}

std::shared_ptr<Font> FontLibrary::Get(const std::string& name, std::string* error) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    // A name that failed is neither searched for nor logged again.
    if (auto it = failed_.find(name); it != failed_.end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    std::string path = FindFile(name);
    std::string why;
    std::shared_ptr<Font> font;
    if (path.empty()) {
        why = "font '" + name + "' not found in the font folders";
    } else {
        font = Font::Load(path, name, &why);
    }
    if (!font) {
        Log::Error(why);
        failed_[name] = why;
        if (error) *error = why;
        return nullptr;
    }
    loaded_[name] = font;
    return font;
}

std::shared_ptr<Font> FontLibrary::Default(std::string* error) {
    std::shared_ptr<Font> latin = Get("DejaVuSans", error);
    std::shared_ptr<Font> korean = Get("NanumGothic", error);
    // U+AC00 is the first Hangul syllable. Once the fallback is added, FaceFor finds it, so later
    // calls do not add it twice.
    if (latin && korean && latin->FaceFor(U'\uAC00') == nullptr) latin->AddFallback(korean);
    return latin ? latin : korean;
}

}  // namespace engine
