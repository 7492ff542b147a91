/*
 * Turns a half-float texture into PNG or OpenEXR data and parses EXR files back into a texture.
 * The EXR writer gathers the header, a table of block offsets and the pixel blocks in one byte
 * vector, and touches the disk only at the end. The reader walks the same layout with a cursor
 * that remembers failure, and fills a local texture that replaces the caller's once every block
 * has passed its checks. Predict and Unpredict are inverse steps around the zlib calls, so a
 * change to one needs the matching change to the other.
 */
#include "game/presentation/TextureExport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb/stb_image.h>

#include "engine/render/Bitmap.h"

// The zlib stream writer inside Debian's stb library (it serves stb's PNG writer); its header
// does not declare it outside the implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLength, int* outLength,
                                             int quality);

namespace game {

namespace {

constexpr int kZipLines = 16;  // scanlines per block of ZIP compression
constexpr uint8_t kNoCompression = 0;
constexpr uint8_t kZipsCompression = 2;
constexpr uint8_t kZipCompression = 3;
constexpr int32_t kHalf = 1;
constexpr int32_t kFloat = 2;

// Shifting puts the lowest byte first whatever the machine's own byte order: 0x01312f76 becomes 76
// 2f 31 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The bit pattern goes through memcpy because reading a float through an integer pointer is
// undefined; 1.0f is stored as 00 00 80 3f.
void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}
// The closing zero is what Reader::Text searches for, so the text itself must not contain one.
void PutText(std::vector<uint8_t>& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}
// The byte count before the value lets ReadExr step over attributes it does not use. The
// compression attribute, for example, takes 12 + 12 + 4 + 1 = 29 bytes.
void Attribute(std::vector<uint8_t>& out, std::string_view name, std::string_view type,
               const std::vector<uint8_t>& value) {
    PutText(out, name);
    PutText(out, type);
    Put32(out, static_cast<uint32_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

// ZIP blocks store the bytes split into even and odd halves, each byte as the difference to the
// one before it.
void Predict(std::vector<uint8_t>& raw) {
    std::vector<uint8_t> split(raw.size());
    // With an odd length the extra byte belongs to the even half: five bytes split into three and
    // two, so b starts at 3.
    size_t a = 0, b = (raw.size() + 1) / 2;
    for (size_t i = 0; i < raw.size(); ++i)
        split[i % 2 == 0 ? a++ : b++] = raw[i];
    // Runs from the back so that split[i - 1] still holds its undifferenced value. The arithmetic
    // wraps modulo 256, with 128 standing for no change: the bytes 10, 12 become 10, 130.
    for (size_t i = split.size(); i-- > 1;)
        split[i] = static_cast<uint8_t>(split[i] - split[i - 1] + 128);
    raw.swap(split);
}

// Undoes Predict in the opposite order. The sum runs forwards because each byte needs its restored
// neighbour, so 10, 130 gives 10, 12 again; only then are the two halves interleaved.
void Unpredict(std::vector<uint8_t>& data) {
    for (size_t i = 1; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(data[i - 1] + data[i] - 128);
    std::vector<uint8_t> joined(data.size());
    size_t a = 0, b = (data.size() + 1) / 2;
    for (size_t i = 0; i < data.size(); ++i)
        joined[i] = i % 2 == 0 ? data[a++] : data[b++];
    data.swap(joined);
}

bool WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes,
               std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // A stream that did not open skips the write and ends in the same error branch below.
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        if (error) *error = "cannot write '" + file.string() + "'";
        return false;
    }
    return true;
}

// A cursor over bytes it only refers to, so the vector must outlive it. Once a read fails, ok
// stays false and further numbers come back as 0, which lets callers make several reads and test
// ok once afterwards.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool ok = true;

    bool Has(size_t n) const { return ok && at + n <= bytes.size(); }
    uint32_t U32() {
        if (!Has(4)) return ok = false, 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        return v;
    }
    uint64_t U64() {
        // Two statements fix the order of the reads; inside a single expression the compiler could
        // evaluate the high word first.
        const uint64_t lo = U32();
        const uint64_t hi = U32();
        return lo | (hi << 32);
    }
    // Reads up to a zero byte and steps past it. An empty result with ok still true means a lone
    // zero, the mark that ends the header.
    std::string Text() {
        std::string s;
        while (Has(1) && bytes[at] != 0)
            s.push_back(static_cast<char>(bytes[at++]));
        if (!Has(1)) return ok = false, s;
        ++at;
        return s;
    }
};

}  // namespace

bool WritePng(const HalfTexture& texture, const std::filesystem::path& file, std::string* error) {
    if (texture.Empty()) {
        if (error) *error = "cannot write '" + file.string() + "': the texture is empty";
        return false;
    }
    engine::Bitmap image;
    image.width = texture.width;
    image.height = texture.height;
    image.pixels.resize(static_cast<size_t>(texture.width) * texture.height * 4);
    // Texels and pixels both hold four interleaved channels per point, so one index serves both.
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const float v = std::clamp(HalfToFloat(texture.texels[i]), 0.0f, 1.0f);
        // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 =
        // 128.
        image.pixels[i] = static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
    return image.SavePng(file.string(), error);
}

bool WriteExr(const HalfTexture& texture, const std::filesystem::path& file, std::string* error) {
    if (texture.Empty()) {
        if (error) *error = "cannot write '" + file.string() + "': the texture is empty";
        return false;
    }
    const int w = texture.width, h = texture.height;
    std::vector<uint8_t> out = {0x76, 0x2f, 0x31, 0x01};
    Put32(out, 2);  // version 2, single-part scanline file
    std::vector<uint8_t> value;
    for (const char* channel : {"A", "B", "G", "R"}) {  // channels sorted by name
        PutText(value, channel);
        Put32(value, kHalf);
        Put32(value, 0);  // linear flag and reserved bytes
        Put32(value, 1);  // x sampling
        Put32(value, 1);  // y sampling
    }
    // A zero byte where the next channel name would begin ends the list.
    value.push_back(0);
    Attribute(out, "channels", "chlist", value);
    Attribute(out, "compression", "compression", {kZipCompression});
    value.clear();
    // The corners are inclusive, hence the minus one: a 4 x 2 texture stores 0, 0, 3, 1.
    for (uint32_t v : {0u, 0u, static_cast<uint32_t>(w - 1), static_cast<uint32_t>(h - 1)})
        Put32(value, v);
    Attribute(out, "dataWindow", "box2i", value);
    Attribute(out, "displayWindow", "box2i", value);
    Attribute(out, "lineOrder", "lineOrder", {0});
    value.clear();
    PutFloat(value, 1.0f);
    Attribute(out, "pixelAspectRatio", "float", value);
    value.clear();
    PutFloat(value, 0.0f);
    PutFloat(value, 0.0f);
    Attribute(out, "screenWindowCenter", "v2f", value);
    value.clear();
    PutFloat(value, 1.0f);
    Attribute(out, "screenWindowWidth", "float", value);
    out.push_back(0);  // end of the header

    // Rounds up so that a shorter last block is counted: 40 rows give 55 / 16 = 3 blocks of 16, 16
    // and 8 rows.
    const int blocks = (h + kZipLines - 1) / kZipLines;
    const size_t table = out.size();
    // Space for the offsets is set aside now and filled in the loop, because a block's position is
    // known only after the blocks before it have been compressed.
    out.resize(out.size() + static_cast<size_t>(blocks) * 8);
    for (int block = 0; block < blocks; ++block) {
        const uint64_t offset = out.size();
        for (int i = 0; i < 8; ++i)
            out[table + static_cast<size_t>(block) * 8 + i] =
                static_cast<uint8_t>(offset >> (8 * i));
        const int y0 = block * kZipLines;
        const int y1 = std::min(h, y0 + kZipLines);
        std::vector<uint8_t> raw;
        raw.reserve(static_cast<size_t>(y1 - y0) * w * 8);
        for (int y = y0; y < y1; ++y) {
            // Within a scanline all values of one channel lie together, in the order of the
            // header's channel list. The texels are interleaved as RGBA, so alpha is at index 3.
            for (int channel : {3, 2, 1, 0}) {  // A, B, G, R
                for (int x = 0; x < w; ++x) {
                    const uint16_t half =
                        texture.texels[(static_cast<size_t>(y) * w + x) * 4 + channel];
                    raw.push_back(static_cast<uint8_t>(half));
                    raw.push_back(static_cast<uint8_t>(half >> 8));
                }
            }
        }
        // Prediction works on a copy, since the untouched bytes are needed if the block ends up
        // stored uncompressed.
        std::vector<uint8_t> predicted = raw;
        Predict(predicted);
        int packedSize = 0;
        unsigned char* packed = stbi_zlib_compress(
            predicted.data(), static_cast<int>(predicted.size()), &packedSize, 8);
        // Each block opens with its first scanline and its data size, the two numbers ReadExr
        // checks before it uses the pixels.
        Put32(out, static_cast<uint32_t>(y0));
        // The size must be strictly smaller: a reader takes a block of exactly the raw size as
        // uncompressed, so a packed block of equal length would be misread. A failed compression
        // also falls back to the raw bytes.
        if (packed && static_cast<size_t>(packedSize) < raw.size()) {
            Put32(out, static_cast<uint32_t>(packedSize));
            out.insert(out.end(), packed, packed + packedSize);
        } else {
            // Data that does not shrink is stored as it is; readers tell by the size.
            Put32(out, static_cast<uint32_t>(raw.size()));
            out.insert(out.end(), raw.begin(), raw.end());
        }
        // The compressor allocates its result with malloc; freeing null after a failure does
        // nothing.
        std::free(packed);
    }
    return WriteFile(file, out, error);
}

bool ReadExr(const std::filesystem::path& file, HalfTexture& result, std::string* error) {
    const std::string name = "'" + file.string() + "'";
    auto fail = [&](const std::string& why) {
        if (error) *error = "EXR image " + name + ": " + why;
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open the file");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    Reader r{bytes};
    if (r.U32() != 0x01312f76u) return fail("not an OpenEXR file");
    const uint32_t version = r.U32();
    // The low byte is the format version and the bits above it are feature flags, so a file with
    // any flag set is refused.
    if ((version & 0xff) != 2 || (version & ~0xffu) != 0)
        return fail("only single-part scanline files are read");
    struct Channel {
        std::string name;
        int32_t type = kHalf;
    };
    std::vector<Channel> channels;
    // These defaults give a width and height of 0, and the compression of -1 matches no known
    // method, so a header lacking either attribute is rejected by the checks after the loop.
    int32_t box[4] = {0, 0, -1, -1};
    int compression = -1;
    while (r.ok) {
        const std::string attribute = r.Text();
        // An empty name is either the end of the header or a failed read; the test of r.ok after
        // the loop tells them apart.
        if (attribute.empty()) break;
        const std::string type = r.Text();
        const uint32_t size = r.U32();
        if (!r.Has(size)) return fail("header attribute '" + attribute + "' is cut short");
        const size_t end = r.at + size;
        if (attribute == "channels") {
            while (r.ok && r.at < end && bytes[r.at] != 0) {
                Channel c;
                c.name = r.Text();
                c.type = static_cast<int32_t>(r.U32());
                r.U32();
                if (r.U32() != 1 || r.U32() != 1) return fail("subsampled channels are not read");
                if (c.type != kHalf && c.type != kFloat)
                    return fail("channel '" + c.name + "' is neither half nor float");
                channels.push_back(c);
            }
        } else if (attribute == "compression") {
            compression = bytes[r.at];
        } else if (attribute == "dataWindow") {
            for (int32_t& v : box)
                v = static_cast<int32_t>(r.U32());
        }
        // Continues at the declared end however much of the value was read, which also skips
        // unknown attributes.
        r.at = end;
    }
    if (!r.ok) return fail("the header is cut short");
    const int w = box[2] - box[0] + 1, h = box[3] - box[1] + 1;
    if (w <= 0 || h <= 0 || w > 1 << 16 || h > 1 << 16) return fail("bad data window");
    if (compression != kNoCompression && compression != kZipsCompression &&
        compression != kZipCompression)
        return fail("compression " + std::to_string(compression) + " is not read");
    // Only ZIP groups 16 scanlines into a block; the other two accepted methods store one scanline
    // per block.
    const int lines = compression == kZipCompression ? kZipLines : 1;
    // Bytes one pixel takes over all channels: four half channels give 8, four float channels 16.
    size_t pixelBytes = 0;
    for (const Channel& c : channels)
        pixelBytes += c.type == kHalf ? 2 : 4;
    HalfTexture texture(w, h);
    const int blocks = (h + lines - 1) / lines;
    std::vector<uint64_t> offsets(static_cast<size_t>(blocks));
    for (uint64_t& o : offsets)
        o = r.U64();
    if (!r.ok) return fail("the line offset table is cut short");
    for (int block = 0; block < blocks; ++block) {
        r.at = offsets[static_cast<size_t>(block)];
        // Scanline numbers in the file count from the data window's top, so subtracting it gives a
        // texture row. That row must be the one this block index implies.
        const int32_t y0 = static_cast<int32_t>(r.U32()) - box[1];
        const uint32_t size = r.U32();
        if (!r.Has(size) || y0 != block * lines)
            return fail("block " + std::to_string(block) + " is damaged");
        const int count = std::min(lines, h - y0);
        const size_t rawSize = static_cast<size_t>(count) * w * pixelBytes;
        std::vector<uint8_t> raw(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(r.at + size));
        // The size alone shows whether a block was packed. One stored raw was not predicted
        // either, so it must bypass Unpredict as well.
        if (compression != kNoCompression && size < rawSize) {
            int outSize = 0;
            char* unpacked = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(raw.data()),
                                                     static_cast<int>(raw.size()), &outSize);
            if (!unpacked || static_cast<size_t>(outSize) != rawSize) {
                std::free(unpacked);
                return fail("block " + std::to_string(block) + " does not decompress");
            }
            raw.assign(unpacked, unpacked + outSize);
            std::free(unpacked);
            Unpredict(raw);
        }
        if (raw.size() != rawSize)
            return fail("block " + std::to_string(block) + " has the wrong size");
        size_t at = 0;
        for (int y = y0; y < y0 + count; ++y) {
            for (const Channel& c : channels) {
                // A channel with another name gets slot -1: its bytes are still consumed to keep
                // the position right, but its values are dropped.
                const int slot = c.name == "R"   ? 0
                                 : c.name == "G" ? 1
                                 : c.name == "B" ? 2
                                 : c.name == "A" ? 3
                                                 : -1;
                for (int x = 0; x < w; ++x) {
                    uint16_t half;
                    if (c.type == kHalf) {
                        half = static_cast<uint16_t>(raw[at] | (raw[at + 1] << 8));
                        at += 2;
                    } else {
                        uint32_t bits = 0;
                        for (int i = 0; i < 4; ++i)
                            bits |= static_cast<uint32_t>(raw[at + i]) << (8 * i);
                        float f;
                        std::memcpy(&f, &bits, 4);
                        half = FloatToHalf(f);
                        at += 4;
                    }
                    if (slot >= 0)
                        texture.texels[(static_cast<size_t>(y) * w + x) * 4 + slot] = half;
                }
            }
        }
    }
    // Nothing is handed over before this point, so each failure above leaves the caller's texture
    // as it was.
    result = std::move(texture);
    return true;
}

}  // namespace game
