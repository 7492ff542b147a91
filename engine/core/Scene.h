#pragma once
// The scene: owns every object, runs the frame, and keeps the component lifecycle.
//
// A frame (Scene::Frame):
//   1. time advances (scaled by the time scale); systems' BeforeUpdate (asset completions, ...)
//   2. Start for every component that became active since the last frame
//   3. Update for every active, enabled, started component
//   4. routines and delayed calls whose waits are over
//   5. LateUpdate; systems' AfterUpdate (collider sync, rendering, ...)
//   6. objects and components destroyed during the frame are deleted
// Objects created during a walk join the next walk; destroyed ones leave the walk at once.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class AudioSource;
class Scene;

// Engine services that take part in the frame without being components. A system destroyed
// before its scene leaves it by itself; a copy belongs to no scene.
class SceneSystem {
public:
    SceneSystem() = default;
    SceneSystem(const SceneSystem&) {}
    SceneSystem& operator=(const SceneSystem&) { return *this; }
    virtual ~SceneSystem();
    virtual void BeforeUpdate() {}
    virtual void AfterUpdate() {}
    // The scene is being destroyed, its objects already gone: the system lets go of it (it may
    // remove itself, or be deleted, from here).
    virtual void SceneDestroyed() {}

private:
    friend class Scene;
    std::vector<Scene*> scenes_;  // the scenes it was added to
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the running game uses (set by whoever made it).
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the object leaves finds and walks at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys every object now (end of the run).
    void Clear();

    const std::vector<GameObject*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    // Visits objects in hierarchy order (parents before children, siblings in order).
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (GameObject* root : roots_) {
            if ((found = root->GetComponentInChildren<T>(includeInactive))) break;
        }
        return found;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (GameObject* root : roots_)
            root->GetComponentsInChildren<T>(out, includeInactive);
    }

    // Audio sources that are active and enabled, in no particular order. They join when enabled
    // and leave when disabled or destroyed, so a sound device can visit them without a search.
    const std::vector<AudioSource*>& LiveAudioSources() const { return liveAudio_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    void AddSystem(SceneSystem* system);
    void RemoveSystem(SceneSystem* system);

    // Runs one frame that lasted `unscaledStep` seconds.
    void Frame(float unscaledStep);
    // Deletes what was destroyed during the frame (also called by Frame).
    void FlushDestroyed();

    // Lifecycle entry points used by GameObject and Component.
    void OnAttached(Component& c, bool runLifecycle);
    void OnActivationChanged(GameObject& root);
    void OnEnabledChanged(Component& c);
    void OnReparented(GameObject& object, GameObject* oldParent);
    // Runs Awake and OnEnable for a subtree that was built without its lifecycle.
    void Activate(GameObject& root);

    // Changes whenever an object is made, destroyed or moved under another parent, or a
    // component is added or destroyed, so a search of the hierarchy made at one version holds
    // until the version changes. Versions are never reused, not even by another scene.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }

    // Counters for benchmarks and tests.
    size_t UpdatingCount() const { return updaters_.size() - holes_; }

private:
    friend class AudioSource;
    void JoinAudio(AudioSource& source);
    void LeaveAudio(AudioSource& source);
    void Wake(Component& c);
    void Enliven(Component& c);
    void Deaden(Component& c);
    void Remove(GameObject& object);
    void HierarchyChanged();
    std::vector<GameObject*>& Scratch();
    void ReleaseScratch();

    Time time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updaters_;
    size_t holes_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<SceneSystem*> systems_;
    std::vector<AudioSource*> liveAudio_;
    // A deque: a nested walk (an OnEnable that activates another object) adds a list without
    // moving the lists of the walks still running.
    std::deque<std::vector<GameObject*>> scratch_;
    size_t scratchDepth_ = 0;
    int walking_ = 0;
    uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
