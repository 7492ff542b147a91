#include "engine/render/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

glm::u8vec4 Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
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

Bitmap Bitmap::Decode(const uint8_t* bytes, size_t size, const std::string& name,
                      std::string* error) {
    if (size == 0) {
        if (error) *error = "image '" + name + "': the file is empty";
        return {};
    }
    if (size > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "image '" + name + "' is too large a file";
        return {};
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) {
        const char* why = stbi_failure_reason();
        if (error) *error = "image '" + name + "' is corrupt: " + (why ? why : "unknown format");
        return {};
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        if (error) {
            *error = "image '" + name + "' claims " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels; at most " + std::to_string(maxSide) + " a side is read";
        }
        return {};
    }
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        if (error) *error = "image '" + name + "' is corrupt: " + (why ? why : "unknown format");
        return {};
    }
    Bitmap img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error) *error = "png '" + path + "': the image is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        if (error) *error = "png '" + path + "': cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine
