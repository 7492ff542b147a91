#pragma once
// Text assets (.txt, .csv): the file's text as it is.
#include <string>

#include "engine/core/AssetCatalogue.h"

namespace engine {

struct TextAsset {
    std::string text;
};

class TextLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".txt", ".csv"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override {
        auto text = fs.ReadText(path, &error);
        if (!text) return nullptr;
        return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
    }
};

}  // namespace engine
