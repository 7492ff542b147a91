#pragma once
// A scene object: name, tag, layer, active flag, a transform, components and children. Objects
// are owned by their scene; the hierarchy holds plain pointers.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    int layer = 0;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activating or deactivating an object does so for its whole subtree.
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // Makes room for `count` children, so that objects moved in and out (pooled ones changing
    // groups) never grow the list.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    // Reparents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // The descendant at a path of child names ("Panel/Gold/Text"), or nothing.
    GameObject* Find(std::string_view path) const;
    // Names from the root down to this object, joined by "/".
    std::string Path() const;
    size_t SiblingIndex() const;

    // Marked for destruction (deleted at the end of the frame).
    bool IsDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already made component (the template loader uses this).
    Component* Attach(std::unique_ptr<Component> component, bool runLifecycle = true);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (IsGone(c.get())) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (IsGone(c.get())) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // Searches this object and its descendants depth first; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
        GetComponents(out);
        for (GameObject* child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    const std::shared_ptr<int>& LifeToken() const { return life_; }

    // A component that was destroyed (it leaves finds at once).
    static bool IsGone(const Component* c);

private:
    friend class Scene;
    friend class Component;
    void RecomputeActive(bool parentActive, std::vector<GameObject*>& changed);

    Scene& scene_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    size_t registrySlot_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

}  // namespace engine
