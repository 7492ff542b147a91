#pragma once
// The scene's directional light (the first active one lights the scene) and the scene-wide
// settings: fog and the ambient colour.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Lighting.h"

namespace engine {

class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 rimColor{0.35f, 0.38f, 0.45f, 1.0f};
    float rimPower = 3.0f;

    void Bind(Binder& b) override;
    void OnEnable() override;
    void OnDisable() override;

    // The light as the shaders see it: it shines along the object's forward (+z).
    DirectionalLight ToDirectional(const glm::vec3& ambient) const;
};

struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{0.5f, 0.55f, 0.6f, 1.0f};
    float fogStartDistance = 10.0f;
    float fogEndDistance = 100.0f;
    float fogDensity = 0.02f;
    glm::vec4 ambientLight{0.32f, 0.34f, 0.4f, 1.0f};

    static RenderSettings& Get();
    Fog ToFog() const;
};

}  // namespace engine
