#include "game/app/GameCatalogue.h"

#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Audio.h"
#include "engine/core/ContentFS.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/ui/RegisterUi.h"

namespace game {

std::unique_ptr<engine::AssetCatalogue> OpenGameCatalogue(engine::ContentFS& content,
                                                          std::string& error) {
    auto catalogue = std::make_unique<engine::AssetCatalogue>(content);
    catalogue->RegisterLoader("template", std::make_shared<engine::TemplateLoader>());
    catalogue->RegisterLoader("text", std::make_shared<engine::TextLoader>());
    catalogue->RegisterLoader("audio", std::make_shared<engine::AudioClipLoader>());
    engine::RegisterUiLoaders(*catalogue);
    engine::RegisterRenderLoaders(*catalogue);
    if (!catalogue->HasLoader("sprite")) {
        catalogue->RegisterLoader("sprite", std::make_shared<engine::UndecodedFileLoader>(
                                                std::vector<std::string>{".png"}));
    }
    if (!catalogue->HasLoader("model")) {
        catalogue->RegisterLoader("model", std::make_shared<engine::UndecodedFileLoader>(
                                               std::vector<std::string>{".glb"}));
    }
    // A sound that does not decode is logged once and left out: the game plays on without it.
    // Every other broken asset stops the game with its name (AddressableManager).
    catalogue->SetOptionalKind("audio");
    if (!catalogue->LoadManifest("catalogue.json", error)) return nullptr;
    return catalogue;
}

}  // namespace game
