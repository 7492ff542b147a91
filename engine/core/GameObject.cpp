/*
 * Implements the object's place in the hierarchy: activation, reparenting, path lookup and
 * attaching components. SetActive, SetParent and Attach share one pattern: they change this
 * object's own fields first, then tell the scene, which therefore sees the new state. The child
 * and root lists are not edited here, only read.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), transform_(*this) {}

// Defined here because deleting the owned components needs the full Component type, which the
// header only declares.
GameObject::~GameObject() = default;

bool GameObject::IsGone(const Component* c) {
    return c->IsDestroyed();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_.OnActivationChanged(*this);
}

void GameObject::RecomputeActive(bool parentActive, std::vector<GameObject*>& changed) {
    // An object is active only if its parent chain is too: with an inactive parent, now is false
    // whatever activeSelf_ says. Only objects whose state flips are collected, parents before
    // children.
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (GameObject* child : children_)
        child->RecomputeActive(now, changed);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walks up from the new parent; meeting this object means the parent lies in its own subtree,
    // and the call is ignored. Such a loop would make the upward walks here endless.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // World values must be read before parent_ changes, since afterwards they would be worked out
    // against the new parent.
    glm::vec3 worldPos = transform_.Position();
    glm::quat worldRot = transform_.Rotation();
    glm::vec3 worldScale = transform_.LossyScale();
    GameObject* old = parent_;
    parent_ = parent;
    scene_.OnReparented(*this, old);
    if (worldPositionStays) {
        transform_.MarkDirty();
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        transform_.SetLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
    } else {
        transform_.MarkDirty();
    }
}

// Takes one name per round: "Panel/Gold" finds child "Panel", cuts the path to "Gold" and searches
// again from there. An empty path gives this object, and a trailing slash is harmless because the
// rest is then empty.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_) {
            // Among children of equal name the first that is not destroyed wins.
            if (!child->destroyed_ && child->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parent_; p; p = p->parent_)
        path = p->name + "/" + path;
    return path;
}

size_t GameObject::SiblingIndex() const {
    const std::vector<GameObject*>& siblings = parent_ ? parent_->children_ : scene_.Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<size_t>(it - siblings.begin());
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool runLifecycle) {
    Component* raw = component.get();
    // The owner must be set before the scene is told, because the component reaches its object and
    // scene through it.
    raw->object_ = this;
    components_.push_back(std::move(component));
    scene_.OnAttached(*raw, runLifecycle);
    return raw;
}

}  // namespace engine
