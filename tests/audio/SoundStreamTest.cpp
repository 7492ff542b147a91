// The music streamed as it plays: every frame a stream gives, read on across its blocks, after a
// jump, around a loop's wrap and through the mixer, is the whole decode's, sample for sample,
// while the stream holds a few blocks of samples instead of the track's.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundStream.h"

namespace engine {
namespace {

const std::string kShippedAudio = std::string(BULWARK_SHIPPED_CONTENT) + "/audio";
constexpr size_t kBlock = SoundStream::kBlockFrames;

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Track {
    std::shared_ptr<SoundClip> streamed;  // as the catalogue keeps it
    std::shared_ptr<SoundClip> whole;     // decoded at once
};

Track LoadTrack(const std::string& file) {
    const std::vector<uint8_t> bytes = ReadFile(file);
    std::string error;
    Track t;
    t.streamed = ReadOggEncoded(bytes.data(), bytes.size(), file, &error, kStreamedClipSeconds);
    EXPECT_TRUE(t.streamed) << error;
    t.whole = DecodeOgg(bytes.data(), bytes.size(), file, &error);
    EXPECT_TRUE(t.whole) << error;
    return t;
}

// Reads frames [from, to) of the stream and says where the first one differs from the whole
// decode (npos: none).
size_t FirstDifference(SoundStream& stream, const SoundClip& whole, size_t from, size_t to) {
    const size_t ch = static_cast<size_t>(whole.channels);
    for (size_t i = from; i < to; ++i) {
        if (std::memcmp(stream.Frame(i), whole.samples.data() + i * ch, ch * sizeof(float)) != 0)
            return i;
    }
    return std::string::npos;
}

std::vector<std::string> ShippedFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kShippedAudio)) {
        if (entry.path().extension() == ".ogg") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SoundStreamTest, TheMusicIsStreamedAndEveryEffectDecodedWhole) {
    size_t music = 0, effects = 0;
    for (const std::string& file : ShippedFiles()) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = ReadFile(file);
        std::string error;
        auto clip = ReadOggEncoded(bytes.data(), bytes.size(), file, &error, kStreamedClipSeconds);
        ASSERT_TRUE(clip) << error;
        const bool isMusic = std::filesystem::path(file).filename().string().starts_with("BG_");
        EXPECT_EQ(clip->Streamed(), isMusic) << clip->Length() << " s";
        (isMusic ? music : effects) += 1;
    }
    EXPECT_EQ(music, 5u);
    EXPECT_GT(effects, 40u);
}

// Every shipped track from its first frame to its last: the blocks join without a seam and the
// length is the whole decode's.
TEST(SoundStreamTest, AStreamReadOnGivesTheWholeDecodeAcrossItsBlocks) {
    for (const std::string& file : ShippedFiles()) {
        if (!std::filesystem::path(file).filename().string().starts_with("BG_")) continue;
        SCOPED_TRACE(file);
        const Track t = LoadTrack(file);
        ASSERT_TRUE(t.streamed && t.whole);
        ASSERT_TRUE(t.streamed->Streamed());
        ASSERT_EQ(t.streamed->Frames(), t.whole->Frames());
        ASSERT_TRUE(t.streamed->Decode()) << "a streamed clip decodes nothing";
        EXPECT_TRUE(t.streamed->samples.empty());
        auto stream = SoundStream::Open(*t.streamed);
        ASSERT_TRUE(stream);
        EXPECT_EQ(FirstDifference(*stream, *t.whole, 0, t.whole->Frames()), std::string::npos);
        EXPECT_EQ(stream->Jumps(), 0u) << "reading on never seeks";
        EXPECT_GT(stream->BlocksDecoded(), t.whole->Frames() / kBlock);
        // A few blocks of samples instead of the track's.
        EXPECT_LT(stream->BufferBytes() * 100, t.whole->samples.size() * sizeof(float));
    }
}

// Jumps: to a frame inside a block, back to the start as a loop wraps (the head block read
// first, then the decoder back at the start once), and to a frame before the ring.
TEST(SoundStreamTest, AStreamGivesTheWholeDecodeAfterEveryJump) {
    const Track t = LoadTrack(kShippedAudio + "/BG_LoginMenu.ogg");
    ASSERT_TRUE(t.streamed && t.whole);
    const size_t n = t.whole->Frames();
    auto stream = SoundStream::Open(*t.streamed);
    ASSERT_TRUE(stream);
    const struct {
        const char* what;
        size_t from, to;
        size_t jumps;  // made by then
    } reads[] = {
        {"into the middle, off a block's edge", n / 2 + 777, n / 2 + 777 + 3 * kBlock + 5, 1},
        {"on to the end", n / 2 + 777 + 3 * kBlock + 5, n, 1},
        {"the loop's wrap: the head block, kept", 0, kBlock, 1},
        {"past the head: back at the start once", kBlock, 6 * kBlock + 11, 2},
        {"behind the ring", 100, 3 * kBlock, 3},  // within the head, then a jump past it
        {"a second ahead: further than is worth decoding on", 44100, 44100 + 2 * kBlock, 4},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(FirstDifference(*stream, *t.whole, r.from, r.to), std::string::npos);
        EXPECT_EQ(stream->Jumps(), r.jumps);
    }
    // Past the end (a wrong position) is silence, not a read out of bounds.
    const float* past = stream->Frame(n + 10);
    EXPECT_EQ(past[0], 0.0f);
    EXPECT_EQ(past[1], 0.0f);
}

// A file cut short after the catalogue read it: what is there plays as decoded, then silence.
TEST(SoundStreamTest, AFileCutShortPlaysWhatItHoldsThenSilence) {
    const std::string file = kShippedAudio + "/BG_Worldmap.ogg";
    std::vector<uint8_t> bytes = ReadFile(file);
    std::string error;
    auto whole = DecodeOgg(bytes.data(), bytes.size(), file, &error);
    ASSERT_TRUE(whole) << error;
    auto clip = ReadOggEncoded(bytes.data(), bytes.size(), file, &error, kStreamedClipSeconds);
    ASSERT_TRUE(clip) << error;
    clip->encoded->bytes.resize(bytes.size() / 3);
    auto stream = SoundStream::Open(*clip);
    ASSERT_TRUE(stream);
    EXPECT_EQ(FirstDifference(*stream, *whole, 0, 5 * kBlock), std::string::npos);
    size_t silent = 0;
    for (size_t i = 0; i < clip->Frames(); i += 97)
        silent += stream->Frame(i)[0] == 0.0f && stream->Frame(i)[1] == 0.0f ? 1 : 0;
    EXPECT_GT(silent * 97, clip->Frames() / 2) << "the missing part is not silent";
}

// What a player hears: the mixer playing the streamed track, looped, from a second before its
// end, is the mixer playing the whole decode, buffer for buffer, through the wrap; a headless
// advance and a new position on the way change nothing.
TEST(SoundStreamTest, TheMixerPlaysAStreamedTrackAsTheWholeDecode) {
    const Track t = LoadTrack(kShippedAudio + "/BG_InBattle_Audio.ogg");
    ASSERT_TRUE(t.streamed && t.whole);
    Mixer streamedMixer({4, 48000, 2, 1.0f});
    Mixer wholeMixer({4, 48000, 2, 1.0f});
    SoundSource streamed(streamedMixer), whole(wholeMixer);
    const double length = t.whole->Length();
    streamed.SetClip(t.streamed);
    whole.SetClip(t.whole);
    for (SoundSource* s : {&streamed, &whole}) {
        s->SetLoop(true);
        s->SetVolume(0.7f);
        s->SetTime(length - 1.0);
        s->Play();
    }
    std::vector<float> a(1024 * 2), b(1024 * 2);
    auto render = [&](int buffers) {
        for (int i = 0; i < buffers; ++i) {
            streamedMixer.Render(a.data(), 1024);
            wholeMixer.Render(b.data(), 1024);
            ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
                << "buffer " << i << " at " << whole.Time() << " s";
        }
    };
    render(120);  // 2.5 s: the wrap, the head block and on past it
    EXPECT_TRUE(streamed.IsPlaying());
    EXPECT_NEAR(streamed.Time(), 1.56, 0.01);
    streamedMixer.Advance(3.25);
    wholeMixer.Advance(3.25);
    render(20);
    streamed.SetTime(20.0);
    whole.SetTime(20.0);
    render(20);
}

}  // namespace
}  // namespace engine
