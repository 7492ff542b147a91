#pragma once
// The gathering square: every free resident of the camp ("MaxPopulation" - "Population", at most
// a thousand) stands there, drawn with one indirect instanced call per frame. The figures are
// placed once, when the view is made: at random within a square whose side grows with the root
// of their number, each turned up to 30 degrees and scaled 0.85 to 1.05, with its own offset
// into the idle clip. With nobody free it draws nothing and allocates nothing.
//
// Disabling the view releases its buffers; enabling it again uploads the same figures anew, so
// it never draws from released buffers and never goes blank while there are people to show.
//
// Settings (besides the fog and the viewpoints): `range` (sizes the draw bounds), `mesh` (a model
// asset) with `meshIndex`, `material` (drawn with the crowd program) and `clip` (the baked clip
// the figures play; empty: they stand still).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "game/presentation/CrowdDraw.h"
#include "game/settlement/EnvironmentBase.h"
#include "game/settlement/GatheringCrowd.h"

namespace game {

class ResidentialCommMeeting : public EnvironmentBase {
public:
    // One figure: object-to-world matrix, then its offset into the clip (0..1). 68 bytes.
    using MeshProperties = GatheringCrowd::MeshProperties;

    float range = 0.0f;
    int32_t population = 0;  // figures drawn
    std::shared_ptr<const engine::Asset> mesh;
    int32_t meshIndex = 0;
    std::shared_ptr<const engine::Asset> material;
    std::string clip;

    void Bind(engine::Binder& b) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::vector<MeshProperties>& Records() const { return crowd_.Records(); }
    const DrawBounds& Bounds() const { return bounds_; }
    engine::BufferHandle PropertiesBuffer() const { return crowd_.Properties(); }
    engine::BufferHandle ArgsBuffer() const { return crowd_.Args(); }

protected:
    void OnEnvironmentStart() override;

private:
    DrawBounds bounds_;
    GatheringCrowd crowd_;
};

}  // namespace game
