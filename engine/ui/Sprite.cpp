#include "engine/ui/Sprite.h"

#include <atomic>

#include "engine/core/ContentFS.h"

namespace engine {

namespace {
uint64_t NextSpriteId() {
    static std::atomic<uint64_t> next{1};  // sprites may be decoded off the main loop
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

SpriteIdentity::SpriteIdentity() : id_(NextSpriteId()), alive_(std::make_shared<char>(0)) {}

SpriteIdentity& SpriteIdentity::operator=(const SpriteIdentity&) {
    // The sprite assigned over holds other pixels now: it is a new sprite to every painter.
    id_ = NextSpriteId();
    alive_ = std::make_shared<char>(0);
    return *this;
}

AssetData SpriteLoader::Load(const ContentFS& fs, const std::string& path, std::string& error) {
    std::optional<std::filesystem::path> file = fs.Resolve(path);
    if (!file) {
        error = "sprite '" + path + "': no such file";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::filesystem::path(path).stem().string();
    sprite->image = Bitmap::Load(file->string(), &error);
    if (sprite->image.Empty()) return nullptr;
    return sprite;
}

}  // namespace engine
