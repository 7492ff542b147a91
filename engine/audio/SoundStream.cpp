#include "engine/audio/SoundStream.h"

#include <algorithm>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {
constexpr size_t kRingBlocks = 4;
}

std::unique_ptr<SoundStream> SoundStream::Open(const SoundClip& clip) {
    if (!clip.encoded || clip.channels < 1) return nullptr;
    const std::vector<uint8_t>& bytes = clip.encoded->bytes;
    int err = 0;
    stb_vorbis* v =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) return nullptr;
    std::unique_ptr<SoundStream> s(new SoundStream);
    s->file_ = clip.encoded;
    s->decoder_ = v;
    s->channels_ = clip.channels;
    s->capacity_ = kRingBlocks * kBlockFrames;
    const size_t ch = static_cast<size_t>(clip.channels);
    s->ring_.assign(s->capacity_ * ch, 0.0f);
    s->silence_.assign(ch, 0.0f);
    // The first block, kept for the loops' wraps; the ring then goes on from it.
    s->head_.assign(kBlockFrames * ch, 0.0f);
    while (s->headFrames_ < kBlockFrames) {
        const int n = stb_vorbis_get_samples_float_interleaved(
            v, clip.channels, s->head_.data() + s->headFrames_ * ch,
            static_cast<int>((kBlockFrames - s->headFrames_) * ch));
        if (n <= 0) {
            s->exhausted_ = true;
            break;
        }
        s->headFrames_ += static_cast<size_t>(n);
    }
    ++s->blocks_;
    s->begin_ = s->end_ = s->headFrames_;
    return s;
}

SoundStream::~SoundStream() {
    if (decoder_) stb_vorbis_close(decoder_);
}

void SoundStream::JumpTo(size_t frame) {
    ++jumps_;
    // Seeking is sample-exact: the decoder primes itself with the packet before the frame, so
    // what it gives from there is what a decode from the start gives.
    const int ok = frame == 0 ? stb_vorbis_seek_start(decoder_)
                              : stb_vorbis_seek(decoder_, static_cast<unsigned int>(frame));
    exhausted_ = ok == 0;
    begin_ = end_ = frame;
}

bool SoundStream::DecodeBlock() {
    if (exhausted_) return false;
    const size_t ch = static_cast<size_t>(channels_);
    // Into the ring where the next frame goes, without wrapping inside one call.
    const size_t slot = end_ % capacity_;
    const size_t room = std::min(kBlockFrames, capacity_ - slot);
    const int n = stb_vorbis_get_samples_float_interleaved(
        decoder_, channels_, ring_.data() + slot * ch, static_cast<int>(room * ch));
    if (n <= 0) {
        exhausted_ = true;
        return false;
    }
    ++blocks_;
    end_ += static_cast<size_t>(n);
    begin_ = std::max(begin_, end_ > capacity_ ? end_ - capacity_ : 0);
    return true;
}

const float* SoundStream::Frame(size_t i) {
    const size_t ch = static_cast<size_t>(channels_);
    if (i < headFrames_) return head_.data() + i * ch;
    // Behind what the ring holds, or further ahead than decoding on would be worth: a jump.
    if (i < begin_ || i >= end_ + capacity_) JumpTo(i);
    while (i >= end_) {
        if (!DecodeBlock()) return silence_.data();
    }
    return ring_.data() + (i % capacity_) * ch;
}

}  // namespace engine
