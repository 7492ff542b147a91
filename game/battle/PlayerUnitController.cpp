/*
 * Turns a soldier's saved record into a working unit. ReadData joins the stored texts with the
 * table rows of the unit's level, WeaponUpdate builds the model and loads the weapon's sounds,
 * effects and numbers, and UpdateDisplays adds the labels; the later steps read the unitData that
 * the first one filled. Experience and level gained in battle change only unitData until
 * PushDataToDatabase stores them at the wave's end, whereas WeaponDataUpdate writes straight to
 * the store and shows after the next ReInitialize. BuildModel replaces anim, weaponTransform and
 * weaponComponent, so these may be null and must not be kept across a rebuild.
 */
#include "game/battle/PlayerUnitController.h"

#include <cctype>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/CharacterAI.h"
#include "game/battle/CharacterParts.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/UIDisplay.h"
#include "game/battle/UnitRules.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"
#include "game/presentation/Animator.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

// Keeps only A–Z, a–z, 0–9 and "_" (the soldier model's resource name).
std::string ResourceName(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes. "Rifle Man-2" comes out as "RifleMan2".
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') out.push_back(c);
    }
    return out;
}

// Null when there is no asset service or no current scene, so callers check the result before they
// touch its transform.
engine::GameObject* MakeFrom(const engine::Asset& asset, engine::GameObject* parent) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    engine::Scene* scene = engine::Scene::Current();
    if (!catalogue || !scene) return nullptr;
    return engine::InstantiateTemplate(*scene, asset, parent, *catalogue);
}

// Looks only among the assets loaded for the scene and loads nothing itself; null means that the
// name is not there or that there is no asset manager.
std::shared_ptr<const engine::Asset> SceneAsset(std::string_view name) {
    AddressableManager* assets = AddressableManager::Instance();
    return assets ? assets->GetSceneAsset(name) : nullptr;
}

}  // namespace

void PlayerUnitController::UnitData::Bind(engine::Binder& b) {
    b.Field("name", name);
    b.Field("level", level);
    b.Field("weapon", weapon);
    b.Field("exp", exp);
    b.Field("nextLevelExp", nextLevelExp);
    b.Field("accuracy", accuracy);
    b.Field("damage", damage);
    b.Field("speed", speed);
    b.Field("strength", strength);
}

// Builds the keys from the enum's number plus one, in two digits: value 0 gives "Unit_01_Name" and
// so on. The order is a contract, because the other methods index it directly: 0 name, 1 level, 2
// weapon, 3 experience, 4 to 7 the quick slots. Slot n is therefore keys[3 + n].
PlayerUnitController::UnitKeys PlayerUnitController::KeysOf(UnitType type) {
    char nn[16];
    std::snprintf(nn, sizeof nn, "%02d", (static_cast<int>(type) + 1) % 100);
    std::string base = std::string("Unit_") + nn;
    return {base + "_Name",     base + "_Level",    base + "_Weapon",   base + "_Exp",
            base + "_1_Weapon", base + "_2_Weapon", base + "_3_Weapon", base + "_4_Weapon"};
}

// Pointers found at run time, such as anim, dataManager and weaponComponent, are left out, as are
// audioSet and effectSet, which WeaponUpdate fills. weaponTransform is bound, but BuildModel
// overwrites it with the mount of the new model.
void PlayerUnitController::Bind(engine::Binder& b) {
    b.Field("unitType", unitType);
    b.Field("unitData", unitData);
    b.Field("weaponTransform", weaponTransform);
    b.Field("weaponDamage", weaponDamage);
    b.Field("maxDistance", maxDistance);
    b.Field("weaponAccuracy", weaponAccuracy);
    b.Field("spreadRadius", spreadRadius);
    b.Field("weaponRof", weaponRof);
    b.Field("damageDelay", damageDelay);
    b.Field("missTextString", missTextString);
    b.Field("damageTextString", damageTextString);
    b.Field("expTextString", expTextString);
    b.Field("levelUpTextString", levelUpTextString);
    b.Field("uiRankDisplay", uiRankDisplay);
    b.Field("uiEquipDisplay", uiEquipDisplay);
}

void PlayerUnitController::Awake() {
    dataManager = DataManager::Instance();
    objectPooler = ObjectPooler::Instance();
    characterAI = GetComponent<CharacterAI>();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->frontLineExitEvent.Subscribe(this, &PlayerUnitController::Clear);
        scenes->waveEndEvent.Subscribe(this, &PlayerUnitController::PushDataToDatabase);
        scenes->returnFromEquipmentEvent.Subscribe(
            this, &PlayerUnitController::ReInitializeFromEquipment);
        // Remembered so that OnDestroy does nothing for a unit that never subscribed, for example
        // when there was no scene manager.
        subscribed_ = true;
    }
}

void PlayerUnitController::Start() {
    gameBattleManager = GameBattleManager::Current();
    FetchTexts();
    language_.Follow([this] { Retranslate(); });
    // anim exists here only if a model was built before Start; otherwise the offset is skipped.
    if (anim) anim->SetFloat("CycleOffset", GameRandom().Range(0.0f, 2.0f));
}

void PlayerUnitController::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->frontLineExitEvent.Unsubscribe(this, &PlayerUnitController::Clear);
        scenes->waveEndEvent.Unsubscribe(this, &PlayerUnitController::PushDataToDatabase);
        scenes->returnFromEquipmentEvent.Unsubscribe(
            this, &PlayerUnitController::ReInitializeFromEquipment);
    }
}

// unitData.name holds the translated name, not its key, so the key has to be read from the stored
// data again. Clearing textsFetched_ first is what makes FetchTexts replace words it already has.
void PlayerUnitController::Retranslate() {
    textsFetched_ = false;
    FetchTexts();
    LanguageManager* language = LanguageManager::Instance();
    if (!dataManager || !language) return;
    unitData.name = language->GetName(dataManager->ReadUserData(KeysOf(unitType)[0]));
    if (uiRankDisplay) {
        if (auto* rank = uiRankDisplay->GetComponentInChildren<UnitRankDisplay>(true)) {
            rank->Initialize(unitData.level, unitData.name);
        }
    }
}

// Cheap to call repeatedly: the flag is set only once a language manager has answered, so a call
// made too early is simply retried by the next one, for example from UIDisplay.
void PlayerUnitController::FetchTexts() {
    if (textsFetched_) return;
    LanguageManager* language = LanguageManager::Instance();
    if (!language) return;
    missTextString = language->GetName("Miss");
    damageTextString = language->GetName("Damage");
    expTextString = language->GetName("Exp");
    levelUpTextString = language->GetName("LevelUp");
    textsFetched_ = true;
}

// Initialize may run before Start has set gameBattleManager, hence the second lookup. Anything
// outside 2 to 4 means slot 1, so an index of 0 or 5 still gives a valid key.
int32_t PlayerUnitController::QuickSlot() const {
    GameBattleManager* battle =
        gameBattleManager ? gameBattleManager : GameBattleManager::Current();
    int32_t q = battle ? battle->quickWeaponIndex : 1;
    return (q >= 2 && q <= 4) ? q : 1;
}

// Starts from an empty UnitData, so nothing of an earlier unit survives. On an unknown level it
// returns false with the stored texts already filled in but the level's numbers still at their
// defaults.
bool PlayerUnitController::ReadData(UnitType type) {
    unitType = type;
    unitData = UnitData{};
    if (!dataManager) dataManager = DataManager::Instance();
    if (!dataManager) return false;
    UnitKeys keys = KeysOf(type);
    LanguageManager* language = LanguageManager::Instance();
    std::string nameKey = dataManager->ReadUserData(keys[0]);
    unitData.name = language ? language->GetName(nameKey) : nameKey;
    unitData.level = dataManager->ReadUserData(keys[1]);
    unitData.weapon = dataManager->ReadUserData(keys[3 + static_cast<size_t>(QuickSlot())]);
    unitData.exp = dataManager->ReadUserData(keys[3]);
    // The level is looked up in two tables and both must have it: the record supplies damage as
    // text, the row the parsed numbers.
    const UnitLevelData* record = dataManager->unitLevelDataMapping.Find(unitData.level);
    const UnitLevelRow* row = dataManager->unitLevelRows.Find(unitData.level);
    if (!record || !row) {
        engine::Log::Error(keys[1] + ": the unit level table has no level \"" + unitData.level +
                           "\"");
        return false;
    }
    unitData.nextLevelExp = row->nextLevelExp;
    unitData.accuracy = row->accuracy;
    unitData.damage = record->damage;
    unitData.strength = row->strength;
    unitData.speed = row->speed;
    return true;
}

bool PlayerUnitController::Initialize(UnitType type) {
    if (!ReadData(type)) return false;
    if (!WeaponUpdate(true)) return false;
    UpdateDisplays();
    SetAnimatorSpeed();
    return true;
}

// Reads level and experience from the store again, so gains from UpdateExpLocally that
// PushDataToDatabase has not yet written are replaced by the stored values. With weaponOnly the
// labels stay as they are.
bool PlayerUnitController::ReInitialize(bool weaponOnly) {
    if (!ReadData(unitType)) return false;
    if (characterAI) characterAI->SetNextState(AIState::Search);
    if (!WeaponUpdate(true)) return false;
    if (!weaponOnly) UpdateDisplays();
    SetAnimatorSpeed();
    return true;
}

// Has to follow WeaponUpdate, since a rebuilt model brings a new Animator that has not been given
// the unit's speed.
void PlayerUnitController::SetAnimatorSpeed() {
    if (anim) anim->SetSpeed(unitData.speed);
}

bool PlayerUnitController::BuildModel(const std::string& weaponName, const WeaponData& row) {
    // On the first build model_ is empty, so the object to remove is the one carrying an Animator
    // among the unit's children, inactive ones included. Later builds remove the model made by the
    // previous call.
    if (engine::GameObject* old = model_.Get()) {
        GetScene().Destroy(old);
    } else if (auto* placeholder = GetObject().GetComponentInChildren<Animator>(true)) {
        GetScene().Destroy(&placeholder->GetObject());
    }
    // These pointed into the model just destroyed. Clearing them before anything can fail means
    // that an early return leaves nulls, which the users of these fields test for, instead of
    // dangling pointers.
    model_.Reset(nullptr);
    anim = nullptr;
    weaponTransform = nullptr;
    weaponComponent = nullptr;
    engine::Log::Warning(row.character);
    engine::Log::Warning(weaponName);
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    std::string path = "Character/Soldier/" + ResourceName(row.character);
    auto modelAsset = catalogue ? catalogue->LoadByPath(path, "template") : nullptr;
    if (!modelAsset) {
        engine::Log::Error(GetObject().name + ": no soldier model \"" + path + "\"");
        return false;
    }
    engine::GameObject* model = MakeFrom(*modelAsset, &GetObject());
    if (!model) return false;
    model->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    model->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    model_.Reset(model);
    anim = model->GetComponentInChildren<Animator>(true);
    // The mount inside the model decides where the weapon sits. Its existing children are removed
    // so that only the weapon made below hangs there.
    if (auto* mount = model->GetComponentInChildren<CharacterWeaponContainer>(true)) {
        weaponTransform = &mount->GetObject();
        for (engine::GameObject* placeholder : weaponTransform->Children())
            GetScene().Destroy(placeholder);
    }
    // The weapon's table name is also its asset name. Without a weapon object weaponComponent
    // stays null, and Shoot_Visual_Audio then starts its effects at the unit's own transform.
    if (auto weaponAsset = SceneAsset(weaponName); weaponAsset && weaponTransform) {
        if (engine::GameObject* w = MakeFrom(*weaponAsset, weaponTransform)) {
            w->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            w->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            w->GetTransform().SetLocalScale(glm::vec3(1.0f));
            weaponComponent = w->GetComponentInChildren<Weapon>(true);
        }
    } else if (!weaponAsset) {
        engine::Log::Error(GetObject().name + ": the weapon model \"" + weaponName +
                           "\" is not among the loaded scene assets");
    }
    // The animation set comes from the weapon's row, so the same character can move differently
    // with another weapon. It is applied to the new Animator, which is why it comes after the
    // model is made.
    if (auto controllerAsset = SceneAsset(row.animationController)) {
        auto file = ReadControllerPath(*controllerAsset);
        if (file && anim) anim->SetControllerFile(*file);
    } else {
        engine::Log::Error(GetObject().name + ": the animation set \"" + row.animationController +
                           "\" is not among the loaded scene assets");
    }
    return true;
}

// Fails only when the tables are missing or do not know the weapon. A model, sound or effect that
// cannot be found is logged, and the unit still gets its numbers.
bool PlayerUnitController::WeaponUpdate(bool withSoundsAndNumbers) {
    if (!dataManager) return false;
    const WeaponData* row = dataManager->weaponDataMapping.Find(unitData.weapon);
    const WeaponRow* numbers = dataManager->weaponRows.Find(unitData.weapon);
    if (!row || !numbers) {
        engine::Log::Error(GetObject().name + ": the weapon table has no weapon \"" +
                           unitData.weapon + "\"");
        return false;
    }
    BuildModel(unitData.weapon, *row);
    if (!withSoundsAndNumbers) return true;
    // Emptied first, so that a missing asset leaves the unit silent or without effects instead of
    // keeping those of the previous weapon.
    audioSet = WeaponSounds{};
    effectSet = WeaponEffects{};
    if (auto a = SceneAsset(row->audioSet)) {
        if (auto sounds = ReadWeaponSounds(*a)) audioSet = std::move(*sounds);
    } else {
        engine::Log::Error(GetObject().name + ": no weapon sounds \"" + row->audioSet + "\"");
    }
    if (auto e = SceneAsset(row->effectSet)) {
        if (auto effects = ReadWeaponEffects(*e)) effectSet = *effects;
    } else {
        engine::Log::Error(GetObject().name + ": no weapon effects \"" + row->effectSet + "\"");
    }
    weaponDamage = numbers->damage;
    maxDistance = numbers->maxDistance;
    weaponAccuracy = numbers->accuracy;
    spreadRadius = numbers->spreadRadius;
    weaponRof = numbers->rof;
    damageDelay = numbers->damageDelay;
    // Needs both the weaponRof just set and the Animator made by BuildModel above.
    UpdateAnimSpeed();
    return true;
}

// Swaps only the model; unitData.weapon, the sounds and the numbers still belong to the old weapon
// until ReInitialize reads the stored one.
void PlayerUnitController::WeaponDisplayUpdate(WeaponName weaponName) {
    if (!dataManager) return;
    std::string name(NameOf(weaponName));
    const WeaponData* row = dataManager->weaponDataMapping.Find(name);
    if (!row) {
        engine::Log::Error("the weapon table has no weapon \"" + name + "\"");
        return;
    }
    BuildModel(name, *row);
}

// Changes only the stored slot: with quick slot 2 the name goes to keys[5], the "_2_Weapon" entry.
// unitData and the model follow at the next ReInitialize.
void PlayerUnitController::WeaponDataUpdate(WeaponName weaponName) {
    if (!dataManager) return;
    UnitKeys keys = KeysOf(unitType);
    dataManager->UpdateUserData(keys[3 + static_cast<size_t>(QuickSlot())], NameOf(weaponName));
    engine::Log::Debug("Unit: " + std::string(NameOf(unitType)));
    engine::Log::Debug("Weapon: " + std::string(NameOf(weaponName)));
}

void PlayerUnitController::UpdateDisplays() {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!catalogue) return;
    glm::vec3 at = GetTransform().Position() + glm::vec3(0.2f, -0.12f, 0.0f);
    // A display that already exists is reused, so repeated calls do not stack labels. Its position
    // is set once, on creation; as a child of the unit it then moves along.
    if (!uiRankDisplay) {
        if (auto t = catalogue->LoadByPath(ResourceFilePath::UIRankDisplayPrefabPath, "template")) {
            uiRankDisplay = MakeFrom(*t, &GetObject());
            if (uiRankDisplay) uiRankDisplay->GetTransform().SetPosition(at);
        }
    }
    if (uiRankDisplay) {
        if (auto* rank = uiRankDisplay->GetComponentInChildren<UnitRankDisplay>(true)) {
            rank->Initialize(unitData.level, unitData.name);
        }
    }
    if (!uiEquipDisplay) {
        if (auto t =
                catalogue->LoadByPath(ResourceFilePath::UIEquipDisplayPrefabPath, "template")) {
            uiEquipDisplay = MakeFrom(*t, &GetObject());
            if (uiEquipDisplay) {
                uiEquipDisplay->GetTransform().SetPosition(at);
                if (auto* equip = uiEquipDisplay->GetComponentInChildren<UnitEquipDisplay>(true)) {
                    equip->SetUnitType(unitType);
                }
            }
        }
    }
}

void PlayerUnitController::UpdateAnimSpeed() {
    if (!anim) return;
    // A unit speed of 1 leaves the weapon's rate unchanged, and the difference from 1 is added:
    // speed 1.2 with rof 0.8 gives 1.0.
    anim->SetFloat("ShootSpeed", unitData.speed - 1.0f + weaponRof);
}

// Only sound and visuals; no damage is dealt here. target may be null.
void PlayerUnitController::Shoot_Visual_Audio(engine::GameObject* target) {
    if (!objectPooler) objectPooler = ObjectPooler::Instance();
    if (!objectPooler) return;
    engine::Random& random = GameRandom();
    if (!audioSet.shot.empty()) {
        // Relies on Range leaving out its upper bound: three shots must give 0 to 2. The volume
        // and offset lists run parallel to the shots and may be shorter, in which case 1 and 0
        // stand in.
        auto i = static_cast<size_t>(random.Range(0, static_cast<int>(audioSet.shot.size())));
        float volume = i < audioSet.shotVolume.size() ? audioSet.shotVolume[i] : 1.0f;
        float offset = i < audioSet.shotTimeOffset.size() ? audioSet.shotTimeOffset[i] : 0.0f;
        objectPooler->SpawnFromPool_Audio_GunShot(ObjectTag::OneShot_Audio, audioSet.shot[i],
                                                  volume, offset, 0.15f, false);
    }
    engine::GameObject* muzzle = weaponComponent ? weaponComponent->muzzleTransform : nullptr;
    const engine::Transform& from = muzzle ? muzzle->GetTransform() : GetTransform();
    glm::vec3 at = from.Position();
    glm::quat rotation = from.Rotation();
    if (effectSet.muzzle) {
        if (engine::GameObject* flash =
                objectPooler->SpawnFromPool(*effectSet.muzzle, at, rotation, 1.0f)) {
            // Detached before scaling, so that muzzleScale is not multiplied by the scale of a
            // parent.
            if (flash->Parent()) flash->SetParent(nullptr, true);
            flash->GetTransform().SetLocalScale(glm::vec3(effectSet.muzzleScale));
        }
    }
    if (effectSet.bulletLine) {
        if (engine::GameObject* line =
                objectPooler->SpawnFromPool(*effectSet.bulletLine, at, rotation, 1.0f)) {
            if (line->Parent()) line->SetParent(nullptr, true);
            if (target) {
                // Aims at a random point within 0.5 of the target's position shifted by 0.5 on
                // each axis: for a target at (10, 0, 4) the centre is (10.5, 0.5, 4.5). Without a
                // target the line keeps the muzzle's rotation.
                line->GetTransform().LookAt(target->GetTransform().Position() + glm::vec3(0.5f) +
                                            InsideUnitSphere(random) * 0.5f);
            }
        }
    }
}

void PlayerUnitController::Reload() {
    if (audioSet.reload.empty()) return;
    if (!objectPooler) objectPooler = ObjectPooler::Instance();
    if (!objectPooler) return;
    auto i = static_cast<size_t>(GameRandom().Range(0, static_cast<int>(audioSet.reload.size())));
    float volume = i < audioSet.reloadVolume.size() ? audioSet.reloadVolume[i] : 1.0f;
    float offset = i < audioSet.reloadTimeOffset.size() ? audioSet.reloadTimeOffset[i] : 0.0f;
    objectPooler->SpawnFromPool_Audio_GunShot(ObjectTag::OneShot_Audio, audioSet.reload[i], volume,
                                              offset, 0.1f, false);
}

void PlayerUnitController::UIDisplay(UI_Display kind, int32_t exp, int32_t damage) {
    if (!objectPooler) objectPooler = ObjectPooler::Instance();
    if (!objectPooler) return;
    engine::GameObject* o = objectPooler->SpawnFromPool(
        ObjectTag::UIDisplay, GetTransform().Position(), glm::quat(1, 0, 0, 0), 1.0f);
    // The qualified name is needed because inside this class UIDisplay means the method, which
    // hides the component type.
    auto* text = o ? o->GetComponent<game::UIDisplay>() : nullptr;
    if (!text) return;
    FetchTexts();
    switch (kind) {
        // The braces limit the life of line, whose view points into its own buffer; anything that
        // keeps the text longer must copy it. ShortText cuts it at 95 characters.
        case UI_Display::Hit: {
            ShortText line("%s %d", damageTextString.c_str(), damage);
            text->Initialize(line.view, {0.13f, 1.0f, 0.0f, 1.0f}, 0.8f);
            break;
        }
        case UI_Display::Missed:
            text->Initialize(missTextString, {1.0f, 0.6f, 0.0f, 1.0f}, 0.8f);
            break;
        case UI_Display::Killed: {
            ShortText line("%s %d", expTextString.c_str(), exp);
            text->Initialize(line.view, {1.0f, 1.0f, 1.0f, 1.0f}, 0.8f);
            break;
        }
        case UI_Display::LevelUp: {
            ShortText line("%s ", levelUpTextString.c_str());
            text->Initialize(line.view, {1.0f, 0.92156863f, 0.015686275f, 1.0f}, 1.2f);
            break;
        }
    }
}

// Works on unitData alone and stores nothing. isLevelUp is cleared first, so the caller gets a
// definite answer on the early returns too.
void PlayerUnitController::UpdateExpLocally(int32_t expInput, bool& isLevelUp) {
    isLevelUp = false;
    if (!dataManager) return;
    auto level = ParseTableInt(unitData.level);
    auto total = ParseTableInt(unitData.exp);
    if (!level || !total) {
        engine::Log::Error(GetObject().name + ": level and experience \"" + unitData.level +
                           "\", \"" + unitData.exp + "\" must be whole numbers");
        return;
    }
    ExperienceResult r = ApplyExperience(dataManager->unitLevelRows, *level, unitData.nextLevelExp,
                                         *total, expInput);
    unitData.exp = std::to_string(r.exp);
    if (r.isLevelUp) {
        unitData.level = std::to_string(r.level);
        unitData.nextLevelExp = r.nextLevelExp;
        isLevelUp = true;
    }
    // Looked up after the level may have changed, so that both animator speeds set below use the
    // new level's value.
    if (const UnitLevelRow* row = dataManager->unitLevelRows.Find(unitData.level)) {
        unitData.speed = row->speed;
    }
    SetAnimatorSpeed();
    UpdateAnimSpeed();
    if (uiRankDisplay) {
        if (auto* rank = uiRankDisplay->GetComponentInChildren<UnitRankDisplay>(true)) {
            rank->Initialize(unitData.level, unitData.name);
        }
    }
}

void PlayerUnitController::Clear() {
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        // Dropped before the destruction, so that another exit event cannot reach a unit already
        // being removed. OnDestroy takes care of the other subscriptions.
        scenes->frontLineExitEvent.Unsubscribe(this, &PlayerUnitController::Clear);
    }
    GetScene().Destroy(&GetObject());
}

// Stores only level and experience: the level's numbers are looked up again by ReadData, and the
// weapon is stored by WeaponDataUpdate.
void PlayerUnitController::PushDataToDatabase() {
    if (!dataManager) return;
    UnitKeys keys = KeysOf(unitType);
    dataManager->UpdateUserData(keys[1], unitData.level);
    dataManager->UpdateUserData(keys[3], unitData.exp);
}

}  // namespace game
