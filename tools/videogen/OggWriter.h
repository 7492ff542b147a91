#pragma once
// Encodes frames to Theora and a mono track to Vorbis, and writes both into one Ogg file with
// their pages interleaved by time. Serial numbers are fixed, so the same input gives the same
// file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Frame.h"

namespace videogen {

class OggWriter {
public:
    OggWriter(int width, int height, int fps, int quality, uint32_t serial);
    ~OggWriter();
    OggWriter(const OggWriter&) = delete;
    OggWriter& operator=(const OggWriter&) = delete;

    // Frames in order; the last one is marked as the end of the track.
    void AddFrame(const Frame& frame, bool last);
    // The sound track (mono samples at `rate`), encoded at Vorbis quality `quality` (-0.1..1).
    void SetSound(const std::vector<float>& samples, int rate, float quality);
    // Writes the file; false with `error` when it cannot be written.
    bool Write(const std::string& path, std::string& error);

private:
    struct Codec;
    std::unique_ptr<Codec> codec_;
};

}  // namespace videogen
