#pragma once
// One layer of the world map's planet (the surface, the clouds or the starry sky): when it wakes
// it gives the MeshRenderer on its object a sphere of `radius` and its own material drawn with
// the program of `vertexShader` + `fragmentShader` (content paths), with `texture` (a content
// path; mapped as the area mask is, wrapping across the turn) as "_MainTex". The manager and the
// material's values do the rest: "_RotationX"/"_RotationY" turn the maps, "_SunDir" lights them.
//
// Settings: `radius`, `segments`, `rings`, `vertexShader`, `fragmentShader`, `texture`,
// `transparent` (alpha blended after the opaque draws, no depth writes), `inside` (seen from
// within: no culling), `renderQueue`, `sunDirection`, `glowColor`, `airColor`, `cloudTurnSpeed`.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class RenderDevice;
}

namespace game {

class PlanetLayer : public engine::Component {
public:
    float radius = 5.0f;
    int32_t segments = 96;
    int32_t rings = 64;
    std::string vertexShader = "shaders/Planet.vert";
    std::string fragmentShader = "shaders/Planet.frag";
    std::string texture;
    bool transparent = false;
    bool inside = false;
    int32_t renderQueue = 0;
    glm::vec3 sunDirection{-0.55f, 0.35f, -0.75f};  // toward the sun, world space
    glm::vec4 glowColor{1.0f, 0.68f, 0.25f, 1.0f};
    glm::vec4 airColor{0.3f, 0.5f, 0.9f, 1.0f};
    float cloudTurnSpeed = 0.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::TextureHandle texture_;
    engine::RenderDevice* device_ = nullptr;
};

}  // namespace game
