#pragma once
// The world map (scene state WorldMap): a planet the player turns with one finger (or the mouse)
// and zooms with two (or the wheel), on which the areas the camp holds are lit. Found by the
// scene tag "WorldmapManager".
//
// On its first frame the manager makes the top bar, reads the area list (one mask pixel per
// area), builds the area mask (bound to the planet's material as "_AreaMask"), lights the areas
// held (area 0 always) and sets the start rotation and zoom. A malformed or empty list stops
// there: no mask and no rotation, the error names the file and the line, and the top bar's back
// button still leads home.
//
// Then, when the camp's victories have earned captures not yet made (WorldmapRules::CapturesOwed),
// it makes them while the player watches, a share each frame over a few seconds, each frame's
// captures in one commit through the purse (CapturedAreaIndex, SavedPopulation and the count of
// victory captures), so a crash midway leaves the rest owed and nothing given twice.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/data/BalanceForward.h"
#include "game/preparation/AreaMask.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace game {

class DataManager;

class WorldmapManager : public engine::Component {
public:
    static constexpr const char* kTag = "WorldmapManager";
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    AssetPtr worldmap_top_canvas;
    engine::GameObject* worldmap_top_canvas_current = nullptr;
    AssetPtr levelData;                  // the area list
    std::vector<glm::ivec2> levelIndex;  // the areas' mask pixels
    glm::vec2 capturedZoneTexResolution{512.0f, 512.0f};
    engine::MeshRenderer* planetMaterial = nullptr;
    engine::MeshRenderer* cloudMaterial = nullptr;
    engine::Camera* zoomCamera = nullptr;
    float minFOV = 10.0f;
    float maxFOV = 30.0f;
    float sensitivity = 10.0f;
    float rotationSpeed = 5.0f;
    float smoothingFactor = 0.2f;
    bool isDragging = false;
    glm::vec2 lastTouchPosition{0.0f};
    glm::vec2 initialTouchPosition1{0.0f};
    glm::vec2 initialTouchPosition2{0.0f};
    float initialDistance = 0.0f;
    int32_t maxNumOfArea = 0;
    engine::Event<> resourceUpdateEvent;

    // What the map shows, for the driver and the tests: the planet's rotation properties and
    // the zoom as they stand, the areas lit in the mask, the first area still dark, the captures
    // the victories still owe, and the area list's error (empty when it was read).
    float planetRotationX = 0.0f;
    float planetRotationY = 0.0f;
    float zoomFieldOfView = 0.0f;
    int32_t litAreaCount = 0;
    int32_t firstDarkArea = 0;
    int32_t capturesOwed = 0;
    std::string areaListError;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;
    void OnEnable() override { balanceForward_.Start(); }
    void OnDisable() override { balanceForward_.Stop(); }
    void OnDestroy() override;

    void ResourceUpdateEvent_Invoke() { resourceUpdateEvent.Raise(); }
    // Captures the next area: paints it, stores the next index and the survivors it rescued.
    void AreaCaptured();
    // Captures `count` areas in a row as AreaCaptured does, written in one commit; captures the
    // camp's victories made are counted under WorldmapRules::kVictoryCapturesKey too.
    void CaptureAreas(int32_t count, bool byVictories);
    // Captures the remaining areas one per second.
    engine::Routine UpdateRenderTextureEnum();

    const AreaMask& Mask() const { return capturedZoneTex_; }
    bool Ready() const { return ready_; }

    static WorldmapManager* Find(const engine::Scene& scene);

private:
    // The captures the victories have made (0 when none is stored); none when unreadable.
    std::optional<int64_t> VictoryCaptures() const;
    // Logs, once per map, a stored index the map cannot use as it stands.
    void NoteStoredIndex(int64_t stored, int32_t used, int32_t highest);
    bool ReadAreaList();
    void BuildMask();
    void SetRotation(float x, float y);
    void ReadTouches();
    void DragStep(float dt);
    void PinchStep(float dt);
    void RefreshMirrors();
    void RefreshLitFigures();
    engine::Routine CaptureEarnedAreas();

    struct Touch {
        int id = 0;
        glm::vec2 position{0.0f};
        enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Stationary;
    };

    DataManager* dataManager_ = nullptr;
    AreaMask capturedZoneTex_;
    engine::Ref<engine::GameObject> topCanvas_;
    std::vector<Touch> touches_;  // this frame's touches, held or lifted this frame
    float wheel_ = 0.0f;
    bool ready_ = false;
    bool loggedStoredIndex_ = false;
    BalanceForward balanceForward_{resourceUpdateEvent};
};

}  // namespace game
