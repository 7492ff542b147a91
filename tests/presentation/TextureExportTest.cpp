// Baked textures written to files: EXR keeps every half float (read back here and, where ffmpeg
// is installed, by an independent decoder), PNG keeps 0..1 in 8 bits, damaged EXR files are
// refused with their name, and the baker writes into SaveImages/ of the data folder only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "PresentationFixture.h"
#include "TestModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/presentation/AnimatorTextureBaker.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/TextureExport.h"

namespace game::testing {
namespace {

// Fills the channels with different ranges, so a mix-up of channels shows: red within 40 of zero,
// green within 0.4 and blue within 4000, all inside the finite range of a half. Alpha is 0 on even
// rows and 1 on odd ones, which exposes shifted rows. A fixed seed makes a failure repeatable.
HalfTexture RandomTexture(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(-40.0f, 40.0f);
    HalfTexture t(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            t.Set(x, y, {value(rng), value(rng) * 0.01f, value(rng) * 100.0f, y % 2 ? 1.0f : 0.0f});
    }
    return t;
}

class TextureExportTest : public PresentationFixture {};

TEST(HalfFloatTest, SingleFloatsRoundToTheNearestHalfTiesToEven) {
    // Between 2048 and 4096 halves lie 2 apart. So 2049 is a tie between 2048 (0x6800) and 2050
    // (0x6801) and goes to the even 0x6800, while 2051 goes up to 0x6802. 65520 is halfway from
    // the largest half, 65504, to 65536 and overflows. 0x1.ffcp-15 is halfway from the largest
    // subnormal to the smallest normal and lands on the normal.
    const struct {
        float value;
        uint16_t half;
    } cases[] = {
        {1.0f, 0x3c00},      {-2.5f, 0xc100},        {0.15f, 0x30cd},
        {0.1f, 0x2e66},      {65504.0f, 0x7bff},     {65520.0f, 0x7c00},  // rounds up to infinity
        {2049.0f, 0x6800},   {2051.0f, 0x6802},  // ties go to the even neighbour
        {0x1p-24f, 0x0001},  {0x1.8p-24f, 0x0002},   {0x1p-25f, 0x0000},  // subnormal halves
        {-0x1p-26f, 0x8000}, {0x1.ffcp-15f, 0x0400},                      // up into the normals
        {-INFINITY, 0xfc00}, {0.0f, 0x0000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
        // Infinities, whose exponent bits are all set, are left out of the way back; the finite
        // halves must survive it unchanged.
        if ((c.half & 0x7c00) != 0x7c00) {
            EXPECT_EQ(FloatToHalf(HalfToFloat(c.half)), c.half);
        }
    }
    // NaN has many bit patterns, so no exact value is expected: the exponent must be full and the
    // mantissa not zero, as a zero mantissa would mean infinity.
    EXPECT_EQ(FloatToHalf(NAN) & 0x7c00, 0x7c00);
    EXPECT_NE(FloatToHalf(NAN) & 0x03ff, 0);
}

TEST_F(TextureExportTest, ExrKeepsEveryHalfFloat) {
    // Heights below, at and past the 16 lines of a compressed block; a flat texture compresses,
    // a noisy one may be stored as it is.
    const struct {
        int w, h;
        bool flat;
    } cases[] = {{1, 1, false}, {10, 17, false}, {300, 40, false}, {64, 16, true}, {7, 33, true}};
    // Heights 17 and 33 leave a last block of a single line, 40 leaves one of 8 lines, and 1 never
    // fills a block.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        HalfTexture texture = c.flat ? HalfTexture(c.w, c.h) : RandomTexture(c.w, c.h, 7);
        if (c.flat) {
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    texture.Set(x, y, {0.5f, 0.25f, -1.0f, 1.0f});
        }
        const std::filesystem::path file = DataFolder() / "texture.exr";
        std::string error;
        ASSERT_TRUE(WriteExr(texture, file, &error)) << error;
        HalfTexture back;
        ASSERT_TRUE(ReadExr(file, back, &error)) << error;
        EXPECT_EQ(back.width, c.w);
        EXPECT_EQ(back.height, c.h);
        // Compares the stored texels, already rounded to half when they were set, so the match
        // must be exact and needs no tolerance.
        EXPECT_EQ(back.texels, texture.texels);
        // For 64 x 16 the limit is 8192 / 4 + 400 = 2448 bytes, against 8192 bytes of raw texels;
        // the 400 leaves room for the header and tables.
        if (c.flat) {
            // Compression did its work: far smaller than 8 bytes a texel.
            EXPECT_LT(std::filesystem::file_size(file),
                      static_cast<uintmax_t>(c.w * c.h * 8 / 4 + 400));
        }
    }
}

TEST_F(TextureExportTest, AnIndependentDecoderReadsTheSameValues) {
    // The shell reports a missing program as a non-zero status, so the test is skipped there
    // instead of failing.
    if (std::system("ffmpeg -hide_banner -loglevel error -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    const HalfTexture texture = RandomTexture(40, 20, 3);
    const std::filesystem::path exr = DataFolder() / "bake.exr";
    const std::filesystem::path raw = DataFolder() / "bake.raw";
    std::string error;
    ASSERT_TRUE(WriteExr(texture, exr, &error)) << error;
    // The pixel format asks for planar 32-bit floats. A float holds any half exactly, which is why
    // the values below are compared with EXPECT_EQ.
    const std::string cmd = "ffmpeg -hide_banner -loglevel error -y -i '" + exr.string() +
                            "' -f rawvideo -pix_fmt gbrapf32le '" + raw.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> planes(static_cast<size_t>(40 * 20 * 4));
    in.read(reinterpret_cast<char*>(planes.data()),
            static_cast<std::streamsize>(planes.size() * 4));
    // A file shorter than 40 * 20 * 4 floats, or 12800 bytes, leaves the stream in a failed state
    // and stops the test here.
    ASSERT_TRUE(in);
    // Planes G, B, R, A, each row 0 first.
    const size_t plane = 40 * 20;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const glm::vec4 v = texture.At(x, y);
            // Texel (3, 2) has index 83 in each plane, so its red value sits at 83 + 2 * 800 =
            // 1683.
            const size_t i = static_cast<size_t>(y) * 40 + x;
            EXPECT_EQ(planes[i + 2 * plane], v.r) << x << "," << y;
            EXPECT_EQ(planes[i], v.g) << x << "," << y;
            EXPECT_EQ(planes[i + plane], v.b) << x << "," << y;
            EXPECT_EQ(planes[i + 3 * plane], v.a) << x << "," << y;
        }
    }
}

TEST_F(TextureExportTest, PngKeepsZeroToOneInEightBits) {
    HalfTexture texture(3, 2);
    texture.Set(0, 0, {0.0f, 0.5f, 1.0f, 1.0f});
    texture.Set(1, 0, {-3.0f, 7.0f, 0.25f, 0.0f});
    texture.Set(2, 1, {0.125f, 0.875f, 0.75f, 1.0f});
    const std::filesystem::path file = DataFolder() / "bake.png";
    std::string error;
    ASSERT_TRUE(WritePng(texture, file, &error)) << error;
    engine::Bitmap image = engine::Bitmap::Load(file.string(), &error);
    ASSERT_EQ(image.width, 3) << error;
    // Values are scaled by 255 and rounded to the nearest: 0.5 gives 127.5 and so 128, 0.25 gives
    // 63.75 and so 64, and 0.875 gives 223.125 and so 223.
    EXPECT_EQ(image.At(0, 0), glm::u8vec4(0, 128, 255, 255));
    EXPECT_EQ(image.At(1, 0), glm::u8vec4(0, 255, 64, 0));  // clamped
    EXPECT_EQ(image.At(2, 1), glm::u8vec4(32, 223, 191, 255));
    // This texel was never set, so the expected zeros also fix what a new HalfTexture contains.
    EXPECT_EQ(image.At(0, 1), glm::u8vec4(0, 0, 0, 0));
}

TEST_F(TextureExportTest, DamagedExrFilesAreRefusedByName) {
    const std::filesystem::path good = DataFolder() / "good.exr";
    std::string error;
    ASSERT_TRUE(WriteExr(RandomTexture(20, 20, 1), good, &error)) << error;
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each case but the first two starts from the good file's bytes. The tiled one keeps the four
    // magic bytes and swaps the version field for one with the tiled flag; its string needs the
    // explicit length 4, because the literal contains zero bytes that would end it early.
    const struct {
        const char* name;
        std::string content;
        const char* why;
    } cases[] = {
        {"empty.exr", "", "not an OpenEXR file"},
        {"picture.exr", "\x89PNG\r\n\x1a\n........", "not an OpenEXR file"},
        {"header.exr", bytes.substr(0, 60), "cut short"},
        {"blocks.exr", bytes.substr(0, bytes.size() - 100), "damaged"},
        {"tiled.exr", bytes.substr(0, 4) + std::string("\x02\x02\x00\x00", 4) + bytes.substr(8),
         "only single-part scanline files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = DataFolder() / c.name;
        std::ofstream(file, std::ios::binary) << c.content;
        HalfTexture out(2, 2);
        // A marker texel in the target makes a partial overwrite visible when the read fails.
        out.Set(1, 1, {1, 2, 3, 4});
        const HalfTexture before = out;
        EXPECT_FALSE(ReadExr(file, out, &error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(out.texels, before.texels);  // left as it was
    }
    // The output parameter needs an object that can be written to; dereferencing the temporary
    // pointer gives one that lives until the call is over.
    EXPECT_FALSE(ReadExr(DataFolder() / "missing.exr", *std::make_unique<HalfTexture>(), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST_F(TextureExportTest, TheBakerSavesIntoSaveImagesOfTheDataFolder) {
    // Must come before the frames run, as this first call is what points Services' dataFolder at
    // the temporary folder.
    const std::filesystem::path data = DataFolder();
    engine::GameObject* root = scene.CreateObject("Arm");
    engine::GameObject* body = scene.CreateObject("Body", root);
    body->AddComponent<engine::SkinnedMeshRenderer>()->model =
        ModelAssetOf(MakeArmModel(0.4f), "Arm");
    auto* baker = root->AddComponent<AnimatorTextureBaker>();
    baker->clips = {"Lift"};
    baker->savePng = true;
    baker->saveExr = true;
    // Log checks start at this index, so messages of earlier tests can't satisfy them.
    const uint64_t since = engine::Log::NextIndex();
    // The bake and its files are expected within these two frames; nothing asks the baker to start
    // explicitly.
    Frames(2);
    ASSERT_TRUE(baker->IsDone());
    const std::filesystem::path folder = data / "SaveImages";
    EXPECT_TRUE(engine::Log::Contains("SaveImages: " + folder.string(), since));
    for (const char* file : {"_Arm.Lift.posTex.png", "_Arm.Lift.normTex.png",
                             "_Arm.Lift.posTex.exr", "_Arm.Lift.normTex.exr"})
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
    // The EXR holds the bake exactly.
    const BakedAnimation* bake = BakedAnimationLibrary::Get().Find("Arm", "Lift");
    ASSERT_TRUE(bake);
    HalfTexture back;
    std::string error;
    ASSERT_TRUE(ReadExr(folder / "_Arm.Lift.posTex.exr", back, &error)) << error;
    EXPECT_EQ(back.texels, bake->cpuPosition.texels);
    // Converting the normal texture directly must give the same texels as the copy the library
    // keeps, which covers the path without a file.
    HalfTexture converted;
    ASSERT_TRUE(baker->Convert(bake->normal, converted, &error)) << error;
    EXPECT_EQ(converted.texels, bake->cpuNormal.texels);

    // Names that would leave the folder are refused and write nothing.
    for (const char* name : {"../escape", "a/b", "", ".."}) {
        EXPECT_FALSE(baker->SaveInExr(bake->position, name)) << name;
    }
    EXPECT_TRUE(engine::Log::Contains("is not a plain file name", engine::LogLevel::Error, since));
    EXPECT_FALSE(std::filesystem::exists(data / "escape.exr"));
    EXPECT_FALSE(std::filesystem::exists(data / "_escape.exr"));
}

}  // namespace
}  // namespace game::testing
