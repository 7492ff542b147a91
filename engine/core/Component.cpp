/*
 * Passes a component's calls on to its object, its scene and the scene's routine runner. Routines
 * and delayed calls are started with this component as owner, so the bulk stop and cancel calls
 * can find them by that pointer. Calls that go through the scene need object_, which stays null
 * until GameObject::Attach sets it; SetEnabled alone checks for that.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

std::string_view Component::TypeName() const {
    return ComponentRegistry::NameOf(*this);
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

Scene& Component::GetScene() const {
    return object_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->GetScene().OnEnabledChanged(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (destroyed_ || !live_) return 0;  // an inactive component runs no routines
    return GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    GetScene().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopAllOwnedBy(this);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return GetScene().Routines().IsRunning(id);
}

RoutineId Component::Invoke(std::function<void()> fn, float delay) {
    // Unlike StartRoutine, this does not test live_, so a disabled component can still schedule a
    // call.
    if (destroyed_) return 0;
    return GetScene().Routines().Invoke(std::move(fn), delay, this);
}

void Component::CancelInvokes() {
    GetScene().Routines().CancelInvokesOwnedBy(this);
}

}  // namespace engine
