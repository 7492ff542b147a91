#pragma once
// One of the player's soldiers: its stored data (name, level, experience, the weapon of the
// chosen quick slot), its character model and weapon built from the weapon table, its rank and
// equip displays, its shots (sound, muzzle flash, bullet line), its floating hit texts and its
// experience and levels.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/battle/WeaponAssets.h"
#include "game/core/Enums.h"
#include "game/core/LanguageFollow.h"
#include "game/core/Singleton.h"
#include "game/data/TableRecords.h"

namespace game {

class Animator;
class CharacterAI;
class DataManager;
class GameBattleManager;
class ObjectPooler;
class UnitEquipDisplay;
class UnitRankDisplay;
class Weapon;

class PlayerUnitController : public engine::Component {
public:
    // The unit's data: its name, level, weapon and experience as stored (text), and its level's
    // row of the unit level table (the numbers as the table's load parsed them; a unit not read
    // yet moves and throws at 1 and adds no accuracy).
    struct UnitData {
        std::string name;
        std::string level;
        std::string weapon;
        std::string exp;
        int32_t nextLevelExp = 0;
        int32_t accuracy = 0;
        std::string damage;
        float speed = 1.0f;
        float strength = 1.0f;
        void Bind(engine::Binder& b);
    };
    // The unit's save keys: name, level, weapon, experience, then the four quick slots.
    using UnitKeys = std::array<std::string, 8>;
    static UnitKeys KeysOf(UnitType unitType);

    UnitType unitType = UnitType::Unit_01;
    UnitData unitData;
    DataManager* dataManager = nullptr;
    Animator* anim = nullptr;
    engine::GameObject* weaponTransform = nullptr;
    Weapon* weaponComponent = nullptr;
    WeaponSounds audioSet;
    WeaponEffects effectSet;
    int32_t weaponDamage = 0;
    int32_t maxDistance = 0;
    int32_t weaponAccuracy = 0;
    float spreadRadius = 0.0f;
    float weaponRof = 0.0f;
    float damageDelay = 0.0f;
    ObjectPooler* objectPooler = nullptr;
    CharacterAI* characterAI = nullptr;
    GameBattleManager* gameBattleManager = nullptr;
    std::string missTextString;
    std::string damageTextString;
    std::string expTextString;
    std::string levelUpTextString;
    engine::GameObject* uiRankDisplay = nullptr;
    engine::GameObject* uiEquipDisplay = nullptr;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // First set-up, right after the battle made the unit. False when its data is broken.
    bool Initialize(UnitType type);
    bool ReInitialize(bool weaponOnly);
    void ReInitializeFromEquipment(bool weaponOnly) { ReInitialize(weaponOnly); }
    // Another weapon on show, data unchanged (equipment preview).
    void WeaponDisplayUpdate(WeaponName weaponName);
    // Stores the weapon under the unit's current quick slot.
    void WeaponDataUpdate(WeaponName weaponName);

    void Shoot_Visual_Audio(engine::GameObject* target);
    void Reload();
    void UIDisplay(UI_Display kind, int32_t exp, int32_t damage);
    void UpdateExpLocally(int32_t expInput, bool& isLevelUp);
    void UpdateAnimSpeed();

    // Handlers.
    void Clear();
    void PushDataToDatabase();

    float Strength() const { return unitData.strength; }

private:
    bool ReadData(UnitType type);
    bool WeaponUpdate(bool withSoundsAndNumbers);
    bool BuildModel(const std::string& weaponName, const WeaponData& row);
    void UpdateDisplays();
    void FetchTexts();
    // The floating words and the soldier's name on its label, in the language just chosen.
    void Retranslate();
    int32_t QuickSlot() const;
    void SetAnimatorSpeed();

    engine::Ref<engine::GameObject> model_;
    bool subscribed_ = false;
    bool textsFetched_ = false;
    LanguageFollow language_;
};

}  // namespace game
