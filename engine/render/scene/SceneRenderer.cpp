#include "engine/render/scene/SceneRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"

namespace engine {

namespace {

struct Lists {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> renderers;
    std::vector<SkinnedMeshRenderer*> skinned;
};
// Constructed on the first call, so an Add made during static initialisation still finds the lists
// ready.
Lists& L() {
    static Lists l;
    return l;
}

template <class T>
void AddTo(std::vector<T*>& v, T* x) {
    // Holds each pointer once: adding twice does not draw twice, and one Remove is enough.
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
template <class T>
void RemoveFrom(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return;
    *it = v.back();  // order of renderers does not matter: draws are sorted
    v.pop_back();
}

bool OnMask(int mask, int layer) {
    // A layer outside 0 to 31 has no bit and passes all masks; testing the range first also avoids
    // an undefined shift. Mask 5 has bits 0 and 2, so layer 2 passes and layer 1 does not.
    return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
}

void SubmitRenderer(RenderDevice& d, const MeshRenderer& r, std::span<const glm::mat4> joints) {
    if (!r.mesh) return;
    const MeshHandle h = r.mesh->Handle();
    const Material* m = r.EffectiveMaterial();
    if (!h || !m) return;
    DrawItem item;
    item.mesh = h;
    item.material = m;
    item.model = r.GetTransform().LocalToWorld();
    item.properties =
        r.HasPropertyBlock() ? &const_cast<MeshRenderer&>(r).GetPropertyBlock() : nullptr;
    // With 3 submeshes, drawAllSubMeshes submits 0, 1 and 2; otherwise a subMesh of 3 is out of
    // range and submits nothing.
    const uint32_t count = static_cast<uint32_t>(r.mesh->Data().SubMeshCount());
    if (r.drawAllSubMeshes) {
        for (uint32_t s = 0; s < count; ++s) {
            item.subMesh = s;
            d.Submit(item, joints);
        }
    } else if (r.subMesh < count) {
        item.subMesh = r.subMesh;
        d.Submit(item, joints);
    }
}

// The scene frame whose queued draws were rendered last.
struct Rendered {
    // Only compared by address, never dereferenced.
    const Scene* scene = nullptr;
    uint64_t frame = 0;
};
Rendered& LastRendered() {
    static Rendered r;
    return r;
}

void Render(RenderContext& context, const Scene& scene, glm::ivec2 screenSize,
            const std::function<void()>& overlay, bool again);

}  // namespace

void SceneRenderer::Add(Camera* c) {
    AddTo(L().cameras, c);
}
void SceneRenderer::Remove(Camera* c) {
    auto& v = L().cameras;
    // Erases in order instead of swapping in the last one: the order of adding decides between
    // cameras of equal depth.
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
void SceneRenderer::Add(Light* l) {
    AddTo(L().lights, l);
}
void SceneRenderer::Remove(Light* l) {
    auto& v = L().lights;
    // Order matters here too, since the front light lights the frame; when it goes, the next one
    // added takes over.
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
void SceneRenderer::Add(MeshRenderer* r) {
    AddTo(L().renderers, r);
}
void SceneRenderer::Remove(MeshRenderer* r) {
    RemoveFrom(L().renderers, r);
}
void SceneRenderer::Add(SkinnedMeshRenderer* r) {
    AddTo(L().skinned, r);
}
void SceneRenderer::Remove(SkinnedMeshRenderer* r) {
    RemoveFrom(L().skinned, r);
}
const std::vector<Camera*>& SceneRenderer::Cameras() {
    return L().cameras;
}

void SceneRenderer::RenderFrame(RenderContext& context, const Scene& scene, glm::ivec2 screenSize,
                                const std::function<void()>& overlay) {
    Render(context, scene, screenSize, overlay, false);
}

void SceneRenderer::RedrawFrame(RenderContext& context, const Scene& scene, glm::ivec2 screenSize,
                                const std::function<void()>& overlay) {
    Render(context, scene, screenSize, overlay, true);
}

namespace {

void Render(RenderContext& context, const Scene& scene, glm::ivec2 screenSize,
            const std::function<void()>& overlay, bool again) {
    RenderDevice& d = context.Device();
    const uint64_t frame = scene.GetTime().frameCount;
    // Drawing the same scene frame again: its queued draws, taken off the queue when it was
    // rendered, are drawn again. A frame run since may have freed what they point to.
    const bool redraw = again && LastRendered().scene == &scene && LastRendered().frame == frame;
    const RenderSettings& settings = RenderSettings::Get();
    d.SetTime(static_cast<float>(scene.GetTime().timeSinceLevelLoad));
    d.SetFog(settings.ToFog());
    DirectionalLight light;
    light.ambient = glm::vec3(settings.ambientLight);
    if (!L().lights.empty())
        light = L().lights.front()->ToDirectional(glm::vec3(settings.ambientLight));
    d.SetLight(light);
    // A frame with input is drawn even if it looks the same as the last (a device that skips
    // unchanged frames compares the draws; input is where a player expects an answer at once).
    if (again || !Input::Get().Events().empty()) d.RedrawNextFrame();

    d.BeginFrame();
    // Cameras with a render target first, so that the window's views (and the interface) can
    // show what they drew in the same frame; then by depth, in the order they came where equal.
    // A scene has a few cameras: an insertion sort into a list kept between frames orders them
    // without allocating (a stable sort's buffer and a fresh copy cost three allocations a frame).
    static std::vector<Camera*> cameras;
    cameras.assign(L().cameras.begin(), L().cameras.end());
    const auto before = [](const Camera* a, const Camera* b) {
        const bool aTarget = static_cast<bool>(a->targetTexture);
        const bool bTarget = static_cast<bool>(b->targetTexture);
        if (aTarget != bTarget) return aTarget;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        size_t j = i;
        for (; j > 0 && before(c, cameras[j - 1]); --j)
            cameras[j] = cameras[j - 1];
        cameras[j] = c;
    }
    bool cleared = false;
    for (Camera* cam : cameras) {
        RenderView view;
        view.camera = cam->ToRenderCamera();
        view.size = screenSize;
        bool toTarget = static_cast<bool>(cam->targetTexture);
        if (toTarget) {
            view.target = cam->targetTexture;
            view.size = cam->targetSize;
        }
        view.clearColor = cam->clearFlags == CameraClearFlags::SolidColor;
        view.clearColorValue = cam->backgroundColor;
        view.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
        if (!toTarget) {
            if (!cleared && !view.clearColor) {
                view.clearColor = true;  // the first camera always starts from a clean frame
                view.clearColorValue = {0, 0, 0, 1};
            }
            cleared = true;
        }
        for (MeshRenderer* r : L().renderers) {
            if (OnMask(cam->cullingMask, r->GetObject().layer)) SubmitRenderer(d, *r, {});
        }
        for (SkinnedMeshRenderer* r : L().skinned) {
            if (!OnMask(cam->cullingMask, r->GetObject().layer)) continue;
            r->RefreshPose();
            SubmitRenderer(d, *r, r->jointMatrices);
        }
        if (redraw) {
            for (const Graphics::Queued& q : Graphics::LastRendered()) {
                if (OnMask(cam->cullingMask, q.layer)) d.Submit(q.item);
            }
        }
        for (const Graphics::Queued& q : Graphics::Pending()) {
            if (OnMask(cam->cullingMask, q.layer)) d.Submit(q.item);
        }
        d.Render(view);
    }
    // A redraw leaves what was queued since for the frame that follows.
    if (!redraw) {
        Graphics::RetirePending();
        LastRendered() = {&scene, frame};
    }
    if (overlay) {
        RenderView view;
        view.size = screenSize;
        view.clearColor = !cleared;
        view.clearColorValue = {0, 0, 0, 1};
        view.clearDepth = false;
        overlay();
        d.Render(view);
    }
    d.EndFrame();
}

}  // namespace

}  // namespace engine
