/*
 * Fills a soldier's rank label from its level and name, and removes the label when the front line
 * is left. Initialize writes the two texts directly, then uses the level as a key into the unit
 * level table to find the icon's file name, and loads that sprite from the asset catalogue. The
 * exit subscription made in Awake is undone once, by FrontLineExit or OnDestroy, whichever runs
 * first.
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
        // Set only when there was a manager to subscribe to; otherwise Unsubscribe has nothing to
        // do.
        subscribed_ = true;
    }
}

void UIRankDisplay::Unsubscribe() {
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
    // The texts come before the table lookup, so level "7" still reads "Lvl 7" when its row or
    // icon cannot be found. The failure paths below log and leave the sprite as it was.
    if (levelText) levelText->text = "Lvl " + std::string(level);
    if (nameText) nameText->text = std::string(name);
    DataManager* data = DataManager::Instance();
    const UnitLevelData* row = data ? data->unitLevelDataMapping.Find(level) : nullptr;
    if (!row) {
        engine::Log::Error("UnitLevelData has no row \"" + std::string(level) +
                           "\" for the rank icon");
        return;
    }
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    std::string path = std::string(ResourceFilePath::RankIconPath) + row->rankIcon;
    // A null catalogue ends in the same error branch as a sprite that fails to load.
    auto icon = catalogue ? catalogue->LoadByPath(path, "sprite") : nullptr;
    if (!icon) {
        engine::Log::Error("no rank icon \"" + path + "\"");
        return;
    }
    if (rankImage) rankImage->sprite = icon;
}

}  // namespace game
