/*
 * Encodes frames as Theora and one mono track as Vorbis, then interleaves both into a single Ogg
 * file. The constructor starts the video encoder and stores its headers, AddFrame converts and
 * encodes pictures in order, and SetSound encodes the whole track in one go. Encoded packets are
 * kept in memory until Write packs them into pages and merges the pages by time. Frames must all
 * be added, the final one marked as last, before Write is called; sound is optional and is set at
 * most once.
 */
#include "OggWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace videogen {
namespace {

// An owned copy of an encoder's packet. The libraries hand out pointers into their own buffers,
// which later calls reuse, so packets kept until Write must be copied.
struct Packet {
    std::vector<unsigned char> data;
    int64_t granule = 0;
    bool bos = false, eos = false;
    int64_t number = 0;
    static Packet From(const ogg_packet& op) {
        Packet p;
        p.data.assign(op.packet, op.packet + op.bytes);
        p.granule = op.granulepos;
        p.bos = op.b_o_s != 0;
        p.eos = op.e_o_s != 0;
        p.number = op.packetno;
        return p;
    }
    // The result points into data without copying, so this Packet must outlive its use. Packing it
    // into a stream copies the bytes.
    ogg_packet Ogg() {
        ogg_packet op;
        std::memset(&op, 0, sizeof op);
        op.packet = data.data();
        op.bytes = static_cast<long>(data.size());
        op.b_o_s = bos;
        op.e_o_s = eos;
        op.granulepos = granule;
        op.packetno = number;
        return op;
    }
};

// A finished Ogg page with the time in seconds at which its content ends, the key for merging.
struct Page {
    std::vector<unsigned char> bytes;
    double time = 0;
};

void Append(Page& page, const ogg_page& og) {
    // libogg keeps a page's header and body in separate buffers; in the file they follow each
    // other directly.
    page.bytes.insert(page.bytes.end(), og.header, og.header + og.header_len);
    page.bytes.insert(page.bytes.end(), og.body, og.body + og.body_len);
}

uint8_t ToByte(float v) {
    // Rounds and then clamps, so a value slightly outside the range cannot wrap around in the
    // cast.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
}

}  // namespace

// Holds the state that lasts from construction to Write. The destructor clears info and comment
// unconditionally, so the constructor initialises both before anything that depends on the
// settings can fail.
struct OggWriter::Codec {
    th_info info;
    th_comment comment;
    th_enc_ctx* encoder = nullptr;
    uint32_t serial = 0;
    std::vector<Packet> videoHeaders, video;
    std::vector<Packet> soundHeaders, sound;
    int soundRate = 0;
    std::vector<uint8_t> planes[3];
    ~Codec() {
        if (encoder) th_encode_free(encoder);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
};

OggWriter::OggWriter(int width, int height, int fps, int quality, uint32_t serial)
    : codec_(std::make_unique<Codec>()) {
    Codec& c = *codec_;
    c.serial = serial;
    th_info_init(&c.info);
    th_comment_init(&c.comment);
    // Theora codes whole 16 x 16 blocks, so the coded size is rounded up: 1080 becomes 1088, and
    // 1920 stays. The picture size below tells players which part to show.
    c.info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
    c.info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
    c.info.pic_width = static_cast<ogg_uint32_t>(width);
    c.info.pic_height = static_cast<ogg_uint32_t>(height);
    c.info.pic_x = 0;
    c.info.pic_y = 0;
    c.info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    c.info.fps_denominator = 1;
    c.info.aspect_numerator = 1;
    c.info.aspect_denominator = 1;
    c.info.colorspace = TH_CS_ITU_REC_470BG;
    c.info.pixel_fmt = TH_PF_420;
    // With a target bitrate of 0 the encoder follows the quality setting instead.
    c.info.target_bitrate = 0;
    c.info.quality = quality;
    // The lower 6 bits of a granule position count the frames since the last keyframe, and the
    // upper bits identify that keyframe. Times must therefore come from th_granule_time, as in
    // Write, not from a plain division.
    c.info.keyframe_granule_shift = 6;
    c.encoder = th_encode_alloc(&c.info);
    if (!c.encoder) throw std::runtime_error("the Theora encoder does not accept the settings");
    char tag[] = "TITLE";
    char title[] = "Bulwark: the story";
    th_comment_add_tag(&c.comment, tag, title);
    ogg_packet op;
    // The headers have to be drained before the first frame goes in; a decoder needs them ahead of
    // any picture.
    while (th_encode_flushheader(c.encoder, &c.comment, &op) > 0)
        c.videoHeaders.push_back(Packet::From(op));
    for (int p = 0; p < 3; ++p) {
        const int w =
            p ? static_cast<int>(c.info.frame_width) / 2 : static_cast<int>(c.info.frame_width);
        const int h =
            p ? static_cast<int>(c.info.frame_height) / 2 : static_cast<int>(c.info.frame_height);
        // 16 and 128 are black in this colour range. AddFrame writes only the picture area, so the
        // padding up to the coded size stays black. With 4:2:0 the two chroma planes are half as
        // wide and half as high.
        c.planes[p].assign(static_cast<size_t>(w) * h, p ? 128 : 16);
    }
}

OggWriter::~OggWriter() = default;

void OggWriter::AddFrame(const Frame& frame, bool last) {
    Codec& c = *codec_;
    // Rows are addressed with the coded width, not the frame's own, because the planes include the
    // padding. The frame must have the size given to the constructor.
    const int fw = static_cast<int>(c.info.frame_width);
    const int cw = fw / 2;
    // Studio-range BT.601 Y'CbCr, chroma averaged over 2 x 2 pixels.
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const Rgb& p = frame.At(x, y);
            const float r = std::clamp(p.r, 0.0f, 1.0f), g = std::clamp(p.g, 0.0f, 1.0f),
                        b = std::clamp(p.b, 0.0f, 1.0f);
            // The three weights add up to 219, so black becomes 16 and white 235.
            c.planes[0][static_cast<size_t>(y) * fw + x] =
                ToByte(16 + 65.481f * r + 128.553f * g + 24.966f * b);
        }
    }
    for (int y = 0; y + 1 < frame.Height(); y += 2) {
        for (int x = 0; x + 1 < frame.Width(); x += 2) {
            float r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                // The low bit of k picks the column and the high bit the row, which visits the
                // four pixels of the block.
                const Rgb& p = frame.At(x + (k & 1), y + (k >> 1));
                r += std::clamp(p.r, 0.0f, 1.0f) * 0.25f;
                g += std::clamp(p.g, 0.0f, 1.0f) * 0.25f;
                b += std::clamp(p.b, 0.0f, 1.0f) * 0.25f;
            }
            const size_t at = static_cast<size_t>(y / 2) * cw + x / 2;
            // In both chroma formulas the weights cancel for equal r, g and b, so greys give
            // exactly 128; pure blue gives 128 + 112 = 240 here.
            c.planes[1][at] = ToByte(128 - 37.797f * r - 74.203f * g + 112.0f * b);
            c.planes[2][at] = ToByte(128 + 112.0f * r - 93.786f * g - 18.214f * b);
        }
    }
    th_ycbcr_buffer buffer;
    for (int p = 0; p < 3; ++p) {
        // Describes the planes without copying them; the rows have no gaps, so the stride equals
        // the width.
        buffer[p].width = p ? cw : fw;
        buffer[p].height =
            p ? static_cast<int>(c.info.frame_height) / 2 : static_cast<int>(c.info.frame_height);
        buffer[p].stride = buffer[p].width;
        buffer[p].data = c.planes[p].data();
    }
    if (th_encode_ycbcr_in(c.encoder, buffer) != 0) throw std::runtime_error("a frame was refused");
    ogg_packet op;
    // Packets are drained before the next frame is handed over. The last flag makes the encoder
    // mark the end of the stream, so no frame may follow it.
    while (th_encode_packetout(c.encoder, last ? 1 : 0, &op) > 0)
        c.video.push_back(Packet::From(op));
}

void OggWriter::SetSound(const std::vector<float>& samples, int rate, float quality) {
    Codec& c = *codec_;
    c.soundRate = rate;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_info_init(&vi);
    // One channel: the samples are mono, and quality steers a variable bitrate.
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder does not accept the settings");
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Bulwark: the story");
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_packet h[3];
    // Produces the identification, comment and setup headers, which Write must store in this
    // order.
    vorbis_analysis_headerout(&vd, &vc, &h[0], &h[1], &h[2]);
    for (ogg_packet& p : h)
        c.soundHeaders.push_back(Packet::From(p));
    const size_t chunk = 1024;
    for (size_t at = 0;; at += chunk) {
        // n falls to 0 once the samples run out: 2500 samples go in as 1024, 1024, 452 and 0. An
        // empty track goes straight to 0.
        const size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<ptrdiff_t>(at),
                      samples.begin() + static_cast<ptrdiff_t>(at + n), buffer[0]);
        }
        // Writing 0 samples tells Vorbis that the input has ended, which releases the blocks it
        // still holds back. That is why the loop ends only after one more round of draining.
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // Without a packet argument the block passes through the bitrate manager, and the
            // packets are fetched from there.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op))
                c.sound.push_back(Packet::From(op));
        }
        if (n == 0) break;
    }
    // Released in reverse order of setup, because the block uses the analysis state, which in turn
    // refers to vi.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

bool OggWriter::Write(const std::string& path, std::string& error) {
    Codec& c = *codec_;
    ogg_stream_state vs, as;
    ogg_stream_init(&vs, static_cast<int>(c.serial));
    // The two streams in one file are told apart by their serial numbers, so the sound takes the
    // next one.
    ogg_stream_init(&as, static_cast<int>(c.serial + 1));
    const bool withSound = !c.soundHeaders.empty();
    std::vector<unsigned char> out;
    auto flushAll = [&](ogg_stream_state& s) {
        ogg_page og;
        // Flushing forces out a page even if it is not full, which is what keeps headers and data
        // on separate pages.
        while (ogg_stream_flush(&s, &og) > 0) {
            Page p;
            Append(p, og);
            out.insert(out.end(), p.bytes.begin(), p.bytes.end());
        }
    };
    // The first header of each stream on a page of its own, then the other headers.
    ogg_packet op = c.videoHeaders[0].Ogg();
    ogg_stream_packetin(&vs, &op);
    flushAll(vs);
    // Ogg wants the opening page of every stream before any other page, so the first sound header
    // comes before the remaining video headers.
    if (withSound) {
        op = c.soundHeaders[0].Ogg();
        ogg_stream_packetin(&as, &op);
        flushAll(as);
    }
    for (size_t i = 1; i < c.videoHeaders.size(); ++i) {
        op = c.videoHeaders[i].Ogg();
        ogg_stream_packetin(&vs, &op);
    }
    flushAll(vs);
    if (withSound) {
        for (size_t i = 1; i < c.soundHeaders.size(); ++i) {
            op = c.soundHeaders[i].Ogg();
            ogg_stream_packetin(&as, &op);
        }
        flushAll(as);
    }
    // Data pages of each stream with their end times, then merged by time.
    auto pages = [&](ogg_stream_state& s, std::vector<Packet>& packets, auto timeOf) {
        std::vector<Page> list;
        ogg_page og;
        for (size_t i = 0; i < packets.size(); ++i) {
            op = packets[i].Ogg();
            ogg_stream_packetin(&s, &op);
            const bool end = i + 1 == packets.size();
            // Pages normally leave when libogg considers them full. After the last packet the rest
            // is flushed, or the end of the stream would be lost.
            while (end ? ogg_stream_flush(&s, &og) > 0 : ogg_stream_pageout(&s, &og) > 0) {
                Page p;
                Append(p, og);
                p.time = timeOf(ogg_page_granulepos(&og));
                list.push_back(std::move(p));
            }
        }
        return list;
    };
    std::vector<Page> videoPages =
        pages(vs, c.video, [&](int64_t g) { return g < 0 ? 0.0 : th_granule_time(c.encoder, g); });
    std::vector<Page> soundPages;
    if (withSound) {
        soundPages = pages(as, c.sound, [&](int64_t g) {
            // A Vorbis position counts samples: 66150 at a rate of 44100 is 1.5 seconds.
            return g < 0 ? 0.0 : static_cast<double>(g) / c.soundRate;
        });
    }
    size_t vi = 0, ai = 0;
    while (vi < videoPages.size() || ai < soundPages.size()) {
        // Compares only the next page of each list, so the order within a stream is kept, and
        // video goes first on a tie. Video pages at 0.5 and 1.0 with sound at 0.8 come out as 0.5,
        // 0.8, 1.0. Once one list is used up, the rest of the other follows.
        const bool takeVideo =
            ai >= soundPages.size() ||
            (vi < videoPages.size() && videoPages[vi].time <= soundPages[ai].time);
        Page& p = takeVideo ? videoPages[vi++] : soundPages[ai++];
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    }
    ogg_stream_clear(&vs);
    ogg_stream_clear(&as);
    // Opened only after the whole file has been built in memory, since opening for writing empties
    // an existing file.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot be written";
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    if (!ok) error = path + ": writing failed";
    return ok;
}

}  // namespace videogen
