#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in order (see docs/architecture.md):
//   Awake      once, when the object is first active in the hierarchy; all components of the
//              object exist and have their template settings by then
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update
//   Update     every frame;  LateUpdate after every Update of the frame
//   OnDisable  each time it stops being active and enabled (its routines stop)
//   OnDestroy  once, when it is destroyed at the end of the frame
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace engine {

class Binder;
class GameObject;
class Scene;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Declares the component's fields: template settings are read through it and the automation
    // driver finds `Type.field` targets through it.
    virtual void Bind(Binder&) {}

    // The registered type name ("MainMenu"), or the C++ name when unregistered.
    std::string_view TypeName() const;

    GameObject& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy (OnEnable ran, OnDisable did not since).
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    // Calls `fn` after `delay` seconds of game time, unless this component is destroyed first.
    RoutineId Invoke(std::function<void()> fn, float delay);
    void CancelInvokes();

    // Shared token that expires when the component is deleted (used by Ref).
    const std::shared_ptr<int>& LifeToken() const { return life_; }

private:
    friend class Scene;
    friend class GameObject;
    GameObject* object_ = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    size_t updateSlot_ = static_cast<size_t>(-1);
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool pendingStart_ = false;
};

// A reference that reads as empty once its target is deleted.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like a pointer
    void Reset(T* target) {
        ptr_ = target;
        token_ = target ? target->LifeToken() : std::weak_ptr<int>();
    }
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> token_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return object_->GetComponent<T>();
}
