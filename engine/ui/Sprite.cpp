#include "engine/ui/Sprite.h"

#include "engine/core/ContentFS.h"

namespace engine {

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
