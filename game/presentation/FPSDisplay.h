#pragma once
// The frame rate in the top left corner, for whoever tunes the game: every frame the frame time
// is smoothed (average += (frame time - average) x 0.1) and, while `display` is set, `fpsText`
// shows "FPS: N" with N = 1 / average rounded to the nearest whole number (halves to even).
// The key `toggleKey` (F12) turns the display on and off, on any screen. The frame-rate cap
// itself is the player's setting (60 unless changed), which this leaves alone.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class FPSDisplay : public engine::Component {
public:
    bool display = false;
    engine::Text* fpsText = nullptr;
    std::string toggleKey = "F12";
    float averageFrameTime = 1.0f / 60.0f;  // seconds, smoothed

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;

    // The text shown for a smoothed frame time.
    static std::string Label(float averageFrameTime);

private:
    void Show();
};

}  // namespace game
