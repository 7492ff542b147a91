#pragma once
// Renders the scene through the current render context: every active camera in order of depth
// draws the active renderers on its culling mask and the draws queued through Graphics, lit by
// the first active Light with the RenderSettings fog; then the overlay (the interface) is
// drawn on top. Headless runs use the same path with the headless device, so the counters and
// draw lists are those a window would show.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderContext;
class Scene;
class SkinnedMeshRenderer;

class SceneRenderer {
public:
    // `overlay` draws screen-space content (submitting overlay draws) before the overlay view.
    static void RenderFrame(RenderContext& context, const Scene& scene, glm::ivec2 screenSize,
                            const std::function<void()>& overlay = {});
    // Draws the frame last rendered again, its queued draws included (they were dropped from the
    // queue when it was rendered): what a screenshot of the presented frame must show. When the
    // scene has run a frame since, only what is queued now is drawn. It is drawn even when the
    // device skips unchanged frames.
    static void RedrawFrame(RenderContext& context, const Scene& scene, glm::ivec2 screenSize,
                            const std::function<void()>& overlay = {});

    static void Add(Camera* c);
    static void Remove(Camera* c);
    static void Add(Light* l);
    static void Remove(Light* l);
    static void Add(MeshRenderer* r);
    static void Remove(MeshRenderer* r);
    static void Add(SkinnedMeshRenderer* r);
    static void Remove(SkinnedMeshRenderer* r);
    // Active cameras in order of enabling.
    static const std::vector<Camera*>& Cameras();
};

}  // namespace engine
