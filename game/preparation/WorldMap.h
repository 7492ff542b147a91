#pragma once
// The world map scene's air: once it first becomes active it sets the scene's fog from its
// fields, so the far side of space stays dark behind the planet's rim.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Lighting.h"

namespace game {

class WorldMap : public engine::Component {
public:
    glm::vec4 fogColor{0.02f, 0.03f, 0.06f, 1.0f};
    engine::FogMode fogMode = engine::FogMode::Linear;
    float fogDensity = 0.02f;
    float fogMinDist = 40.0f;
    float fogMaxDist = 80.0f;

    void Bind(engine::Binder& b) override;
    void Start() override;
};

// The world map's battle-start screen: it carries no behaviour of its own yet.
class WorldmapBattleStartCanvas : public engine::Component {};

}  // namespace game
