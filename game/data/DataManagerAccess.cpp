/*
 * Bridges the core's DataAccess interface to the DataManager singleton. The core is given a finder
 * function, and the adapter it returns looks the manager up again in each call, so no pointer is
 * kept that could go stale. With no manager, reads yield nothing and updates are dropped.
 */
#include "game/data/DataManagerAccess.h"

#include "game/core/DataAccess.h"
#include "game/data/DataManager.h"

namespace game {
namespace {

// Forwards to the live data manager; only handed out while there is one.
class DataManagerAccess final : public DataAccess {
public:
    std::optional<int32_t> ReadUserDataInt(UserDataType key) const override {
        DataManager* data = DataManager::Instance();
        if (!data) return std::nullopt;
        return data->ReadUserDataInt(key);
    }
    void UpdateUserData(UserDataType key, std::string_view value) override {
        if (DataManager* data = DataManager::Instance()) data->UpdateUserData(key, value);
    }
    const LanguageData* FindLanguage(std::string_view dataName) const override {
        DataManager* data = DataManager::Instance();
        return data ? data->languageDataMapping.Find(dataName) : nullptr;
    }
    const LanguageFontAssetData* FindLanguageFont(std::string_view language) const override {
        DataManager* data = DataManager::Instance();
        return data ? data->languageFontAssetDataMapping.Find(language) : nullptr;
    }
};

DataAccess* FindDataManager() {
    // The adapter has no state, so one shared object is enough; a null result tells the core that
    // no manager exists.
    static DataManagerAccess access;
    return DataManager::Instance() ? &access : nullptr;
}

}  // namespace

void InstallDataManagerAccess() {
    DataAccess::Install(&FindDataManager);
}

}  // namespace game
