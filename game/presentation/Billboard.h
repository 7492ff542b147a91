#pragma once
// Keeps floating labels and icons readable: the object looks along the main camera's forward
// direction with the camera's up, without roll.
#include "engine/core/Component.h"

namespace game {

class Billboard : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace game
