#pragma once
// An Ogg file holding a Theora video track and, optionally, a Vorbis sound track, read whole
// into memory. The video decodes frame by frame in order (and rewinds to the start); the sound
// track decodes at once into a clip. Frames come out as Y'CbCr planes; Rgba() converts the
// current one when something needs to draw it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"

namespace engine {

class OggVideo {
public:
    ~OggVideo();
    OggVideo(const OggVideo&) = delete;
    OggVideo& operator=(const OggVideo&) = delete;

    // Reads the headers of both tracks; nothing, with `error` naming `name` and the problem,
    // when the bytes are not an Ogg file with a Theora track or a header is broken.
    static std::unique_ptr<OggVideo> Open(std::string bytes, const std::string& name,
                                          std::string& error);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }    // of the picture, in pixels
    int Height() const { return height_; }  // of the picture, in pixels
    double FrameRate() const { return fps_; }
    int64_t FrameCount() const { return frameCount_; }
    double Length() const { return fps_ > 0 ? static_cast<double>(frameCount_) / fps_ : 0.0; }
    bool HasSound() const { return !soundPackets_.empty(); }

    // Decodes the next frame; false at the end of the track (or on a broken packet, logged).
    bool DecodeNext();
    // Index of the frame decoded last (-1 before the first).
    int64_t CurrentFrame() const { return current_; }
    // Presentation time of frame `index` in seconds.
    double TimeOf(int64_t index) const {
        return fps_ > 0 ? static_cast<double>(index) / fps_ : 0.0;
    }
    // Back to before the first frame.
    void Rewind();

    // The current frame as RGBA rows, bottom row first (as textures are uploaded); empty
    // before the first frame.
    const std::vector<uint8_t>& Rgba();
    // The average luma of the current frame, 0..255 (for tests and checks of the content).
    double MeanLuma() const;

    // The sound track decoded whole; nothing (and `error`) when it is missing or broken.
    std::shared_ptr<AudioClip> DecodeSound(std::string& error) const;

private:
    OggVideo() = default;
    struct Packet {
        std::vector<uint8_t> data;
        int64_t granule = -1;
        bool bos = false;
        bool eos = false;
        int64_t number = 0;
    };
    bool StartDecoder(std::string& error);
    void StoreFrame();

    std::string name_;
    std::vector<Packet> videoPackets_;  // headers first
    std::vector<Packet> soundPackets_;  // headers first
    size_t videoHeaders_ = 0;
    size_t next_ = 0;  // next video data packet
    int width_ = 0, height_ = 0, pictureX_ = 0, pictureY_ = 0;
    int chromaShiftX_ = 1, chromaShiftY_ = 1;
    double fps_ = 0.0;
    int64_t frameCount_ = 0;
    int64_t current_ = -1;
    // The decoded planes of the current frame (Y, Cb, Cr) and their strides.
    std::vector<uint8_t> planes_[3];
    int planeWidth_[3] = {0, 0, 0};
    int planeHeight_[3] = {0, 0, 0};
    std::vector<uint8_t> rgba_;
    bool rgbaValid_ = false;
    struct Theora;
    std::unique_ptr<Theora> theora_;
};

}  // namespace engine
