// Decoding WAV and Ogg Vorbis clips, and the errors for corrupt or unsupported files.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/audio/SoundClip.h"

namespace engine {
namespace {

// Checks the sound decoders on bytes built in memory and on Ogg files read from disk. The WAV
// tests write a whole file byte by byte with MakeWav, so each knows the exact offset at which to
// cut it or insert a chunk, and compare the decoded floats with values worked out by hand. The
// corrupt inputs go through DecodeSound, which has to tell the format from the bytes, and are
// judged by the text of the error. The Ogg tests decode real files, and compare a clip kept
// encoded with the same bytes decoded at once.
const std::string kData = BULWARK_AUDIO_TEST_DATA;
const std::string kShippedContent = BULWARK_SHIPPED_CONTENT;

// A file that cannot be opened gives an empty vector rather than an error, so a wrong path shows
// up later, in the test that uses the bytes.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first, as WAV stores its numbers, whatever the byte order of the host: 0x4000 becomes
// 00 40.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low byte first as in Put16: 8000 is 0x1F40 and becomes 40 1F 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so a shorter tag must be filled with spaces,
// as "fmt " is.
void PutTag(std::vector<uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// A WAV file with the given encoding holding `samples` (already encoded bytes).
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size counts all that follows this field: 4 bytes of "WAVE", 24 of format chunk, 8
    // of data chunk header, then the samples.
    Put32(b, static_cast<uint32_t>(36 + data.size()));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    // The format chunk's body: two 16-bit fields, two 32-bit ones and two more 16-bit ones make 16
    // bytes.
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, multiplied out before the division so that sample sizes under 8 bits
    // count: 8000 Hz mono at 4 bits gives 4000. 16-bit stereo gives 32000.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    // This tag starts at byte 36 and the samples at byte 44; the tests that cut or extend the file
    // rely on these offsets.
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// One encoding: the raw sample bytes and the floats they must decode to, with the channels
// interleaved in both.
struct WavCase {
    const char* name;
    uint16_t format, channels, bits;
    std::vector<uint8_t> data;
    std::vector<float> expected;
};

// The parameterised runs are listed as Encodings/WavDecodeTest, so the plain TEST of the same name
// further down is a suite apart and takes no parameter.
class WavDecodeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, DecodesEveryEncoding) {
    const WavCase& c = GetParam();
    std::vector<uint8_t> file = MakeWav(c.format, c.channels, 8000, c.bits, c.data);
    std::string error;
    auto clip = DecodeWav(file.data(), file.size(), "clip.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->channels, c.channels);
    // Stops here on a wrong count, since the loop below indexes the decoded samples by the
    // expected ones.
    ASSERT_EQ(clip->samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_NEAR(clip->samples[i], c.expected[i], 1e-4f) << i;
}

// Copies the floats as they lie in memory, which matches the file's byte order on a little-endian
// host.
std::vector<uint8_t> FloatBytes(std::vector<float> v) {
    std::vector<uint8_t> b(v.size() * 4);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

// Integers are scaled by half their range, with 8-bit samples centred on 128: 192 gives (192 -
// 128) / 128 = 0.5, and the 16-bit 0xC000 is -16384, giving -16384 / 32768 = -0.5. The runs are
// numbered because the case names hold spaces and hyphens, which GoogleTest does not accept in a
// test name.
INSTANTIATE_TEST_SUITE_P(
    Encodings, WavDecodeTest,
    ::testing::Values(
        WavCase{"8-bit unsigned", 1, 1, 8, {128, 255, 0, 192}, {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
        WavCase{"16-bit stereo",
                1,
                2,
                16,
                {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80},
                {0.5f, -0.5f, 32767 / 32768.0f, -1.0f}},
        WavCase{"24-bit", 1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0}, {0.5f, -0.25f}},
        WavCase{"32-bit integer", 1, 1, 32, {0x00, 0x00, 0x00, 0x20}, {0.25f}},
        WavCase{"32-bit float", 3, 1, 32, FloatBytes({0.125f, -0.75f}), {0.125f, -0.75f}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(WavDecodeTest, SkipsUnknownChunksAndOddPadding) {
    std::vector<uint8_t> file = MakeWav(1, 1, 8000, 16, {0x00, 0x40});
    // Insert a LIST chunk with an odd size (padded) between fmt and data.
    std::vector<uint8_t> list;
    PutTag(list, "LIST");
    // The size says 3 and leaves out the pad byte that follows; a reader that stepped on by 3
    // alone would look for the next tag one byte early.
    Put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    // Byte 36 is the end of the 12-byte RIFF header and the 24-byte format chunk.
    file.insert(file.begin() + 36, list.begin(), list.end());
    std::string error;
    auto clip = DecodeWav(file.data(), file.size(), "list.wav", &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->samples.size(), 1u);
    EXPECT_NEAR(clip->samples[0], 0.5f, 1e-4f);
}

// The bytes come from a function, so they are built, or read from disk, when the test runs and not
// while the table is set up. `part` is the piece of the error message that tells this fault from
// the others.
struct CorruptCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    const char* part;
};

class CorruptSoundTest : public ::testing::TestWithParam<CorruptCase> {};

// Every case passes the same name with a neutral extension, so the name gives no hint of the
// format.
TEST_P(CorruptSoundTest, ErrorNamesTheFileAndTheFault) {
    const CorruptCase& c = GetParam();
    std::vector<uint8_t> bytes = c.make();
    std::string error;
    auto clip = DecodeSound(bytes.data(), bytes.size(), "sounds/Shout.bin", &error);
    EXPECT_FALSE(clip) << c.name;
    EXPECT_NE(error.find("sounds/Shout.bin"), std::string::npos) << error;
    EXPECT_NE(error.find(c.part), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CorruptSoundTest,
    ::testing::Values(CorruptCase{"empty", [] { return std::vector<uint8_t>{}; },
                                  "neither a WAV nor an Ogg"},
                      CorruptCase{"text",
                                  [] {
                                      return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
                                  },
                                  "neither a WAV nor an Ogg"},
                      CorruptCase{"RIFF without WAVE",
                                  [] {
                                      return std::vector<uint8_t>{'R', 'I', 'F', 'F', 0,   0,
                                                                  0,   0,   'A', 'V', 'I', ' '};
                                  },
                                  "no RIFF/WAVE header"},
                      CorruptCase{"no data chunk",
                                  [] {
                                      auto b = MakeWav(1, 1, 8000, 16, {});
                                      // Keeps the RIFF header and the format chunk, and drops even
                                      // the data chunk's tag.
                                      b.resize(36);
                                      return b;
                                  },
                                  "no data chunk"},
                      CorruptCase{"format chunk cut short",
                                  [] {
                                      auto b = MakeWav(1, 1, 8000, 16, {1, 2});
                                      // The format chunk's body starts at byte 20, so only 4 of
                                      // its 16 bytes remain.
                                      b.resize(24);
                                      return b;
                                  },
                                  "cut short"},
                      CorruptCase{"compressed encoding",
                                  [] {
                                      return MakeWav(2, 1, 8000, 4, {1, 2});
                                  },
                                  "unsupported encoding"},
                      CorruptCase{"zero channels",
                                  [] {
                                      // The bytes per frame in the header come out as 0 too, so a
                                      // decoder dividing by either would divide by zero.
                                      return MakeWav(1, 0, 8000, 16, {1, 2});
                                  },
                                  "0 channels"},
                      CorruptCase{"absurd rate",
                                  [] {
                                      return MakeWav(1, 1, 5, 16, {1, 2});
                                  },
                                  "sample rate"},
                      CorruptCase{"Ogg page of garbage",
                                  [] {
                                      std::vector<uint8_t> b = {'O', 'g', 'g', 'S'};
                                      // Only the first four bytes mark it as Ogg; the other 296
                                      // are filler.
                                      b.resize(300, 0x5A);
                                      return b;
                                  },
                                  "not a Vorbis stream"},
                      CorruptCase{"Ogg cut after the headers",
                                  [] {
                                      auto b = ReadFile(kData + "/tone_440hz_half_second.ogg");
                                      // Enough remains to be taken for Vorbis, so the error
                                      // differs from the one for garbage.
                                      b.resize(180);
                                      return b;
                                  },
                                  "corrupt"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(OggDecodeTest, DecodesMonoAndStereoStreams) {
    const struct {
        const char* file;
        int rate, channels;
        double length;
        float peak;  // generated at half volume
    } cases[] = {{"tone_440hz_half_second.ogg", 22050, 1, 0.5, 0.5f},
                 {"stereo_tone_1s.ogg", 44100, 2, 1.0, 0.5f}};
    for (const auto& c : cases) {
        std::string error;
        auto clip = LoadSoundClip(kData + "/" + c.file, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->sampleRate, c.rate) << c.file;
        EXPECT_EQ(clip->channels, c.channels) << c.file;
        // Lengths are in seconds; 0.01 allows about 220 frames at 22050 Hz.
        EXPECT_NEAR(clip->Length(), c.length, 0.01) << c.file;
        float peak = 0.0f;
        for (float s : clip->samples)
            peak = std::max(peak, std::abs(s));
        // Vorbis is lossy, so the peak only comes near the level the tone was generated at.
        EXPECT_NEAR(peak, c.peak, 0.08f) << c.file;
    }
}

// The catalogue keeps Ogg sounds encoded until they are first played: before that the length
// comes from the stream's header and must be what decoding gives (cutscenes time their pages by
// it), and the samples must be those of decoding at once. Every shipped sound and the test files.
TEST(OggDecodeTest, AClipKeptEncodedHasItsLengthAtOnceAndItsSamplesWhenDecoded) {
    std::vector<std::string> files = {kData + "/tone_440hz_half_second.ogg",
                                      kData + "/stereo_tone_1s.ogg"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kShippedContent)) {
        if (entry.path().extension() == ".ogg") files.push_back(entry.path().string());
    }
    // The two test files alone would let the loop pass; this fails when the shipped content is not
    // found.
    ASSERT_GT(files.size(), 20u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = ReadFile(file);
        std::string error;
        auto eager = DecodeOgg(bytes.data(), bytes.size(), file, &error);
        ASSERT_TRUE(eager) << error;
        // No streaming length is passed here, unlike in the stream tests, so long music tracks are
        // decoded whole as well.
        auto kept = ReadOggEncoded(bytes.data(), bytes.size(), file, &error);
        ASSERT_TRUE(kept) << error;
        EXPECT_TRUE(kept->samples.empty()) << "decoded before its first use";
        EXPECT_EQ(kept->sampleRate, eager->sampleRate);
        EXPECT_EQ(kept->channels, eager->channels);
        EXPECT_EQ(kept->Frames(), eager->Frames());
        ASSERT_TRUE(kept->Decode(&error)) << error;
        EXPECT_TRUE(kept->Decode()) << "a second decode is the first one's";
        EXPECT_EQ(kept->Frames(), eager->Frames());
        // Compared exactly, without a tolerance: decoding later must not change a single sample.
        EXPECT_EQ(kept->samples, eager->samples);
    }
}

TEST(OggDecodeTest, AClipKeptEncodedThatCannotBeDecodedSaysSoAndPlaysNothing) {
    std::vector<uint8_t> bytes = ReadFile(kData + "/stereo_tone_1s.ogg");
    std::string error;
    // A header that is not Vorbis is refused at once, as when decoding at once.
    std::vector<uint8_t> noVorbis = bytes;
    // The first Ogg page has a 27-byte header and a one-entry segment table, so the Vorbis
    // identification packet starts at byte 28. The page's own tag stays whole.
    std::memset(noVorbis.data() + 28, 0, 40);
    EXPECT_FALSE(ReadOggEncoded(noVorbis.data(), noVorbis.size(), "bad.ogg", &error));
    EXPECT_NE(error.find("bad.ogg"), std::string::npos) << error;
    // A stream whose audio pages are gone passes the header and fails when decoded.
    std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 4000);
    auto kept = ReadOggEncoded(headerOnly.data(), headerOnly.size(), "cut.ogg", &error);
    // Where byte 4000 falls depends on the size of this file's headers, so a cut that does not
    // give the wanted state skips the test instead of failing it.
    if (!kept) GTEST_SKIP() << "the cut falls inside the header: " << error;
    // Still holds the message from the refused header above; cleared so that what is checked below
    // comes from Decode.
    error.clear();
    if (kept->Decode(&error)) GTEST_SKIP() << "the cut left some audio";
    EXPECT_NE(error.find("cut.ogg"), std::string::npos) << error;
    // A failed decode must leave no frames to play, whatever length the clip gave before.
    EXPECT_EQ(kept->Frames(), 0u);
}

TEST(OggDecodeTest, MissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(LoadSoundClip(kData + "/NoSuchClip.ogg", &error));
    EXPECT_NE(error.find("NoSuchClip.ogg"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
