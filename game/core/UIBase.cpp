/*
 * Gives interface screens their shared helpers: popups made from templates, one-shot sounds,
 * button switching and a pulsing glow. Each sound method names a clip and passes it to OneShot,
 * which takes a voice from the object pool. The glow is a routine advanced once per frame; its
 * handle in sellGlowRoutine links starting, stopping and querying it.
 */
#include "game/core/UIBase.h"

#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ButtonGlow.h"
#include "game/core/ObjectPooler.h"

namespace game {

void UIBase::Bind(engine::Binder& b) {
    b.Field("sellGlowImage", sellGlowImage);
}

engine::GameObject* MakePopupFrom(engine::Scene& scene,
                                  const std::shared_ptr<const engine::Asset>& popup,
                                  std::string_view what) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!popup || !catalogue) return nullptr;  // a screen made without that popup
    std::string error;
    engine::GameObject* o = engine::InstantiateTemplate(scene, *popup, nullptr, *catalogue, &error);
    // Only a failed instantiation is logged; a missing template or catalogue has already returned
    // null silently above.
    if (!o) engine::Log::Error(std::string(what) + " cannot open its popup: " + error);
    return o;
}

engine::GameObject* UIBase::MakePopup(const std::shared_ptr<const engine::Asset>& popup,
                                      std::string_view what) {
    return MakePopupFrom(GetScene(), popup, what);
}

void UIBase::OneShot(std::string_view clip, float volume) {
    // Without a pooler the sound is simply dropped, so callers need no check of their own.
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, clip, volume, 0.0f, 0.0f, true);
    }
}

void UIBase::PlayClickSound() {
    OneShot(NameOf(AudioClipName::Click_Audio), 1.0f);
}
void UIBase::PlayClickCoinSound() {
    OneShot(NameOf(AudioClipName::Click_Audio_Coin), 1.0f);
}
void UIBase::PlayIncoming() {
    OneShot("Incoming", 1.0f);
}
void UIBase::PlayDestroyThem() {
    OneShot("DestroyThem", 1.0f);
}
void UIBase::PlayICant() {
    OneShot("ICant", 1.0f);
}
void UIBase::PlayICantYet() {
    OneShot("ICantYet", 1.0f);
}
void UIBase::PlayEquipSound() {
    OneShot("Reload_06", 1.0f);
}
void UIBase::PlayThankYou() {
    OneShot("Voice_ThankYou", 1.0f);
}

void UIBase::PlayTypingSound() {
    engine::Random& random = *engine::Services::Get().random;
    // The clip number is drawn from [1, 2): always "Type_1".
    std::string clip = "Type_" + std::to_string(random.Range(1, 2));
    OneShot(clip, random.Range(0.18f, 0.22f));
}

void UIBase::EnableDisableAllButtons(bool isOn) {
    std::vector<engine::Button*> buttons;
    GetObject().GetComponentsInChildren(buttons, false);
    for (engine::Button* button : buttons)
        EnableDisableButton(button, isOn);
}

void UIBase::EnableDisableButton(engine::Button* button, bool isOn) {
    if (button) button->interactable = isOn;
}

void UIBase::ActivateDeActivateButtonGlow(engine::Button* button, bool isOn) {
    if (!button) return;
    if (auto* glow = button->GetObject().GetComponentInChildren<ButtonGlow>(true)) {
        glow->ActivateDeActivate(isOn);
    }
}

void UIBase::SellGlowAnimate() {
    if (!sellGlowImage) return;
    // The handle is overwritten here, so a pulse still running from an earlier call could no
    // longer be reached by StopSellGlow.
    sellGlowRoutine = StartRoutine(SellGlow());
}

void UIBase::StopSellGlow() {
    if (sellGlowRoutine) StopRoutine(sellGlowRoutine);
    sellGlowRoutine = 0;
}

bool UIBase::SellGlowRunning() const {
    return sellGlowRoutine && IsRoutineRunning(sellGlowRoutine);
}

engine::Routine UIBase::SellGlow() {
    // Rises to half opacity and falls back in about 0.4 s, keeping the image's own colour.
    glm::vec4 remembered = sellGlowImage->color;
    float t = 0.0f;
    while (t <= 2.0f) {
        // t grows by 5 per second, so the span from 0 to 2 lasts 0.4 s whatever the frame rate.
        t += GetScene().GetTime().deltaTime * 5.0f;
        // p is t wrapped into [0, 2) and v a triangle over it: t = 0.5 gives v = 0.5 and alpha
        // 0.25, t = 1 gives alpha 0.5, t = 1.5 gives 0.25 again. The last pass may step beyond 2:
        // t = 2.05 wraps to 0.05, alpha 0.025.
        float p = t - 2.0f * std::floor(t / 2.0f);
        float v = 1.0f - std::abs(std::clamp(p, 0.0f, 2.0f) - 1.0f);
        sellGlowImage->color = glm::vec4(remembered.r, remembered.g, remembered.b, v * 0.5f);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
