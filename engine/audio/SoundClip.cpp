/*
 * Turns WAV and Ogg Vorbis bytes into clips of interleaved float samples, either at once or on
 * first use. DecodeSound looks at the first four bytes and hands over to DecodeWav or DecodeOgg.
 * ReadOggEncoded only reads the stream's header and keeps the file; SoundClip::Decode later runs
 * the same OpenOgg and DecodeOpenOgg pair as DecodeOgg, once per shared Encoded. Failures come
 * back as null or false, with the reason in the caller's error string if it gave one.
 */
#include "engine/audio/SoundClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Built byte by byte, low byte first, so the pointer needs no alignment and the host's byte order
// does not matter.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The null has the clip type, so decoders can return it directly; helpers with another return type
// call this for the message alone.
std::shared_ptr<SoundClip> Fail(std::string* error, const std::string& name,
                                const std::string& why) {
    if (error) *error = "sound '" + name + "' is corrupt: " + why;
    return nullptr;
}

}  // namespace

std::shared_ptr<SoundClip> DecodeWav(const uint8_t* bytes, size_t size, const std::string& name,
                                     std::string* error) {
    // The size test comes first so the compares stay inside the buffer. The RIFF length at offset
    // 4 is not read: the chunk walk is bounded by `size`.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return Fail(error, name, "no RIFF/WAVE header");
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Chunks may come in any order and unknown ones are skipped; a repeated one replaces the
    // earlier values.
    while (pos + 8 <= size) {
        const uint32_t chunk = ReadU32(bytes + pos + 4);
        const uint8_t* body = bytes + pos + 8;
        const size_t avail = size - pos - 8;
        if (std::memcmp(bytes + pos, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk.
            if (chunk < 16 || chunk > avail)
                return Fail(error, name, "the format chunk is cut short");
            format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = ReadU32(body + 4);
            bits = ReadU16(body + 14);
            // An extensible chunk holds the real format code in the first two bytes of its
            // sub-format, at offset 24.
            if (format == 0xFFFE && chunk >= 40) format = ReadU16(body + 24);  // extensible
        } else if (std::memcmp(bytes + pos, "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(chunk, avail);  // tolerate a data size past the end
        }
        // Chunks are padded to an even length: a 5-byte body advances 8 + 5 + 1 = 14. A length
        // past the end moves `pos` beyond `size` and ends the walk.
        pos += 8 + static_cast<size_t>(chunk) + (chunk & 1);
    }
    if (channels == 0 && rate == 0) return Fail(error, name, "no format chunk");
    if (!data) return Fail(error, name, "no data chunk");
    // Together with the encoding check below, this keeps the frame size from being zero in the
    // division.
    if (channels < 1 || channels > 8)
        return Fail(error, name, std::to_string(channels) + " channels");
    if (rate < 1000 || rate > 384000)
        return Fail(error, name, "sample rate " + std::to_string(rate));
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        return Fail(error, name,
                    "unsupported encoding (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits)");
    }
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = channels;
    const size_t bytesPer = bits / 8;
    // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2
    // frames, so 4 samples.
    const size_t frames = dataSize / (bytesPer * channels);
    clip->samples.resize(frames * channels);
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        const uint8_t* p = data + i * bytesPer;
        float v = 0.0f;
        if (flt) {
            std::memcpy(&v, p, 4);
        } else if (bits == 8) {
            // 8-bit samples are unsigned around 128: 0 becomes -1.0, 128 becomes 0 and 255 about
            // 0.992.
            v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so their sign bit lands in bit 31; the
            // shift back by 8 then keeps the sign. Bytes 00 00 80 give -8388608, which is -1.0.
            int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                             static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24);
            v = static_cast<float>(s >> 8) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(ReadU32(p))) / 2147483648.0f;
        }
        clip->samples[i] = v;
    }
    return clip;
}

namespace {

// Opens an Ogg Vorbis stream and reads its parameters into `clip`; null with the error when the
// file is not one.
stb_vorbis* OpenOgg(const uint8_t* bytes, size_t size, const std::string& name, SoundClip& clip,
                    std::string* error) {
    if (size < 4 || std::memcmp(bytes, "OggS", 4) != 0) {
        Fail(error, name, "no Ogg header");
        return nullptr;
    }
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &err, nullptr);
    if (!v) {
        Fail(error, name, "not a Vorbis stream (decoder error " + std::to_string(err) + ")");
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    clip.name = name;
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    if (clip.channels < 1 || clip.sampleRate < 1000) {
        // The caller gets null and could not close the decoder, so it is closed here.
        stb_vorbis_close(v);
        Fail(error, name, "bad stream parameters");
        return nullptr;
    }
    return v;
}

// Decodes the rest of an open stream into `samples` and closes it; false with the error when
// nothing could be decoded.
bool DecodeOpenOgg(stb_vorbis* v, const std::string& name, int channels,
                   std::vector<float>& samples, std::string* error) {
    std::vector<float> chunk(4096 * static_cast<size_t>(channels));
    for (;;) {
        // The decoder takes the buffer's size in floats but returns frames per channel, hence the
        // multiplication when appending.
        int frames = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        // The end of the stream and a decoding failure both stop here; samples already gathered
        // are kept and count as success.
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<ptrdiff_t>(frames) * channels);
    }
    // Read before closing, which frees the decoder.
    const int lastError = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (samples.empty()) {
        Fail(error, name,
             "no audio could be decoded (decoder error " + std::to_string(lastError) + ")");
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<SoundClip> DecodeOgg(const uint8_t* bytes, size_t size, const std::string& name,
                                     std::string* error) {
    auto clip = std::make_shared<SoundClip>();
    stb_vorbis* v = OpenOgg(bytes, size, name, *clip, error);
    if (!v) return nullptr;
    // DecodeOpenOgg closes the stream on success and failure alike, so nothing is left to release.
    if (!DecodeOpenOgg(v, name, clip->channels, clip->samples, error)) return nullptr;
    return clip;
}

std::shared_ptr<SoundClip> ReadOggEncoded(const uint8_t* bytes, size_t size,
                                          const std::string& name, std::string* error,
                                          double streamFromSeconds) {
    auto clip = std::make_shared<SoundClip>();
    stb_vorbis* v = OpenOgg(bytes, size, name, *clip, error);
    if (!v) return nullptr;
    const unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    clip->encoded = std::make_shared<SoundClip::Encoded>();
    // A copy, so the caller's buffer need not outlive this call.
    clip->encoded->bytes.assign(bytes, bytes + size);
    clip->encoded->frames = frames;
    // The limit is inclusive: 10 s at 44100 Hz streams from 441000 frames up. The default of
    // infinity is never reached, so nothing streams.
    clip->encoded->streamed =
        static_cast<double>(frames) >= streamFromSeconds * static_cast<double>(clip->sampleRate);
    return clip;
}

bool SoundClip::Decode(std::string* error) const {
    if (!encoded || encoded->streamed) return true;
    Encoded& e = *encoded;
    // Concurrent callers wait here until the first has finished. A failure is not retried; its
    // text stays in `e.error` for later calls.
    std::call_once(e.once, [&] {
        // OpenOgg writes the stream's parameters into a clip, and this one is const, so a scratch
        // clip takes them.
        SoundClip header;
        stb_vorbis* v = OpenOgg(e.bytes.data(), e.bytes.size(), name, header, &e.error);
        if (v) DecodeOpenOgg(v, name, channels, samples, &e.error);
        e.bytes = {};  // the samples replace the file
        // Stored after the samples are filled: it pairs with the acquire load in Frames(), which
        // until then answers from the header's frame count.
        e.decoded.store(true, std::memory_order_release);
    });
    if (!samples.empty()) return true;
    if (error) *error = e.error;
    return false;
}

std::shared_ptr<SoundClip> DecodeSound(const uint8_t* bytes, size_t size, const std::string& name,
                                       std::string* error) {
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return DecodeOgg(bytes, size, name, error);
    if (size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0) return DecodeWav(bytes, size, name, error);
    return Fail(error, name, "neither a WAV nor an Ogg file");
}

std::shared_ptr<SoundClip> LoadSoundClip(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "sound '" + path + "': cannot open the file";
        return nullptr;
    }
    // An empty file gives size 0, which DecodeSound rejects before reading any byte.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return DecodeSound(bytes.data(), bytes.size(), path, error);
}

}  // namespace engine
