#pragma once
// An RGBA8 image in memory, top row first. PNG in and out through stb.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct Bitmap {
    // The largest side a picture may have (what phones' GPUs take as one texture); a file that
    // claims more is refused before any pixel is decoded.
    static constexpr int maxSide = 8192;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 c);
    void FlipVertically();

    // Decodes a PNG (or any format stb_image reads) from a file; on failure (a corrupt or cut
    // file, a side over maxSide) gives an empty image and an error naming the file and what
    // was wrong with it.
    static Bitmap Load(const std::string& path, std::string* error);
    static Bitmap Decode(const uint8_t* bytes, size_t size, const std::string& name,
                         std::string* error);
    // Reads a picture's size from its header without decoding a pixel, refusing what Decode
    // would refuse before decoding (not a picture, a side over maxSide). A PNG's chunks are
    // walked too: a file cut short, or whose chunks do not run from its header to its end
    // marker, is refused. What is left to find only by decoding is damage inside the pixels.
    static bool ReadHeader(const uint8_t* bytes, size_t size, const std::string& name, int& width,
                           int& height, std::string* error);
    bool SavePng(const std::string& path, std::string* error) const;
};

}  // namespace engine
