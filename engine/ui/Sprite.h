#pragma once
// An interface picture: its image and its nine-slice border (left, bottom, right, top, in image
// pixels). Loaded from PNG files as assets of kind "sprite": the file is read and its header and
// chunks checked when the catalogue loads it, and its pixels are decoded when the picture is
// first drawn, so a picture no screen shows costs its file's bytes, not its pixels.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/Bitmap.h"

namespace engine {

// Who a sprite is to the painters that keep GPU textures of it: a number no other sprite of the
// process is ever given, and a token that expires when the sprite is destroyed. Textures are kept
// by the number, so a new sprite made where a freed one lay (the same address, after a screen's
// assets are released or the game restarts) never draws with the old one's texture, and a
// texture whose token has expired is dropped. A copy, or a sprite assigned over, is a new sprite.
class SpriteIdentity {
public:
    SpriteIdentity();
    SpriteIdentity(const SpriteIdentity&) : SpriteIdentity() {}
    SpriteIdentity& operator=(const SpriteIdentity&);
    ~SpriteIdentity() = default;

    uint64_t Id() const { return id_; }
    // Expires when this identity goes or is renewed.
    std::weak_ptr<const void> Token() const { return alive_; }

private:
    uint64_t id_;
    std::shared_ptr<const void> alive_;
};

struct Sprite {
    std::string name;
    glm::vec4 border{0.0f};
    SpriteIdentity identity;

    // The picture's size, known without decoding it.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // The pixels, top row first, decoded once when first asked for. A file damaged inside its
    // pixels (past the header and chunks checked at load) gives an empty image: the error,
    // naming the sprite and its file, is logged once, and the picture draws nothing.
    const Bitmap& Image() const;
    // Makes this a picture of pixels already decoded (painted in code, or in tests).
    void SetImage(Bitmap image);
    // A picture kept as its file (PNG bytes): its header and chunks are checked now, its pixels
    // decoded on first use. Null with the error naming `path` when the file is refused.
    static std::shared_ptr<Sprite> FromFile(std::vector<uint8_t> bytes, const std::string& path,
                                            std::string* error);

private:
    // The pixels, shared by the copies of a sprite (a sliced copy decodes with its original).
    struct Pixels {
        std::once_flag once;
        std::string path;            // the file, while kept encoded
        std::vector<uint8_t> bytes;  // the file's bytes until decoded
        Bitmap image;
    };
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Pixels> pixels_;
};

class SpriteLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".png"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;
};

}  // namespace engine
