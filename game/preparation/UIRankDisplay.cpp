/*
 * Fills a soldier's label from its level and name, and removes the label when the front line is
 * left. Initialize writes the texts, finds the level's row in the unit level table and asks
 * RankIcon for the sprite that row names. Awake subscribes to the scene manager's exit event;
 * FrontLineExit and OnDestroy both end that subscription through one flag.
 */
#include "game/preparation/UIRankDisplay.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"

namespace game {

void UIRankDisplay::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("levelText", levelText);
    b.Field("rankImage", rankImage);
    b.Field("nameText", nameText);
}

void UIRankDisplay::Awake() {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->frontLineExitEvent.Subscribe(this, &UIRankDisplay::FrontLineExit);
        subscribed_ = true;
    }
}

void UIRankDisplay::Unsubscribe() {
    // FrontLineExit destroys the object after unsubscribing, so OnDestroy's later call must find
    // the flag cleared and do nothing.
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->frontLineExitEvent.Unsubscribe(this, &UIRankDisplay::FrontLineExit);
    }
}

void UIRankDisplay::OnDestroy() {
    Unsubscribe();
}

void UIRankDisplay::FrontLineExit() {
    Unsubscribe();
    GetScene().Destroy(&GetObject());
}

void UIRankDisplay::Initialize(std::string_view level, std::string_view name) {
    if (levelText) levelText->text = "Lvl " + std::string(level);
    if (nameText) nameText->text = std::string(name);
    DataManager* data = DataManager::Instance();
    // The texts are already set here, so a missing table or row costs only the icon, which keeps
    // its previous sprite.
    const UnitLevelData* row = data ? data->unitLevelDataMapping.Find(level) : nullptr;
    if (!row) {
        engine::Log::Error("UnitLevelData has no row \"" + std::string(level) +
                           "\" for the rank icon");
        return;
    }
    std::shared_ptr<const engine::Asset> icon = RankIcon(row->rankIcon);
    if (!icon) {
        engine::Log::Error("no rank icon \"" + std::string(ResourceFilePath::RankIconPath) +
                           row->rankIcon + "\"");
        return;
    }
    if (rankImage) rankImage->sprite = icon;
}

std::shared_ptr<const engine::Asset> UIRankDisplay::RankIcon(const std::string& rankIcon) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    const DataManager* data = DataManager::Instance();
    // The flag is set only once both the catalogue and the data exist, so a call made too early
    // tries again later.
    if (!iconsResolved_ && catalogue && data) {
        iconsResolved_ = true;
        for (const auto& [level, row] : data->unitLevelDataMapping) {
            bool known = false;
            for (const auto& [name, icon] : icons_)
                known = known || name == row.rankIcon;
            // Levels that share an icon name load it once.
            if (known) continue;
            std::string path = std::string(ResourceFilePath::RankIconPath) + row.rankIcon;
            icons_.emplace_back(row.rankIcon, catalogue->LoadByPath(path, "sprite"));
        }
    }
    for (const auto& [name, icon] : icons_) {
        if (name == rankIcon) return icon;
    }
    return nullptr;
}

}  // namespace game
