#pragma once
// A long clip (the music) played from its Ogg file without decoding it whole: a decoder over the
// file's bytes and a small ring of the frames decoded last, refilled a block at a time as the
// mixer reads on. The clip's first block is kept aside, so a loop that wraps to the start reads
// it at once and the decoder goes back to the start only when the loop has played it. Frames
// are the whole decode's, sample for sample; a jump (a new position, a loop) moves the decoder
// to the exact frame. The work per read is bounded by a block, and nothing is allocated after
// Open, so the mixer reads it inside the device's callback. Not thread-safe: the mixer calls it
// under its lock.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/SoundClip.h"

struct stb_vorbis;

namespace engine {

class SoundStream {
public:
    // Frames decoded at a time; the ring holds four blocks, the head one.
    static constexpr size_t kBlockFrames = 2048;

    // A stream over a clip kept encoded; null when its file cannot be opened (the catalogue
    // checked its header, so only a file damaged since, or memory, fails here).
    static std::unique_ptr<SoundStream> Open(const SoundClip& clip);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Frame `i`: the clip's channel count of samples. Frames past what the file holds (a file
    // cut short) are silence. The pointer is good until the next call.
    const float* Frame(size_t i);

    int Channels() const { return channels_; }
    // Blocks decoded and jumps made so far (what streaming cost).
    size_t BlocksDecoded() const { return blocks_; }
    size_t Jumps() const { return jumps_; }
    // Bytes of decoded samples held (the ring and the head block).
    size_t BufferBytes() const { return (ring_.size() + head_.size()) * sizeof(float); }

private:
    SoundStream() = default;
    // Moves the decoder so that the next frame it gives is `frame`.
    void JumpTo(size_t frame);
    // Decodes the next block into the ring; false once the file has no more.
    bool DecodeBlock();

    std::shared_ptr<SoundClip::Encoded> file_;  // keeps the bytes the decoder reads alive
    stb_vorbis* decoder_ = nullptr;
    int channels_ = 0;
    size_t capacity_ = 0;  // ring frames
    std::vector<float> ring_;
    std::vector<float> head_;  // frames [0, headFrames_)
    size_t headFrames_ = 0;
    size_t begin_ = 0;  // the ring holds frames [begin_, end_)
    size_t end_ = 0;    // the next frame the decoder gives
    bool exhausted_ = false;
    std::vector<float> silence_;
    size_t blocks_ = 0;
    size_t jumps_ = 0;
};

}  // namespace engine
