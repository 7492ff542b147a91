/*
 * Fills in the wall's hit points and its label once, at Start, from the level stored in the user
 * data. The two components look that level up in separate tables, barrierRows for the hit points
 * and barrierDataMapping for the name and icon, and neither calls the other. A level that a table
 * lacks is logged, and the fields that depend on the row keep their earlier values.
 */
#include "game/battle/Barrier.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/core/AddressableManager.h"
#include "game/data/DataManager.h"

namespace game {

void BarrierController::Bind(engine::Binder& b) {
    b.Field("hp", hp);
    b.Field("maxHp", maxHp);
    b.Field("display", display);
    b.Field("hitAudioClips", hitAudioClips);
}

void BarrierController::Start() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    std::string level = data->ReadUserData(UserDataType::BarrierLevel);
    const BarrierRow* row = data->barrierRows.Find(level);
    if (!row) {
        engine::Log::Error("BarrierData has no level \"" + level + "\"");
        return;
    }
    hp = maxHp = row->hp;
}

void BarrierDisplay::Bind(engine::Binder& b) {
    b.Field("levelText", levelText);
    b.Field("rankImage", rankImage);
    b.Field("nameText", nameText);
    b.Field("progressBar", progressBar);
    b.Field("barrierController", barrierController);
    b.Field("level", level);
    b.Field("name", name);
    b.Field("icon", icon);
    b.Field("progress", progress);
}

void BarrierDisplay::Start() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    std::string stored = data->ReadUserData(UserDataType::BarrierLevel);
    // Set before the lookup, so a stored level of 3 reads "레벨 3" even when the table has no row
    // for it.
    level = "레벨 " + stored;
    const BarrierData* row = data->barrierDataMapping.Find(stored);
    if (!row) {
        engine::Log::Error("BarrierData has no level \"" + stored + "\"");
        return;
    }
    name = row->name;
    icon = std::string(ResourceFilePath::BarrierIconPath) + row->iconName;
    if (engine::AssetCatalogue* catalogue = engine::Services::Get().assets) {
        // The result of the load only decides whether a line is logged; the path stays in `icon`
        // either way.
        if (!catalogue->LoadByPath(icon, "sprite")) {
            engine::Log::Debug("no wall icon " + icon);
        }
    }
}

}  // namespace game
