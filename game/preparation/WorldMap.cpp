/*
 * Copies the fog fields into the shared render settings once, in Start, so a field changed later
 * does not reach the fog.
 */
#include "game/preparation/WorldMap.h"

#include "engine/core/Binder.h"
#include "engine/render/scene/Light.h"

namespace game {

void WorldMap::Bind(engine::Binder& b) {
    b.Field("fogColor", fogColor);
    b.Field("fogMode", fogMode);
    b.Field("fogDensity", fogDensity);
    b.Field("fogMinDist", fogMinDist);
    b.Field("fogMaxDist", fogMaxDist);
}

void WorldMap::Start() {
    engine::RenderSettings& settings = engine::RenderSettings::Get();
    // FogMode::None turns fog off; the remaining values are still copied.
    settings.fog = fogMode != engine::FogMode::None;
    settings.fogMode = fogMode;
    settings.fogColor = fogColor;
    settings.fogDensity = fogDensity;
    settings.fogStartDistance = fogMinDist;
    settings.fogEndDistance = fogMaxDist;
}

}  // namespace game
