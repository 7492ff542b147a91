/*
 * Splits an Ogg file held in memory into packets, then decodes its Theora pictures one at a time
 * and its Vorbis sound in one go. Open copies the packets of both tracks out of libogg, and
 * StartDecoder must read the Theora headers before a frame can be decoded. DecodeNext walks the
 * stored packets with next_, counts frames in current_ and leaves the picture in planes_. Rgba
 * converts those planes on request and keeps the result until StoreFrame or Rewind clears
 * rgbaValid_. DecodeSound uses local decoder state, so it does not disturb the picture.
 */
#include "engine/video/OggVideo.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/Log.h"

namespace engine {

// Keeps the libtheora types out of the header. The setup data is held after the headers are read
// because Rewind builds a new decoder from it.
struct OggVideo::Theora {
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    Theora() {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Theora() {
        if (decoder) th_decode_free(decoder);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
};

namespace {

// Wraps stored bytes for the C decoders without copying: op.packet points into data, so the vector
// must outlive the packet's use. The bos flag has to be passed on, since both codecs refuse an
// identification header without it.
ogg_packet AsOgg(const std::vector<uint8_t>& data, int64_t granule, bool bos, bool eos,
                 int64_t number) {
    ogg_packet op;
    std::memset(&op, 0, sizeof op);
    op.packet = const_cast<unsigned char*>(data.data());
    op.bytes = static_cast<long>(data.size());
    op.b_o_s = bos ? 1 : 0;
    op.e_o_s = eos ? 1 : 0;
    op.granulepos = granule;
    op.packetno = number;
    return op;
}

bool StartsWith(const std::vector<uint8_t>& data, uint8_t kind, const char* codec) {
    const size_t n = std::strlen(codec);
    // A kind byte precedes the codec name, so n + 1 bytes are needed: 7 for "theora".
    return data.size() > n && data[0] == kind && std::memcmp(data.data() + 1, codec, n) == 0;
}

uint8_t Clamp255(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// Defined here because unique_ptr needs the complete Theora type to delete it.
OggVideo::~OggVideo() = default;

std::unique_ptr<OggVideo> OggVideo::Open(std::string bytes, const std::string& name,
                                         std::string& error) {
    std::unique_ptr<OggVideo> video(new OggVideo());
    video->name_ = name;

    // Every page of the file, its packets gathered per logical stream.
    struct Stream {
        ogg_stream_state state;
        std::vector<Packet> packets;
    };
    std::map<int, Stream> streams;
    std::vector<int> order;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes in at once, so a pageout result of 0 further down means the end of the
    // data, not a wait for more.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    if (buffer) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    }
    ogg_page page;
    int pages = 0;
    bool lostSync = false;
    for (int r; (r = ogg_sync_pageout(&sync, &page)) != 0;) {
        // A negative result reports bytes skipped in the search for the next page; reading resumes
        // from there.
        if (r < 0) {
            lostSync = true;
            continue;
        }
        ++pages;
        const int serial = ogg_page_serialno(&page);
        auto it = streams.find(serial);
        if (it == streams.end()) {
            it = streams.emplace(serial, Stream{}).first;
            ogg_stream_init(&it->second.state, serial);
            order.push_back(serial);
        }
        ogg_stream_pagein(&it->second.state, &page);
        ogg_packet op;
        // A page may complete several packets or none. A packet that runs on stays in the stream
        // state until the next page with this serial.
        for (int p; (p = ogg_stream_packetout(&it->second.state, &op)) != 0;) {
            if (p < 0) {
                lostSync = true;
                continue;
            }
            Packet packet;
            // op.packet points into the stream's own buffer, which later pages may overwrite, so
            // the bytes are copied.
            packet.data.assign(op.packet, op.packet + op.bytes);
            packet.granule = op.granulepos;
            packet.bos = op.b_o_s != 0;
            packet.eos = op.e_o_s != 0;
            packet.number = op.packetno;
            it->second.packets.push_back(std::move(packet));
        }
    }
    ogg_sync_clear(&sync);
    for (auto& [serial, stream] : streams) {
        ogg_stream_clear(&stream.state);
        if (stream.packets.empty()) continue;
        const auto& first = stream.packets.front().data;
        // The map runs in order of serial number, not file order, so of two Theora tracks the one
        // with the lower serial is taken.
        if (video->videoPackets_.empty() && StartsWith(first, 0x80, "theora")) {
            video->videoPackets_ = std::move(stream.packets);
        } else if (video->soundPackets_.empty() && StartsWith(first, 0x01, "vorbis")) {
            video->soundPackets_ = std::move(stream.packets);
        }
    }
    if (pages == 0) {
        error = name + ": not an Ogg file";
        return nullptr;
    }
    if (video->videoPackets_.empty()) {
        error = name + ": no Theora video track";
        return nullptr;
    }
    if (lostSync) Log::Warning(name + ": damaged pages were skipped");
    if (!video->StartDecoder(error)) return nullptr;
    return video;
}

bool OggVideo::StartDecoder(std::string& error) {
    theora_ = std::make_unique<Theora>();
    size_t i = 0;
    for (; i < videoPackets_.size(); ++i) {
        const Packet& p = videoPackets_[i];
        ogg_packet op = AsOgg(p.data, p.granule, p.bos, p.eos, p.number);
        // A positive result means a header was consumed; 0 means the packet is picture data, which
        // stays at index i for DecodeNext.
        const int r = th_decode_headerin(&theora_->info, &theora_->comment, &theora_->setup, &op);
        if (r == 0) break;  // the first frame
        if (r < 0) {
            error = name_ + ": Theora header " + std::to_string(i + 1) + " is broken (" +
                    std::to_string(r) + ")";
            return false;
        }
    }
    // Theora has three headers: identification, comment and setup. The decoder cannot be allocated
    // without the last one.
    if (i < 3 || !theora_->setup) {
        error = name_ + ": the Theora headers are incomplete";
        return false;
    }
    videoHeaders_ = i;
    const th_info& info = theora_->info;
    if (info.fps_denominator == 0 || info.fps_numerator == 0 || info.pic_width == 0 ||
        info.pic_height == 0) {
        error = name_ + ": the Theora header gives no picture size or frame rate";
        return false;
    }
    width_ = static_cast<int>(info.pic_width);
    height_ = static_cast<int>(info.pic_height);
    pictureX_ = static_cast<int>(info.pic_x);
    pictureY_ = static_cast<int>(info.pic_y);
    fps_ = static_cast<double>(info.fps_numerator) / info.fps_denominator;
    // The shifts are (0, 0) for 4:4:4, (1, 0) for 4:2:2 with half-width chroma, and (1, 1) for
    // 4:2:0 with both sizes halved.
    chromaShiftX_ = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    chromaShiftY_ = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    theora_->decoder = th_decode_alloc(&theora_->info, theora_->setup);
    if (!theora_->decoder) {
        error = name_ + ": the Theora decoder cannot start";
        return false;
    }
    // Packets that are not the last to finish on a page have granule -1, hence the search from the
    // end. If the position found is frame 249 the count is 250; with no position, 253 packets less
    // 3 headers also give 250.
    int64_t last = -1;
    for (size_t k = videoPackets_.size(); k-- > videoHeaders_;) {
        if (videoPackets_[k].granule >= 0) {
            last = th_granule_frame(theora_->decoder, videoPackets_[k].granule);
            break;
        }
    }
    frameCount_ = last >= 0 ? last + 1 : static_cast<int64_t>(videoPackets_.size() - videoHeaders_);
    next_ = videoHeaders_;
    current_ = -1;
    return true;
}

// Builds a fresh decoder from the kept setup data, so the headers need not be read again. The old
// picture stays in planes_ until the next StoreFrame, although current_ is already -1.
void OggVideo::Rewind() {
    if (theora_ && theora_->decoder) th_decode_free(theora_->decoder);
    theora_->decoder = th_decode_alloc(&theora_->info, theora_->setup);
    next_ = videoHeaders_;
    current_ = -1;
    rgbaValid_ = false;
}

bool OggVideo::DecodeNext() {
    if (!theora_ || !theora_->decoder || next_ >= videoPackets_.size()) return false;
    const Packet& p = videoPackets_[next_++];
    ogg_packet op = AsOgg(p.data, p.granule, p.bos, p.eos, p.number);
    ogg_int64_t granule = 0;
    const int r = th_decode_packetin(theora_->decoder, &op, &granule);
    if (r < 0) {
        Log::Error(name_ + ": video packet " + std::to_string(next_ - 1) + " is broken (" +
                   std::to_string(r) + ")");
        // Later frames are predicted from earlier ones, so decoding ends here and further calls
        // return false until Rewind.
        next_ = videoPackets_.size();
        return false;
    }
    // A repeated frame counts too, because its time is derived from the index. Its planes and any
    // converted picture stay valid.
    ++current_;
    if (r != TH_DUPFRAME) StoreFrame();
    return true;
}

// Copies the planes because the decoder reuses its buffers. Rows are packed without padding, so
// planeWidth_ serves as the stride. The planes hold the whole coded frame, which may be larger
// than the picture.
void OggVideo::StoreFrame() {
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(theora_->decoder, planes) != 0) return;
    for (int c = 0; c < 3; ++c) {
        const th_img_plane& plane = planes[c];
        planeWidth_[c] = plane.width;
        planeHeight_[c] = plane.height;
        planes_[c].resize(static_cast<size_t>(plane.width) * plane.height);
        for (int y = 0; y < plane.height; ++y) {
            // The stride may be negative, so the offset is computed as a signed value.
            std::memcpy(planes_[c].data() + static_cast<size_t>(y) * plane.width,
                        plane.data + static_cast<ptrdiff_t>(y) * plane.stride,
                        static_cast<size_t>(plane.width));
        }
    }
    rgbaValid_ = false;
}

const std::vector<uint8_t>& OggVideo::Rgba() {
    if (rgbaValid_ || planes_[0].empty()) return rgba_;
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const int sy = pictureY_ + y;
        const uint8_t* luma = planes_[0].data() + static_cast<size_t>(sy) * planeWidth_[0];
        // Chroma lines up with the coded frame, so the picture offset is added before the shift:
        // with pictureY_ 1 and 4:2:0, y = 1 reads luma row 2 and chroma row 1.
        const int cy = sy >> chromaShiftY_;
        const uint8_t* cb = planes_[1].data() + static_cast<size_t>(cy) * planeWidth_[1];
        const uint8_t* cr = planes_[2].data() + static_cast<size_t>(cy) * planeWidth_[2];
        // The planes start at the top, so with a height of 480 the picture's row 0 is written to
        // row 479.
        uint8_t* out = rgba_.data() + static_cast<size_t>(height_ - 1 - y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            const int sx = pictureX_ + x;
            const int cx = sx >> chromaShiftX_;
            // Studio-range BT.601 to full-range RGB, in 1/256 steps.
            const int c = 298 * (luma[sx] - 16);
            const int d = cb[cx] - 128;
            const int e = cr[cx] - 128;
            // With neutral chroma, luma 235 gives (298 * 219 + 128) >> 8 = 255 and luma 16 gives
            // 0. Adding 128 rounds to nearest; strong colours can overshoot either end, hence the
            // clamp.
            out[0] = Clamp255((c + 409 * e + 128) >> 8);
            out[1] = Clamp255((c - 100 * d - 208 * e + 128) >> 8);
            out[2] = Clamp255((c + 516 * d + 128) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
    rgbaValid_ = true;
    return rgba_;
}

// Reads the raw luma of the picture area only, leaving out the coded border, and needs no Rgba
// call first.
double OggVideo::MeanLuma() const {
    if (planes_[0].empty()) return 0.0;
    double sum = 0.0;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row =
            planes_[0].data() + static_cast<size_t>(pictureY_ + y) * planeWidth_[0];
        for (int x = 0; x < width_; ++x)
            sum += row[pictureX_ + x];
    }
    return sum / (static_cast<double>(width_) * height_);
}

std::shared_ptr<AudioClip> OggVideo::DecodeSound(std::string& error) const {
    if (soundPackets_.size() < 3) {
        error = name_ + ": no Vorbis sound track";
        return nullptr;
    }
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    std::shared_ptr<AudioClip> clip;
    // Vorbis also has three headers, read in order. Failures before the synthesis state exists
    // clear only comment and info.
    for (size_t i = 0; i < 3; ++i) {
        const Packet& p = soundPackets_[i];
        ogg_packet op = AsOgg(p.data, p.granule, p.bos, p.eos, p.number);
        if (vorbis_synthesis_headerin(&info, &comment, &op) != 0) {
            error = name_ + ": Vorbis header " + std::to_string(i + 1) + " is broken";
            vorbis_comment_clear(&comment);
            vorbis_info_clear(&info);
            return nullptr;
        }
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    if (vorbis_synthesis_init(&dsp, &info) != 0) {
        error = name_ + ": the Vorbis decoder cannot start";
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return nullptr;
    }
    vorbis_block_init(&dsp, &block);
    clip = std::make_shared<AudioClip>();
    clip->sampleRate = static_cast<int>(info.rate);
    clip->channels = info.channels;
    for (size_t i = 3; i < soundPackets_.size(); ++i) {
        const Packet& p = soundPackets_[i];
        ogg_packet op = AsOgg(p.data, p.granule, p.bos, p.eos, p.number);
        // A packet that fails to decode is skipped and decoding goes on. The first data packet
        // yields no samples, as each block overlaps the one before it.
        if (vorbis_synthesis(&block, &op) == 0) vorbis_synthesis_blockin(&dsp, &block);
        float** pcm = nullptr;
        for (int n; (n = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0;) {
            for (int s = 0; s < n; ++s) {
                for (int c = 0; c < info.channels; ++c) {
                    // Decoded values can overshoot 1.0 and would not fit 16 bits without the
                    // clamp; 0.5 becomes 16384. Samples are appended one per channel in turn, so
                    // the clip is interleaved.
                    const float v = std::clamp(pcm[c][s], -1.0f, 1.0f);
                    clip->samples.push_back(static_cast<int16_t>(std::lround(v * 32767.0f)));
                }
            }
            // Marks the n samples as used; otherwise pcmout would return them again and the loop
            // would not end.
            vorbis_synthesis_read(&dsp, n);
        }
    }
    // Cleared in reverse order of setup, because the block refers to the DSP state, which refers
    // to info.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return clip;
}

}  // namespace engine
