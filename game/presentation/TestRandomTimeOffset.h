#pragma once
// Varies figures placed one by one: when it first becomes active it gives each mesh renderer
// among its children its own material value "_TimeOffset", random in [0, 2] (each renderer gets
// its own copy of the material).
#include "engine/core/Component.h"

namespace game {

class TestRandomTimeOffset : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
