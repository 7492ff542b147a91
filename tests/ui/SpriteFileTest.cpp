// Interface pictures kept as their files until first drawn: the size is known from the header at
// once, the pixels are those of decoding at once, a damaged file is refused when it loads, and a
// file damaged inside its pixels is logged once and draws nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// Compares Sprite::FromFile with Bitmap::Load over the shipped PNG files, then feeds it altered
// copies of one button picture. Damage to the file's structure must be refused by FromFile itself,
// with an error naming the file and the fault. Damage inside the compressed pixels passes that
// step and shows only when the painter or Image() asks for the pixels. The helpers read a file
// into bytes and walk its chunks, so that each alteration lands at an exact place.
const std::filesystem::path kShippedContent = BULWARK_SHIPPED_CONTENT;
// Built from kShippedContent, so it must stay below it: globals of one source file are initialised
// in the order they are written.
const std::string kButton = (kShippedContent / "sprites/ui/Button.png").string();

// A file that cannot be opened gives an empty vector and no error. Binary mode keeps line-ending
// bytes as they are.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores numbers high byte first: 00 00 00 0D is 13. Each byte is widened to unsigned before
// shifting, as a signed int could overflow at 24 bits. The caller makes sure that four bytes are
// there.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

// Where the chunk of `type` starts in a PNG file (its length field); the file's size when none.
size_t ChunkAt(const std::vector<uint8_t>& png, const std::string& type) {
    // Chunks follow the 8-byte signature, each with 4 bytes of length, 4 of type, the data and 4
    // of checksum. A header chunk with 13 bytes of data at 8 thus puts the next at 8 + 12 + 13 =
    // 33. The condition keeps the length and type reads inside the file.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + BigEndian32(png, at)) {
        if (std::string(png.begin() + static_cast<ptrdiff_t>(at + 4),
                        png.begin() + static_cast<ptrdiff_t>(at + 8)) == type) {
            return at;
        }
    }
    return png.size();
}

TEST(SpriteFile, EveryShippedPictureHasItsHeaderSizeAndTheSamePixelsAsDecodingAtOnce) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kShippedContent)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        std::string error;
        const Bitmap atOnce = Bitmap::Load(entry.path().string(), &error);
        ASSERT_FALSE(atOnce.Empty()) << error;
        auto sprite = Sprite::FromFile(ReadFile(entry.path()), entry.path().string(), &error);
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->name, entry.path().stem().string());
        // Asked before the first call to Image(), so the size must be right without that call.
        EXPECT_EQ(sprite->Width(), atOnce.width);
        EXPECT_EQ(sprite->Height(), atOnce.height);
        const Bitmap& decoded = sprite->Image();
        EXPECT_EQ(decoded.width, atOnce.width);
        EXPECT_EQ(decoded.height, atOnce.height);
        // Compared inside EXPECT_TRUE so that a failure does not print the pixel vectors.
        EXPECT_TRUE(decoded.pixels == atOnce.pixels) << "the pixels differ";
        ++pictures;
    }
    // Keeps the test from passing on a wrong or nearly empty content folder, where the loop would
    // check little or nothing.
    EXPECT_GT(pictures, 100);
}

// The make function takes its own copy of the shipped bytes and returns the altered file; a plain
// function pointer is enough because the lambdas capture nothing.
struct RefusedCase {
    const char* name;
    std::vector<uint8_t> (*make)(std::vector<uint8_t> shipped);
    const char* why;  // part of the error
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSpriteFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSpriteFile, IsRefusedWhenItLoadsWithTheFileAndTheFault) {
    const RefusedCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(Sprite::FromFile(c.make(ReadFile(kButton)), kButton, &error));
    EXPECT_NE(error.find(kButton), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
}

// The last argument turns case names into test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSpriteFile,
    ::testing::Values(RefusedCase{"empty",
                                  [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; },
                                  "the file is empty"},
                      RefusedCase{"not_a_picture",
                                  [](std::vector<uint8_t>) {
                                      // Not empty, so it cannot be refused for the same reason as
                                      // the case before.
                                      const std::string text = "not a picture at all";
                                      return std::vector<uint8_t>(text.begin(), text.end());
                                  },
                                  "is corrupt"},
                      RefusedCase{"cut_after_its_header",
                                  [](std::vector<uint8_t> b) {
                                      // The signature and header chunk end at byte 33, so the size
                                      // is still readable and the cut falls later.
                                      b.resize(100);
                                      return b;
                                  },
                                  "cut short inside"},
                      RefusedCase{"cut_inside_the_end_marker",
                                  [](std::vector<uint8_t> b) {
                                      // The end chunk is 12 bytes long, so its type survives and
                                      // only its checksum is cut.
                                      b.resize(b.size() - 3);
                                      return b;
                                  },
                                  "cut short inside a chunk"},
                      RefusedCase{"without_its_end_marker",
                                  [](std::vector<uint8_t> b) {
                                      // Cuts exactly between two chunks: those left are whole, and
                                      // only the missing end can be the fault.
                                      b.resize(ChunkAt(b, "IEND"));
                                      return b;
                                  },
                                  "no end marker"},
                      RefusedCase{"without_pixel_data",
                                  [](std::vector<uint8_t> b) {
                                      // Both positions are found before erasing, which would shift
                                      // the second one. Everything from the first IDAT up to IEND
                                      // goes, so several pixel chunks would all be removed.
                                      const size_t from = ChunkAt(b, "IDAT"),
                                                   to = ChunkAt(b, "IEND");
                                      b.erase(b.begin() + static_cast<ptrdiff_t>(from),
                                              b.begin() + static_cast<ptrdiff_t>(to));
                                      return b;
                                  },
                                  "no pixel data"},
                      RefusedCase{"claiming_over_8192_pixels_a_side",
                                  [](std::vector<uint8_t> b) {
                                      // The width starts at 16, after 8 bytes of signature, 4 of
                                      // length and 4 of type. The header's checksum is left as it
                                      // was, yet the error must be about the size.
                                      b[16] = 0;  // the header's width: 0x00004000 = 16384
                                      b[17] = 0;
                                      b[18] = 0x40;
                                      b[19] = 0;
                                      return b;
                                  },
                                  "claims 16384x"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The button's file with its compressed pixels overwritten: the chunks still add up, so it loads;
// only decoding finds the damage.
std::shared_ptr<Sprite> DamagedInsideItsPixels() {
    std::vector<uint8_t> b = ReadFile(kButton);
    const size_t idat = ChunkAt(b, "IDAT");
    const size_t data = idat + 8, length = BigEndian32(b, idat);
    // Overwrites at most 64 bytes and never past the chunk's data, so lengths and chunk positions
    // stay true. The data starts with a zlib header, whose low four bits must be 8 for deflate;
    // 0xFF makes them 15.
    std::fill(b.begin() + static_cast<ptrdiff_t>(data),
              b.begin() + static_cast<ptrdiff_t>(data + std::min<size_t>(length, 64)), 0xFF);
    std::string error;
    auto sprite = Sprite::FromFile(std::move(b), kButton, &error);
    EXPECT_TRUE(sprite) << error;
    return sprite;
}

TEST(SpriteFile, DamagedInsideItsPixelsIsLoggedOnceAtItsFirstDrawAndGetsNoTexture) {
    auto sprite = DamagedInsideItsPixels();
    ASSERT_TRUE(sprite);
    int w = 0, h = 0;
    std::string error;
    const std::vector<uint8_t> shipped = ReadFile(kButton);
    // The expected size comes from the undamaged file, whose header the damaged copy shares.
    ASSERT_TRUE(Bitmap::ReadHeader(shipped.data(), shipped.size(), kButton, w, h, &error));
    EXPECT_EQ(sprite->Width(), w) << "the size is known from the header";
    EXPECT_EQ(sprite->Height(), h);

    HeadlessDevice device;
    UiPainter painter(&device);
    painter.Begin();
    // Taken before the first draw, so lines logged earlier by loading or by other tests are not
    // counted.
    const uint64_t since = Log::NextIndex();
    // The first call meets the damage and logs it; the second call and Image() below must fail
    // again without another line.
    EXPECT_FALSE(painter.TextureFor(*sprite));
    EXPECT_FALSE(painter.TextureFor(*sprite));
    EXPECT_TRUE(sprite->Image().Empty());
    int logged = 0;
    for (const LogLine& line : Log::LinesSince(since)) {
        if (line.level == LogLevel::Error &&
            line.text.find("sprite 'Button'") != std::string::npos &&
            line.text.find(kButton) != std::string::npos) {
            ++logged;
        }
    }
    EXPECT_EQ(logged, 1) << "the damage is logged once, naming the sprite and its file";
}

TEST(SpriteFile, AnImageOfAPictureThatCannotBeDecodedDrawsNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> sprite;
        size_t quads;
    };
    std::string error;
    // A sprite that fails to decode must not be treated like no sprite: the null one still draws
    // its plain quad, the damaged one draws none.
    Case cases[] = {
        {"shipped", Sprite::FromFile(ReadFile(kButton), kButton, &error), 1},
        {"damaged inside its pixels", DamagedInsideItsPixels(), 0},
        {"no picture: the plain colour", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        GameObject* o = scene.CreateObject("Picture");
        auto* image = o->AddComponent<Image>();
        image->SetSprite(c.sprite);
        // New for each case, so the recorded quads belong to this image alone. The device is
        // declared first and so outlives the painter that uses it.
        HeadlessDevice device;
        UiPainter painter(&device);
        // Recording is switched on before Draw, as the count below depends on the quads being
        // kept.
        painter.SetRecording(true);
        painter.Begin();
        image->Draw(painter, UiRect{{0.0f, 0.0f}, {100.0f, 50.0f}}, 1.0f, 1.0f);
        EXPECT_EQ(painter.RecordedQuads().size(), c.quads);
    }
}

}  // namespace
}  // namespace engine
