/*
 * Keeps a running average of the frame time and writes it as a frame rate into a text object, once
 * at the start and again after each update.
 */
#include "game/presentation/FPSDisplay.h"

#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace game {

void FPSDisplay::Bind(engine::Binder& b) {
    b.Field("display", display);
    b.Field("fpsText", fpsText);
    b.Field("toggleKey", toggleKey);
    b.Field("averageFrameTime", averageFrameTime);
}

std::string FPSDisplay::Label(float averageFrameTime) {
    // Written as a negated test so that NaN is caught along with zero and negative times.
    if (!(averageFrameTime > 0.0f)) return "FPS: 0";
    return "FPS: " + std::to_string(static_cast<long long>(std::nearbyint(1.0 / averageFrameTime)));
}

void FPSDisplay::Start() {
    Show();
}

void FPSDisplay::Update() {
    for (const engine::InputEvent& e : engine::Input::Get().Events()) {
        if (e.kind == engine::InputEvent::Kind::Key && e.text == toggleKey) display = !display;
    }
    const float frame = GetScene().GetTime().unscaledDeltaTime;
    // From an average of 1/60 s, one frame of 0.1 s moves it to 0.025 s, so the label drops from
    // 60 to 40.
    averageFrameTime += (frame - averageFrameTime) * 0.1f;
    Show();
}

void FPSDisplay::Show() {
    if (!fpsText) return;
    fpsText->GetObject().SetActive(display);
    if (display) fpsText->text = Label(averageFrameTime);
}

}  // namespace game
