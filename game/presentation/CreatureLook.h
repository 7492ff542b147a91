#pragma once
// The per-creature values of a creature's baked-animation material, kept for its renderer as a
// property block over the kind's shared material: "_TimeOffset", "_StartTime", "_HueShift",
// "_AttackPos", "_Electric" and "_DeathTime" (seconds since level load when it died; 0 alive). The
// shader plays the animation at phase (time since level load − _StartTime − _TimeOffset) ÷ _Length;
// `length` is the shared material's "_Length" (a template setting of the kind).
#include <string>

#include "engine/core/Component.h"

namespace game {

class CreatureLook : public engine::Component {
public:
    std::string model;    // the kind's baked model
    float length = 1.0f;  // "_Length": seconds of one animation loop
    float timeOffset = 0.0f;
    float startTime = 0.0f;
    int32_t hueShift = 0;
    float attackPos = 0.0f;
    float electric = 0.0f;
    float deathTime = 0.0f;

    void Bind(engine::Binder& b) override;
};

}  // namespace game
