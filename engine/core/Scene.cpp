/*
 * Owns a scene's game objects and drives their components from waking to deletion. A component
 * that becomes active goes through Wake and Enliven, which give it a slot in the update list and
 * queue it for Start; Deaden empties that slot again. Destroy marks and queues, and FlushDestroyed
 * later runs the closing callbacks and frees the memory. Callbacks may create, switch or destroy
 * objects in the middle of a walk, so the lifecycle walks go by index or over a list gathered
 * beforehand, and Frame closes up emptied slots at its end.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Audio.h"

namespace engine {
namespace {
// Marks a component without a place in updaters_, or an audio source without one in liveAudio_.
constexpr size_t kNoSlot = static_cast<size_t>(-1);
Scene* g_current = nullptr;
// Shared by all scenes, so two scenes cannot show the same version: if the first takes 1, the next
// takes 2. Relaxed order is enough because the number only has to be unique and guards no other
// data.
std::atomic<uint64_t> g_lastHierarchyVersion{0};
}  // namespace

Scene::Scene() {
    HierarchyChanged();
}

void Scene::HierarchyChanged() {
    hierarchyVersion_ = g_lastHierarchyVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

SceneSystem::~SceneSystem() {
    // RemoveSystem also erases the scene from scenes_, which is what makes this loop end.
    while (!scenes_.empty())
        scenes_.back()->RemoveSystem(this);
}

Scene::~Scene() {
    Clear();
    // The list is taken over and the back links are cut before the first SceneDestroyed call, so a
    // system that deletes itself there no longer finds this scene in its own list.
    const std::vector<SceneSystem*> systems = std::move(systems_);
    systems_.clear();
    for (SceneSystem* system : systems)
        std::erase(system->scenes_, this);
    for (SceneSystem* system : systems)
        system->SceneDestroyed();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() {
    return g_current;
}
void Scene::SetCurrent(Scene* scene) {
    g_current = scene;
}

// Lends an empty list that keeps its capacity between uses. Lists are handed out by depth, so each
// call needs one ReleaseScratch, in reverse order: a walk nested in another gets list 1 while the
// outer one still holds list 0.
std::vector<GameObject*>& Scene::Scratch() {
    if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
    std::vector<GameObject*>& v = scratch_[scratchDepth_++];
    v.clear();
    return v;
}

void Scene::ReleaseScratch() {
    --scratchDepth_;
}

// Runs no callbacks. The new object goes last among its siblings and takes over its parent's
// active state.
GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    HierarchyChanged();
    raw->registrySlot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

// Expects object.parent_ to name the new parent already; null on either side stands for the root
// list. The object becomes the last sibling, and its active state is then worked out again under
// the new parent.
void Scene::OnReparented(GameObject& object, GameObject* oldParent) {
    HierarchyChanged();
    std::vector<GameObject*>& from = oldParent ? oldParent->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), &object), from.end());
    std::vector<GameObject*>& to = object.parent_ ? object.parent_->children_ : roots_;
    to.push_back(&object);
    OnActivationChanged(object);
}

void Scene::OnAttached(Component& c, bool runLifecycle) {
    HierarchyChanged();
    if (!runLifecycle || !c.object_->activeInHierarchy_) return;
    Wake(c);
    Enliven(c);
}

void Scene::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so that an Awake which leads back here does not run twice.
    c.awoken_ = true;
    c.Awake();
}

void Scene::Enliven(Component& c) {
    if (c.live_ || !c.enabled_ || c.destroyed_ || !c.object_->activeInHierarchy_) return;
    c.live_ = true;
    c.updateSlot_ = updaters_.size();
    updaters_.push_back(&c);
    // A component switched off and on again before its first Start is still queued, and must not
    // be queued twice.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(&c);
    }
    // Comes last, so an OnEnable that disables its own component finds the slot filled in and
    // Deaden can undo it.
    c.OnEnable();
}

void Scene::Deaden(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.updateSlot_ != kNoSlot) {
        // The slot is emptied rather than erased because Frame may be walking the list by index;
        // erasing would shift the components behind it and make the walk skip one.
        updaters_[c.updateSlot_] = nullptr;
        c.updateSlot_ = kNoSlot;
        ++holes_;
    }
    c.OnDisable();
    routines_.StopAllOwnedBy(&c);
}

void Scene::OnEnabledChanged(Component& c) {
    if (c.enabled_) {
        if (c.object_->activeInHierarchy_) {
            Wake(c);
            Enliven(c);
        }
    } else {
        Deaden(c);
    }
}

void Scene::OnActivationChanged(GameObject& root) {
    bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
    std::vector<GameObject*>& changed = Scratch();
    root.RecomputeActive(parentActive, changed);
    for (size_t i = 0; i < changed.size(); ++i) {
        GameObject* o = changed[i];
        if (o->destroyed_ && o->activeInHierarchy_) continue;
        // A callback may have flipped the object back; act on its state as it is now.
        if (o->activeInHierarchy_) {
            // Size and active state are read again on each pass, since Awake or OnEnable may add
            // components or switch the object off.
            for (size_t k = 0; k < o->components_.size() && o->activeInHierarchy_; ++k) {
                Component& c = *o->components_[k];
                Wake(c);
                if (o->activeInHierarchy_) Enliven(c);
            }
        } else {
            for (size_t k = 0; k < o->components_.size(); ++k)
                Deaden(*o->components_[k]);
        }
    }
    ReleaseScratch();
}

void Scene::Activate(GameObject& root) {
    if (!root.activeInHierarchy_) return;
    // The active part of the subtree is listed before any callback runs. Children are pushed in
    // reverse so that the first sibling is popped first: for A with children B and C the order is
    // A, B, C. An inactive object drops out with everything below it.
    std::vector<GameObject*>& order = Scratch();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        GameObject* o = order[i];
        for (size_t k = 0; k < o->components_.size() && o->activeInHierarchy_; ++k) {
            Component& c = *o->components_[k];
            Wake(c);
            if (o->activeInHierarchy_) Enliven(c);
        }
    }
    ReleaseScratch();
}

// Marks the whole subtree at once but queues just its top. A repeated call, or one for a child of
// an object already destroyed, does nothing.
void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    HierarchyChanged();
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (auto& c : o->components_)
            c->destroyed_ = true;
        for (GameObject* child : o->children_)
            stack.push_back(child);
    }
    destroyQueue_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    HierarchyChanged();
    component->destroyed_ = true;
    destroyComponentQueue_.push_back(component);
}

void Scene::Remove(GameObject& root) {
    HierarchyChanged();
    // Disable and destroy callbacks for the whole subtree, parents first.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    // Every component of the subtree is disabled before the first OnDestroy runs.
    for (GameObject* o : order) {
        for (size_t k = 0; k < o->components_.size(); ++k)
            Deaden(*o->components_[k]);
        o->activeInHierarchy_ = false;
    }
    for (GameObject* o : order) {
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            // A component that never woke gets no OnDestroy, so the two calls stay paired.
            if (c.awoken_) c.OnDestroy();
            routines_.StopAllOwnedBy(&c);
            routines_.CancelInvokesOwnedBy(&c);
            if (c.pendingStart_) {
                pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), &c),
                                    pendingStart_.end());
                c.pendingStart_ = false;
            }
        }
    }
    std::vector<GameObject*>& siblings = root.parent_ ? root.parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
    root.parent_ = nullptr;
    // Delete children before parents so no object outlives its owner's registry slot.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        size_t slot = o->registrySlot_;
        // Fills the gap with the last object instead of shifting the rest: freeing slot 1 of 4
        // moves the object in slot 3 to slot 1 and updates its registrySlot_. The pop then deletes
        // the removed object.
        if (slot != objects_.size() - 1) {
            std::swap(objects_[slot], objects_.back());
            objects_[slot]->registrySlot_ = slot;
        }
        objects_.pop_back();
    }
}

void Scene::FlushDestroyed() {
    // Callbacks may destroy more, so the queues are swapped into local lists and the loop runs
    // until both stay empty.
    while (!destroyComponentQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Component*> components;
        components.swap(destroyComponentQueue_);
        for (Component* c : components) {
            GameObject* o = c->object_;
            if (o->destroyed_) continue;  // goes with its object
            c->destroyed_ = false;
            Deaden(*c);
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
            routines_.StopAllOwnedBy(c);
            routines_.CancelInvokesOwnedBy(c);
            if (c->pendingStart_) {
                pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c),
                                    pendingStart_.end());
            }
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        // Only the top-most destroyed objects are removed; their subtrees go with them.
        std::vector<GameObject*> tops;
        // If a child was destroyed first and its parent later, both are queued; the child is
        // passed over here because removing the parent deletes it too.
        for (GameObject* o : objects) {
            if (!o->parent_ || !o->parent_->destroyed_) tops.push_back(o);
        }
        for (GameObject* o : tops)
            Remove(*o);
    }
}

void Scene::Clear() {
    for (GameObject* root : std::vector<GameObject*>(roots_))
        Destroy(root);
    FlushDestroyed();
    routines_.Clear();
    updaters_.clear();
    holes_ = 0;
    pendingStart_.clear();
}

// Skipping an object skips its whole subtree, and destroyed objects are skipped even when inactive
// ones are wanted. Children are read after fn returns, so those that fn adds to the visited object
// are visited too.
void Scene::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        fn(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
}

// Gives the first active match in hierarchy order, or null. The walk cannot stop early, so later
// matches are ignored.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& o) {
            if (!found && o.tag == tag) found = &o;
        },
        false);
    return found;
}

// Appends to `out` without clearing it.
void Scene::FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    ForEachObject(
        [&](GameObject& o) {
            if (o.tag == tag) out.push_back(&o);
        },
        false);
}

void Scene::JoinAudio(AudioSource& source) {
    if (source.liveSlot_ != kNoSlot) return;
    source.liveSlot_ = liveAudio_.size();
    liveAudio_.push_back(&source);
}

void Scene::LeaveAudio(AudioSource& source) {
    const size_t slot = source.liveSlot_;
    if (slot == kNoSlot) return;
    // The last source takes the freed place: when a leaves [a, b, c], the list becomes [c, b] and
    // c's slot becomes 0.
    if (slot != liveAudio_.size() - 1) {
        liveAudio_[slot] = liveAudio_.back();
        liveAudio_[slot]->liveSlot_ = slot;
    }
    liveAudio_.pop_back();
    source.liveSlot_ = kNoSlot;
}

void Scene::AddSystem(SceneSystem* system) {
    systems_.push_back(system);
    system->scenes_.push_back(this);
}

void Scene::RemoveSystem(SceneSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    std::erase(system->scenes_, this);
}

void Scene::Frame(float unscaledStep) {
    time_.Advance(unscaledStep);
    routines_.BeginFrame(time_.frameCount, time_.time, time_.unscaledTime);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeforeUpdate();

    // The size is read on each pass, so a component enabled by another's Start is started in this
    // same frame. One that was disabled while waiting is dropped here and queued again when it is
    // next enabled.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        c->pendingStart_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    pendingStart_.clear();

    ++walking_;
    // Fixed before the walk, so components that join during it wait for a later one.
    size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_) c->Update();
    }
    routines_.Tick();
    // Counted anew: a component that had started earlier and was enabled again during Update gets
    // its LateUpdate in this frame.
    count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_) c->LateUpdate();
    }
    --walking_;
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterUpdate();

    // Runs before the slots are closed up, so the ones it empties are closed in the same pass.
    FlushDestroyed();
    // A Frame called from within an update leaves the list alone, as the outer walk still relies
    // on its indices.
    if (holes_ > 0 && walking_ == 0) {
        // Moves components down in order and corrects their slots: [A, null, B, null, C] becomes
        // [A, B, C], with B in slot 1 and C in slot 2.
        size_t w = 0;
        for (size_t r = 0; r < updaters_.size(); ++r) {
            if (Component* c = updaters_[r]) {
                c->updateSlot_ = w;
                updaters_[w++] = c;
            }
        }
        updaters_.resize(w);
        holes_ = 0;
    }
}

}  // namespace engine
