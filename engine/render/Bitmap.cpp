/*
 * Reads, edits and writes RGBA8 images kept as tightly packed rows of four bytes a pixel. Load
 * reads a whole file and hands it to Decode, which has ReadSize check the claimed size before
 * stb_image allocates and decodes the pixels. ReadHeader shares that size check and, for a PNG,
 * also walks the chunks without decoding. Failures come back as an empty image or false, with the
 * reason in `error` when the caller passed one.
 */
#include "engine/render/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

glm::u8vec4 Bitmap::At(int x, int y) const {
    // Outside the image reads give transparent black, and Set ignores writes, so callers may run
    // over the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened to size_t before multiplying. In an image 4 wide, pixel (1, 2) starts at byte (2 * 4
    // + 1) * 4 = 36.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Bitmap::FlipVertically() {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Stops at half the height, or rows would be swapped back. With 5 rows, 0 and 4 swap, then 1
    // and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[static_cast<size_t>(y) * row];
        uint8_t* b = &pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

Bitmap Bitmap::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "image '" + path + "': cannot open the file";
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), path, error);
}

namespace {

// The size a picture's header claims, checked against Bitmap::maxSide; false with the error.
bool ReadSize(const uint8_t* bytes, size_t size, const std::string& name, int& w, int& h,
              std::string* error) {
    if (size == 0) {
        if (error) *error = "image '" + name + "': the file is empty";
        return false;
    }
    // stb_image takes the length as an int, so a larger size must be refused before the casts here
    // and in Decode.
    if (size > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "image '" + name + "' is too large a file";
        return false;
    }
    int n = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) {
        const char* why = stbi_failure_reason();
        if (error) *error = "image '" + name + "' is corrupt: " + (why ? why : "unknown format");
        return false;
    }
    // With both sides capped at 8192, the decoded pixels take at most 8192 * 8192 * 4 = 268435456
    // bytes.
    if (w <= 0 || h <= 0 || w > Bitmap::maxSide || h > Bitmap::maxSide) {
        if (error) {
            *error = "image '" + name + "' claims " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels; at most " + std::to_string(Bitmap::maxSide) + " a side is read";
        }
        return false;
    }
    return true;
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    // PNG stores lengths with the high byte first: 00 00 01 02 gives 258 on any machine.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Walks a PNG's chunks (length, type, data, check sum): each must lie inside the file, the first
// must be the header, one must hold pixel data and the last must be the end marker.
bool CheckPngChunks(const uint8_t* bytes, size_t size, const std::string& name,
                    std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "image '" + name + "' is corrupt: " + why;
        return false;
    };
    size_t at = sizeof(kPngSignature);
    bool first = true, pixels = false;
    while (at < size) {
        // A chunk has 12 bytes around its data: 4 of length, 4 of type and 4 of check sum. This
        // test also keeps the subtraction below from wrapping.
        if (size - at < 12) return fail("cut short inside a chunk");
        const uint32_t length = BigEndian32(bytes + at);
        const std::string_view type(reinterpret_cast<const char*>(bytes + at + 4), 4);
        // The length comes from the file, so it is compared with the room left before `at` moves.
        // The check sum itself is not verified.
        if (length > size - at - 12)
            return fail("cut short inside its " + std::string(type) + " chunk");
        if (first && type != "IHDR") return fail("the first chunk is not the header");
        first = false;
        pixels = pixels || type == "IDAT";
        // A header chunk at byte 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + static_cast<size_t>(length);
        // The walk ends at the first end marker; bytes after it are not looked at.
        if (type == "IEND") return pixels ? true : fail("no pixel data");
    }
    return fail("cut short: no end marker");
}

}  // namespace

bool Bitmap::ReadHeader(const uint8_t* bytes, size_t size, const std::string& name, int& width,
                        int& height, std::string* error) {
    if (!ReadSize(bytes, size, name, width, height, error)) return false;
    // The length test comes first so memcmp never reads past a short buffer. Other formats pass on
    // the size check alone. `width` and `height` may already be filled in when the chunk walk
    // fails.
    const bool png = size >= sizeof(kPngSignature) &&
                     std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0;
    return !png || CheckPngChunks(bytes, size, name, error);
}

Bitmap Bitmap::Decode(const uint8_t* bytes, size_t size, const std::string& name,
                      std::string* error) {
    int w = 0, h = 0, n = 0;
    if (!ReadSize(bytes, size, name, w, h, error)) return {};
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        if (error) *error = "image '" + name + "' is corrupt: " + (why ? why : "unknown format");
        return {};
    }
    Bitmap img;
    img.width = w;
    img.height = h;
    // The pixels are copied into the vector because stb's buffer must be released with
    // stbi_image_free.
    img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error) *error = "png '" + path + "': the image is empty";
        return false;
    }
    // The last argument is the bytes from one row to the next; rows are packed, so it is width *
    // 4.
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        if (error) *error = "png '" + path + "': cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine
