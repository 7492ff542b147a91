// Ogg Theora films: the shipped introductions decode whole (size, rate, every frame, the sound
// track), and broken files are refused with their name and the reason, or play what is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/video/OggVideo.h"

namespace engine {
namespace {

// Reads a whole file as raw bytes, because binary mode keeps line-end translation from altering
// them. A path that can't be opened yields an empty string instead of an error, so the tests check
// the result before relying on it.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::filesystem::path kContent = BULWARK_SHIPPED_CONTENT;

TEST(OggVideo, TheShippedIntroductionsDecodeWholeWithTheirSound) {
    for (const char* name : {"video/Intro_English.ogv", "video/Intro_Korean.ogv"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto video = OggVideo::Open(Read(kContent / name), name, error);
        ASSERT_TRUE(video) << error;
        EXPECT_EQ(video->Width(), 540);
        EXPECT_EQ(video->Height(), 960);
        EXPECT_DOUBLE_EQ(video->FrameRate(), 24.0);
        EXPECT_GT(video->Length(), 20.0);
        ASSERT_TRUE(video->HasSound());

        int64_t decoded = 0;
        double darkest = 255, brightest = 0;
        while (video->DecodeNext()) {
            ++decoded;
            EXPECT_EQ(video->CurrentFrame(), decoded - 1);
            // The count has already been raised, so a remainder of 1 picks frames 0, 48, 96 and so
            // on, one every two seconds at 24 frames per second. Frame 0 has to be among them for
            // the check on the black opening.
            if (decoded % 48 == 1) {
                darkest = std::min(darkest, video->MeanLuma());
                brightest = std::max(brightest, video->MeanLuma());
            }
        }
        EXPECT_EQ(decoded, video->FrameCount());
        EXPECT_LT(darkest, 30.0) << "it opens from black";
        EXPECT_GT(brightest, 50.0) << "and shows pictures";
        // Read after DecodeNext has returned false: the picture buffer must still have its full
        // size, four bytes for each pixel.
        EXPECT_EQ(video->Rgba().size(), 540u * 960u * 4u);

        auto sound = video->DecodeSound(error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->channels, 1);
        EXPECT_NEAR(sound->Length(), video->Length(), 0.2);
        int16_t peak = 0;
        for (int16_t s : sound->samples)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        EXPECT_GT(peak, 3000) << "a sound track that can be heard";

        // Rewinding from the end goes to before the first frame, hence -1. It takes another
        // DecodeNext to reach frame 0.
        video->Rewind();
        EXPECT_EQ(video->CurrentFrame(), -1);
        ASSERT_TRUE(video->DecodeNext());
        EXPECT_EQ(video->CurrentFrame(), 0);
    }
}

TEST(OggVideo, FilesThatAreNoFilmAreRefusedWithTheirNameAndWhy) {
    const std::string film = Read(kContent / "video/Intro_English.ogv");
    // Stops here if the film could not be read, and makes sure that the first 3000 bytes used
    // below are a real cut and not the whole file.
    ASSERT_GT(film.size(), 10000u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The cases get further into opening one by one: the first two are not Ogg at all, the third
    // is an Ogg container without pictures, and the last has its beginning intact but ends too
    // early.
    const Case cases[] = {
        {"an empty file", "", "not an Ogg file"},
        {"text", "this is not a film at all", "not an Ogg file"},
        {"sound only", Read(kContent / "audio/Click_Audio.ogg"), "no Theora video track"},
        {"cut inside the headers", film.substr(0, 3000), "Theora"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OggVideo::Open(c.bytes, "broken.ogv", error)) << c.what;
        // Open receives bytes, not a path, so the name passed beside them is the only source for
        // the one in the message.
        EXPECT_NE(error.find("broken.ogv"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(OggVideo, ADamagedOrCutFilmPlaysWhatIsLeft) {
    std::string film = Read(kContent / "video/Intro_English.ogv");
    // Damage bytes in the middle (a page's checksum fails, the page is skipped) and cut the end.
    for (size_t i = film.size() / 2; i < film.size() / 2 + 64; ++i)
        film[i] = static_cast<char>(film[i] ^ 0x5A);
    // The cut comes after the damage and leaves it inside the kept part. With 1000 bytes, 500 to
    // 563 are changed and 0 to 749 remain, so decoding has to get past the bad bytes and then meet
    // the early end.
    film.resize(film.size() * 3 / 4);
    std::string error;
    auto video = OggVideo::Open(film, "damaged.ogv", error);
    ASSERT_TRUE(video) << error;
    int64_t decoded = 0;
    // The limit of 10000 ends the loop even if DecodeNext never reports the end.
    while (video->DecodeNext() && decoded < 10000)
        ++decoded;
    EXPECT_GT(decoded, 100);
    EXPECT_LT(decoded, 768);
}

}  // namespace
}  // namespace engine
