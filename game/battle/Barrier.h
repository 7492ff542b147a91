#pragma once
// The wall object's own parts: its hit points as the table gives them for the stored level, and
// the label with its level, name and icon.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class BarrierController : public engine::Component {
public:
    int32_t hp = 0;
    int32_t maxHp = 0;
    engine::GameObject* display = nullptr;
    std::vector<std::string> hitAudioClips;

    void Bind(engine::Binder& b) override;
    void Start() override;
    int32_t GetHP() const { return hp; }
};

class BarrierDisplay : public engine::Component {
public:
    engine::GameObject* levelText = nullptr;
    engine::GameObject* rankImage = nullptr;
    engine::GameObject* nameText = nullptr;
    engine::GameObject* progressBar = nullptr;
    BarrierController* barrierController = nullptr;
    // What the label shows.
    std::string level;
    std::string name;
    std::string icon;
    float progress = 1.0f;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void UpdateProgressBar(float value) { progress = value; }
};

}  // namespace game
