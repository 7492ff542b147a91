/*
 * Loads pictures in two stages and gives each sprite its identity. SpriteLoader resolves and reads
 * a file, then FromFile takes the size from the header and keeps the bytes. The first call to
 * Image decodes them inside state that copies of the sprite share, while SetImage skips that stage
 * by supplying finished pixels.
 */
#include "engine/ui/Sprite.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/ContentFS.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
uint64_t NextSpriteId() {
    static std::atomic<uint64_t> next{1};  // sprites may be decoded off the main loop
    // Relaxed order is enough, as only the uniqueness of the number matters and no other data is
    // published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

SpriteIdentity::SpriteIdentity() : id_(NextSpriteId()), alive_(std::make_shared<char>(0)) {}

SpriteIdentity& SpriteIdentity::operator=(const SpriteIdentity&) {
    // The sprite assigned over holds other pixels now: it is a new sprite to every painter.
    id_ = NextSpriteId();
    // Replacing the pointer drops the old token's only owner, so weak pointers handed out earlier
    // expire.
    alive_ = std::make_shared<char>(0);
    return *this;
}

const Bitmap& Sprite::Image() const {
    static const Bitmap none;
    if (!pixels_) return none;
    Pixels& p = *pixels_;
    // Copies share the flag, so one decode serves them all and simultaneous callers wait for it. A
    // failed decode also spends the flag and is not retried.
    std::call_once(p.once, [&] {
        if (p.bytes.empty()) return;  // decoded already
        std::string error;
        p.image = Bitmap::Decode(p.bytes.data(), p.bytes.size(), p.path, &error);
        p.bytes = {};  // the pixels replace the file
        if (p.image.Empty()) {
            Log::Error("sprite '" + name + "' (" + p.path + ") cannot be drawn: " + error);
        }
    });
    return p.image;
}

void Sprite::SetImage(Bitmap image) {
    width_ = image.width;
    height_ = image.height;
    // A fresh block leaves copies that share the old one with their pixels. Its empty bytes make
    // Image return the given bitmap without decoding.
    pixels_ = std::make_shared<Pixels>();
    pixels_->image = std::move(image);
    identity = SpriteIdentity();  // other pixels: a new sprite to every painter
}

std::shared_ptr<Sprite> Sprite::FromFile(std::vector<uint8_t> bytes, const std::string& path,
                                         std::string* error) {
    auto sprite = std::make_shared<Sprite>();
    // Fills in the width and height, so layout can use them before any decode.
    if (!Bitmap::ReadHeader(bytes.data(), bytes.size(), path, sprite->width_, sprite->height_,
                            error)) {
        return nullptr;
    }
    sprite->name = std::filesystem::path(path).stem().string();
    sprite->pixels_ = std::make_shared<Pixels>();
    sprite->pixels_->path = path;
    sprite->pixels_->bytes = std::move(bytes);
    return sprite;
}

AssetData SpriteLoader::Load(const ContentFS& fs, const std::string& path, std::string& error) {
    std::optional<std::filesystem::path> file = fs.Resolve(path);
    if (!file) {
        error = "sprite '" + path + "': no such file";
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        error = "image '" + file->string() + "': cannot open the file";
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return Sprite::FromFile(std::move(bytes), file->string(), &error);
}

}  // namespace engine
