/*
 * Keeps a list that pairs each scene with its physics world, and counts the colliders that belong
 * to each world. Register and Unregister govern the world's lifetime, while AddLive and RemoveLive
 * govern which colliders AfterUpdate poses.
 */
#include "game/battle/PhysicsScene.h"

#include <algorithm>
#include <utility>

#include "game/battle/BattleLayers.h"
#include "game/battle/Collider.h"

namespace game {
namespace {

std::vector<std::pair<engine::Scene*, PhysicsScene*>>& Worlds() {
    static std::vector<std::pair<engine::Scene*, PhysicsScene*>> worlds;
    return worlds;
}

}  // namespace

PhysicsScene::PhysicsScene(engine::Scene& scene) : scene_(scene) {
    world_.LayerNames().SetLayerName(kCreatureLayer, kCreatureLayerName);
    world_.LayerNames().SetLayerName(kBarrierLayer, kBarrierLayerName);
    scene_.AddSystem(this);
}

PhysicsScene::~PhysicsScene() {
    scene_.RemoveSystem(this);
}

// The world is heap-allocated and owns itself: Unregister deletes it, so callers must not keep the
// reference beyond their collider's registration.
PhysicsScene& PhysicsScene::Of(engine::Scene& scene) {
    if (PhysicsScene* found = Find(scene)) return *found;
    auto* made = new PhysicsScene(scene);
    Worlds().emplace_back(&scene, made);
    return *made;
}

PhysicsScene* PhysicsScene::Find(engine::Scene& scene) {
    for (const auto& [s, world] : Worlds()) {
        if (s == &scene) return world;
    }
    return nullptr;
}

void PhysicsScene::AddLive(Collider& c) {
    if (c.liveSlot_ != static_cast<size_t>(-1)) return;
    c.liveSlot_ = live_.size();
    live_.push_back(&c);
}

// Swaps the last entry into the gap: removing A from [A, B, C] leaves [C, B]. The slot of c is
// reset last because c may itself be that last entry.
void PhysicsScene::RemoveLive(Collider& c) {
    size_t slot = c.liveSlot_;
    if (slot == static_cast<size_t>(-1) || slot >= live_.size() || live_[slot] != &c) return;
    live_[slot] = live_.back();
    live_[slot]->liveSlot_ = slot;
    live_.pop_back();
    c.liveSlot_ = static_cast<size_t>(-1);
}

void PhysicsScene::Register(Collider&) {
    ++registered_;
}

void PhysicsScene::Unregister(Collider& c) {
    RemoveLive(c);
    if (c.id_.IsValid()) world_.Remove(c.id_);
    if (registered_ > 0) --registered_;
    if (registered_ == 0 && live_.empty()) {
        auto& worlds = Worlds();
        worlds.erase(std::remove_if(worlds.begin(), worlds.end(),
                                    [this](const auto& entry) { return entry.second == this; }),
                     worlds.end());
        // Nothing may touch a member after this.
        delete this;
    }
}

void PhysicsScene::AfterUpdate() {
    for (Collider* c : live_)
        c->Pose();
}

}  // namespace game
