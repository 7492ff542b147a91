/*
 * Turns the light component and the scene-wide settings into the plain structs DirectionalLight
 * and Fog. Ambient light is not part of the component, so the caller hands it to ToDirectional.
 */
#include "engine/render/scene/Light.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/render/scene/SceneRenderer.h"

namespace engine {

void Light::Bind(Binder& b) {
    b.Field("color", color);
    b.Field("intensity", intensity);
    b.Field("rimColor", rimColor);
    b.Field("rimPower", rimPower);
}

void Light::OnEnable() {
    SceneRenderer::Add(this);
}
void Light::OnDisable() {
    SceneRenderer::Remove(this);
}

DirectionalLight Light::ToDirectional(const glm::vec3& ambient) const {
    DirectionalLight l;
    l.direction = GetTransform().Forward();
    l.color = glm::vec3(color);
    l.intensity = intensity;
    l.ambient = ambient;
    l.rimColor = glm::vec3(rimColor);
    l.rimPower = rimPower;
    return l;
}

// One instance for the whole process, built on first use; changes made through the reference are
// seen by later callers.
RenderSettings& RenderSettings::Get() {
    static RenderSettings s;
    return s;
}

Fog RenderSettings::ToFog() const {
    Fog f;
    // The switch overrides the chosen mode; colour and distances are still copied but go with
    // None.
    f.mode = fog ? fogMode : FogMode::None;
    f.color = glm::vec3(fogColor);
    f.start = fogStartDistance;
    f.end = fogEndDistance;
    f.density = fogDensity;
    return f;
}

}  // namespace engine
