#pragma once
// The barracks in 3D: the parade ground with the camp's reserve soldiers standing in ranks, the
// fog and the camera's viewpoints. One figure stands for each soldier up to `maxSoldierDisplay`,
// in rows of `maxSoldierPerRow` from `spawnStartPosition`, `sideGap` apart sideways and
// `frontGap` apart backwards, each at its own point of the idle loop ("CycleOffset"). The whole
// rank is one instanced draw: the figures' records are made when the barracks open, with room
// for the display limit, and a recruit's figure is written into that room, so nothing is made
// again and nothing is allocated per frame.
//
// Settings: the fog and viewpoints (EnvironmentBase), `spawnStartPosition`, `soldierTemplate`
// (an object whose mesh renderer gives the figure's model and material; its scale and turn
// apply to every figure, and it draws nothing itself), `clip` (the baked loop the figures play),
// `maxSoldierPerRow` (20), `sideGap` (0.5), `frontGap` (0.5), `maxSoldierDisplay` (500).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/presentation/CrowdInstances.h"
#include "game/settlement/BarrackRules.h"
#include "game/settlement/EnvironmentBase.h"

namespace game {

class BarrackEnvironment : public EnvironmentBase {
public:
    // One figure: object-to-world matrix, then its offset into the idle loop (0..1). 68 bytes.
    struct MeshProperties {
        glm::mat4 mat;
        float offset;
    };

    engine::GameObject* spawnStartPosition = nullptr;
    engine::GameObject* soldierTemplate = nullptr;
    std::string clip = "Idle";
    int32_t maxSoldierPerRow = 20;
    float sideGap = 0.5f;
    float frontGap = 0.5f;
    int32_t maxSoldierDisplay = 500;
    int32_t currentDisplayedUnit = 0;  // the soldier count at the last layout
    // What stands on the ground, for the driver: the figures, their rows and the last row's.
    int32_t displayedFigures = 0;
    int32_t rankCount = 0;
    int32_t lastRankFigures = 0;

    BarrackEnvironment() { fogEndDistance = 300.0f; }

    void Bind(engine::Binder& b) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Lays out the ranks for the stored "NumSoldier".
    void InitializeUnitDisplay();
    // The figure of one soldier just recruited, while the ranks have room for it.
    void AddUnitDisplay();

    const std::vector<MeshProperties>& Records() const { return records_; }
    // The figures the draw draws (0 when the ranks are not on the device).
    size_t DrawnFigures() const { return instances_.Count(); }

protected:
    void OnEnvironmentStart() override;

private:
    MeshProperties Figure(int32_t k);
    void Upload();
    void CountRanks();

    RankLayout layout_;
    glm::mat4 figureShape_{1.0f};  // the template's own turn and scale
    std::vector<MeshProperties> records_;
    size_t room_ = 0;  // figures the ranks hold: the display limit
    std::shared_ptr<CrowdDrawState> draw_;
    CrowdInstances instances_;
};

static_assert(sizeof(BarrackEnvironment::MeshProperties) == 68);

}  // namespace game
