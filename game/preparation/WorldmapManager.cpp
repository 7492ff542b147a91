/*
 * Shows the camp's land on a planet that the player turns and zooms. Start parses the area list,
 * paints the mask from the saved index, sets the ready flag and, if victories owe captures, starts
 * a routine that hands CaptureAreas a batch each frame. Update turns the frame's input events into
 * a touch list, from which the drag and pinch steps then work. The planet's rotation lives in its
 * material, and the public figures are copies refreshed after each change. Until the ready flag is
 * set, touches are tracked but nothing turns, zooms or is captured.
 */
#include "game/preparation/WorldmapManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/core/DataAccess.h"
#include "game/core/Enums.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"
#include "game/preparation/WorldmapRules.h"

namespace game {

namespace R = WorldmapRules;

namespace {

// SetRotation writes these two material properties, and DragStep and RefreshMirrors read them
// back, so the names must stay the same for all three.
constexpr const char* kRotationX = "_RotationX";
constexpr const char* kRotationY = "_RotationY";
// The earned captures light up over about this many frames, so a long absence still plays out
// in a few seconds; each frame's captures are one commit.
constexpr int32_t kCaptureFrames = 150;
// Time for the player to see the map as it was before the new areas light.
constexpr float kCaptureDelaySeconds = 0.8f;

}  // namespace

void WorldmapManager::Bind(engine::Binder& b) {
    b.Field("worldmap_top_canvas", worldmap_top_canvas, "template");
    b.Field("worldmap_top_canvas_current", worldmap_top_canvas_current);
    b.Field("levelData", levelData, "text");
    b.Field("capturedZoneTexResolution", capturedZoneTexResolution);
    b.Field("planetMaterial", planetMaterial);
    b.Field("cloudMaterial", cloudMaterial);
    b.Field("zoomCamera", zoomCamera);
    b.Field("minFOV", minFOV);
    b.Field("maxFOV", maxFOV);
    b.Field("sensitivity", sensitivity);
    b.Field("rotationSpeed", rotationSpeed);
    b.Field("smoothingFactor", smoothingFactor);
    b.Field("isDragging", isDragging);
    b.Field("lastTouchPosition", lastTouchPosition);
    b.Field("initialTouchPosition1", initialTouchPosition1);
    b.Field("initialTouchPosition2", initialTouchPosition2);
    b.Field("initialDistance", initialDistance);
    b.Field("maxNumOfArea", maxNumOfArea);
    b.Field("planetRotationX", planetRotationX);
    b.Field("planetRotationY", planetRotationY);
    b.Field("zoomFieldOfView", zoomFieldOfView);
    b.Field("litAreaCount", litAreaCount);
    b.Field("firstDarkArea", firstDarkArea);
    b.Field("capturesOwed", capturesOwed);
    b.Field("areaListError", areaListError);
}

// Gives null both when no object carries the tag and when the tagged object has no
// WorldmapManager.
WorldmapManager* WorldmapManager::Find(const engine::Scene& scene) {
    engine::GameObject* holder = scene.FindWithTag(kTag);
    return holder ? holder->GetComponent<WorldmapManager>() : nullptr;
}

void WorldmapManager::Start() {
    dataManager_ = DataManager::Instance();
    if (engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
        catalogue && worldmap_top_canvas) {
        std::string error;
        worldmap_top_canvas_current = engine::InstantiateTemplate(GetScene(), *worldmap_top_canvas,
                                                                  nullptr, *catalogue, &error);
        if (!worldmap_top_canvas_current)
            engine::Log::Error("the world map cannot make its top bar: " + error);
        // Remembered so that OnDestroy can take the bar down together with the manager.
        topCanvas_.Reset(worldmap_top_canvas_current);
    }
    // On a bad list ready_ stays false, which keeps Update and CaptureAreas away from the empty
    // levelIndex. The event is still raised, as on the normal path.
    if (!ReadAreaList()) {
        RefreshMirrors();
        ResourceUpdateEvent_Invoke();
        return;
    }
    BuildMask();
    SetRotation(R::Rotation{}.x, R::Rotation{}.y);
    if (zoomCamera) zoomCamera->fieldOfView = R::kStartFieldOfView;
    // Set only after BuildMask, because captures index the list and paint the mask. It must also
    // come before the capture routine does its work: CaptureAreas returns silently when not ready,
    // and the routine would count the batch off all the same.
    ready_ = true;
    if (dataManager_) {
        // A missing level counts as 1, which means no victories and so nothing owed. An unreadable
        // capture count leaves capturesOwed as it was.
        const int64_t nextLevel =
            dataManager_->ReadUserDataInt(UserDataType::NextLevel).value_or(1);
        if (auto made = VictoryCaptures()) capturesOwed = R::CapturesOwed(nextLevel, *made);
        if (capturesOwed > 0) StartRoutine(CaptureEarnedAreas());
    }
    RefreshMirrors();
    ResourceUpdateEvent_Invoke();
}

// The parser reports an empty list as an error, so a true result also promises that levelIndex[0]
// exists; BuildMask uses it unchecked.
bool WorldmapManager::ReadAreaList() {
    const auto* text = levelData ? levelData->As<engine::TextAsset>() : nullptr;
    const std::string file = levelData ? levelData->path : std::string("the area list");
    R::AreaList list = text ? R::ParseAreaList(text->text, file)
                            : R::AreaList{{}, "the world map has no area list"};
    levelIndex = std::move(list.areas);
    maxNumOfArea = static_cast<int32_t>(levelIndex.size());
    areaListError = list.error;
    if (!list.Ok()) {
        engine::Log::Error("world map: " + list.error);
        return false;
    }
    engine::Log::Warning("MaxNumOfArea: " + std::to_string(maxNumOfArea));
    return true;
}

void WorldmapManager::BuildMask() {
    capturedZoneTex_.Create(static_cast<int>(capturedZoneTexResolution.x),
                            static_cast<int>(capturedZoneTexResolution.y));
    if (planetMaterial)
        planetMaterial->GetMaterial().SetTexture("_AreaMask", capturedZoneTex_.Texture());
    const int32_t stored =
        dataManager_ ? dataManager_->ReadUserDataInt(UserDataType::CapturedAreaIndex).value_or(0)
                     : 0;
    // Areas 1 .. N - 1 are lit from the stored count; a count past the list lights it all.
    const int32_t lit = std::clamp(stored, 0, maxNumOfArea);
    NoteStoredIndex(stored, lit, maxNumOfArea);
    capturedZoneTex_.Paint(levelIndex[0]);
    capturedZoneTex_.Apply();
    if (planetMaterial) {
        const glm::vec2 size(static_cast<float>(capturedZoneTex_.Width()),
                             static_cast<float>(capturedZoneTex_.Height()));
        // Half a pixel is added to aim at the pixel's centre: x 255 in a mask 512 wide gives 255.5
        // / 512, about 0.499.
        const glm::vec2 uv = (glm::vec2(levelIndex[0]) + 0.5f) / size;
        planetMaterial->GetMaterial().SetVector("_CampDir", glm::vec4(R::MaskDirection(uv), 1.0f));
    }
    // Starts at 1 because area 0 is already painted, whatever was stored; stored values of 0 and 1
    // therefore light the same single area.
    for (int32_t i = 1; i < lit; ++i)
        capturedZoneTex_.Paint(levelIndex[static_cast<size_t>(i)]);
    capturedZoneTex_.Apply();
    RefreshLitFigures();
}

// Gives planet and clouds the same angles so that they turn as one; a renderer that is not set is
// skipped.
void WorldmapManager::SetRotation(float x, float y) {
    for (engine::MeshRenderer* r : {planetMaterial, cloudMaterial}) {
        if (!r) continue;
        r->GetMaterial().SetFloat(kRotationX, x);
        r->GetMaterial().SetFloat(kRotationY, y);
    }
}

void WorldmapManager::OnDestroy() {
    if (engine::GameObject* o = topCanvas_.Get()) GetScene().Destroy(o);
}

// An absent value and an unreadable one must stay apart: 0 makes every earned capture owed, while
// nothing makes the callers capture none.
std::optional<int64_t> WorldmapManager::VictoryCaptures() const {
    engine::SaveStore* store = engine::Services::Get().saveStore;
    if (!store) return std::nullopt;
    const std::optional<std::string> text = store->Get(kUserDataRoot, R::kVictoryCapturesKey);
    if (!text) return 0;  // a camp that has not yet taken land by its victories
    auto value = ParseStoredInt64(R::kVictoryCapturesKey, *text);
    if (!value || *value < 0) {
        // Owe nothing rather than give the land twice; the log names the value.
        engine::Log::Error("world map: stored " + std::string(R::kVictoryCapturesKey) + " \"" +
                           *text + "\" is not a whole number of 0 or more; no area is captured");
        return std::nullopt;
    }
    return value;
}

// Callers pass the clamped value as `used`, so a difference means the stored one was out of range.
// BuildMask and CaptureAreas share the flag, so whichever meets the bad value first logs it and
// the other stays quiet.
void WorldmapManager::NoteStoredIndex(int64_t stored, int32_t used, int32_t highest) {
    if (stored == used || loggedStoredIndex_) return;
    loggedStoredIndex_ = true;
    engine::Log::Error("world map: stored CapturedAreaIndex " + std::to_string(stored) +
                       " lies outside 0 .. " + std::to_string(highest) + "; the map uses " +
                       std::to_string(used));
}

void WorldmapManager::AreaCaptured() {
    CaptureAreas(1, false);
}

// Paints the areas from the stored index onward, then saves the new index and the summed survivors
// in one command. Every check that can stop the capture for unreadable data comes before the first
// Paint, so the map does not show land for a capture that was never attempted.
void WorldmapManager::CaptureAreas(int32_t count, bool byVictories) {
    if (!ready_ || !dataManager_ || count <= 0) return;
    const auto stored = dataManager_->ReadUserDataInt(UserDataType::CapturedAreaIndex);
    if (!stored) return;  // unreadable: logged by the read
    // The clamp keeps the index inside levelIndex, which the loop below reads without a check.
    int32_t index = R::ClampCapturedIndex(*stored, maxNumOfArea);
    NoteStoredIndex(*stored, index, maxNumOfArea - 1);
    std::optional<int64_t> madeByVictories;
    if (byVictories && !(madeByVictories = VictoryCaptures())) return;
    int64_t survivors = 0;
    // The area at the index is painted first, and the gain is then drawn with the index already
    // advanced: from 5 of 100, area 5 is lit and the gain uses 6 / 100. At the last area the index
    // stays put, so further passes repaint that area and still add survivors.
    for (int32_t i = 0; i < count; ++i) {
        capturedZoneTex_.Paint(levelIndex[static_cast<size_t>(index)]);
        index = R::NextCapturedIndex(index, maxNumOfArea);
        survivors += R::CaptureGain(engine::Random::Global().Value(), index, maxNumOfArea);
    }
    capturedZoneTex_.Apply();
    RefreshLitFigures();
    // The victory count travels with the index, since saving them apart could let a stop in
    // between give the same land twice. With 12 made and a batch of 3, the command carries 15.
    PurseQuote quote = dataManager_->purse.Run(
        madeByVictories
            ? AreaCaptureCommand(index, survivors, R::kVictoryCapturesKey, *madeByVictories + count)
            : AreaCaptureCommand(index, survivors));
    if (!quote.Accepted())
        engine::Log::Error("world map: the capture is not saved: " + quote.Reason());
    RefreshMirrors();
    // The purse's change reaches the top bar through the forward while the map is on.
    if (!balanceForward_.Forwarding()) ResourceUpdateEvent_Invoke();
}

engine::Routine WorldmapManager::UpdateRenderTextureEnum() {
    if (!dataManager_) co_return;
    // Counted locally because the saved index stops at maxNumOfArea - 1, so a loop that reread it
    // would never end. From 97 of 100 this makes three captures.
    int32_t i = dataManager_->ReadUserDataInt(UserDataType::CapturedAreaIndex).value_or(0);
    while (i < maxNumOfArea) {
        AreaCaptured();
        co_await engine::WaitForSeconds{1.0f};
        ++i;
    }
}

engine::Routine WorldmapManager::CaptureEarnedAreas() {
    co_await engine::WaitForSeconds{kCaptureDelaySeconds};
    // Rounded up and fixed before the loop, as a share worked out again from the shrinking debt
    // would draw out the end. With 151 owed it is (151 + 149) / 150 = 2 a frame, done in 76
    // frames, the last taking 1.
    const int32_t perFrame =
        std::max<int32_t>(1, (capturesOwed + kCaptureFrames - 1) / kCaptureFrames);
    engine::Log::Debug("world map: the camp's victories take " + std::to_string(capturesOwed) +
                       " areas");
    while (capturesOwed > 0) {
        const int32_t now = std::min(perFrame, capturesOwed);
        CaptureAreas(now, true);
        // Counted off whether or not CaptureAreas could capture, so the loop ends even when the
        // stored data cannot be read.
        capturesOwed -= now;
        co_await engine::NextFrame{};
    }
}

// Must run once per frame, before the drag and pinch steps: a lifted touch stays in the list as
// Ended for exactly one pass so that they can see it.
void WorldmapManager::ReadTouches() {
    using K = engine::InputEvent::Kind;
    using P = Touch::Phase;
    // Touches lifted last frame are gone; the rest stand still until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == P::Ended; });
    for (Touch& t : touches_)
        t.phase = P::Stationary;
    wheel_ = 0.0f;
    for (const engine::InputEvent& e : engine::Input::Get().Events()) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == e.pointerId; });
        switch (e.kind) {
            case K::PointerDown:
                // A second press with an id still held restarts that touch instead of adding a
                // duplicate, which would look like a second finger.
                if (it == touches_.end()) {
                    touches_.push_back({e.pointerId, e.position, P::Began});
                } else {
                    *it = {e.pointerId, e.position, P::Began};
                }
                break;
            case K::PointerMove:
                // A pointer that moves without being pressed, such as a hovering mouse, has no
                // touch and is ignored.
                if (it == touches_.end()) break;
                it->position = e.position;
                // A touch that lands and moves in one frame stays Began; otherwise the drag and
                // the pinch would miss the moment at which they record their starting points.
                if (it->phase != P::Began) it->phase = P::Moved;
                break;
            case K::PointerUp:
                if (it == touches_.end()) break;
                it->position = e.position;
                it->phase = P::Ended;
                break;
            case K::Wheel:
                wheel_ += e.amount;
                break;
            default:
                break;
        }
    }
}

// Works only with exactly one touch, so a second finger suspends the turning.
void WorldmapManager::DragStep(float dt) {
    if (GetScene().GetTime().timeScale == 0.0f || touches_.size() != 1) return;
    const Touch& t = touches_.front();
    switch (t.phase) {
        case Touch::Phase::Began:
            isDragging = true;
            lastTouchPosition = t.position;
            break;
        case Touch::Phase::Ended:
            isDragging = false;
            break;
        // lastTouchPosition is left at the point of the press, so each moving frame turns by the
        // whole offset from there and a longer reach turns faster. A finger held still turns
        // nothing.
        case Touch::Phase::Moved: {
            if (!isDragging || !planetMaterial) break;
            const engine::Material& m = planetMaterial->GetMaterial();
            R::Rotation r{m.GetFloat(kRotationX), m.GetFloat(kRotationY)};
            r = R::Drag(r, lastTouchPosition, t.position, dt, rotationSpeed, smoothingFactor);
            SetRotation(r.x, r.y);
            break;
        }
        default:
            break;
    }
}

void WorldmapManager::PinchStep(float dt) {
    if (!zoomCamera) return;
    if (touches_.size() == 2) {
        const Touch& a = touches_[0];
        const Touch& b = touches_[1];
        // A new finger restarts the baseline, so the zoom does not jump by the distance between
        // the old and new pairs.
        if (a.phase == Touch::Phase::Began || b.phase == Touch::Phase::Began) {
            initialTouchPosition1 = a.position;
            initialTouchPosition2 = b.position;
            initialDistance = glm::distance(a.position, b.position);
        } else if (a.phase == Touch::Phase::Moved || b.phase == Touch::Phase::Moved) {
            zoomCamera->fieldOfView =
                R::Pinch(zoomCamera->fieldOfView, initialDistance,
                         glm::distance(a.position, b.position), dt, sensitivity, minFOV, maxFOV);
        }
    }
    // The mouse wheel is a pinch for one frame, spreading away from the user.
    if (wheel_ != 0.0f) {
        zoomCamera->fieldOfView =
            R::Pinch(zoomCamera->fieldOfView, 0.0f, wheel_ * R::kWheelPinchPixels, dt, sensitivity,
                     minFOV, maxFOV);
    }
}

void WorldmapManager::Update() {
    // Runs even before the map is ready, so that the touch list keeps up with presses and lifts.
    ReadTouches();
    if (!ready_) return;
    const engine::Time& time = GetScene().GetTime();
    // The drag turns by game time; the pinch by real time, so it zooms while the game is paused.
    DragStep(time.deltaTime);
    PinchStep(time.unscaledDeltaTime);
    RefreshMirrors();
}

void WorldmapManager::RefreshMirrors() {
    if (planetMaterial) {
        planetRotationX = planetMaterial->GetMaterial().GetFloat(kRotationX);
        planetRotationY = planetMaterial->GetMaterial().GetFloat(kRotationY);
    }
    if (zoomCamera) zoomFieldOfView = zoomCamera->fieldOfView;
}

// Reads the mask itself rather than the saved index, so call it after painting. When no area is
// dark, firstDarkArea equals maxNumOfArea, one past the last index.
void WorldmapManager::RefreshLitFigures() {
    litAreaCount = capturedZoneTex_.LitCount();
    firstDarkArea = maxNumOfArea;
    for (int32_t i = 0; i < maxNumOfArea; ++i) {
        if (!capturedZoneTex_.IsLit(levelIndex[static_cast<size_t>(i)])) {
            firstDarkArea = i;
            break;
        }
    }
}

}  // namespace game
