/*
 * Plays an animator controller one update at a time. Initialize pairs each state with a copy of
 * its clip and enters the default state, after which the setters change one array of floats that
 * conditions, speeds and cycle offsets read. Update first lets TakeTransition change the state,
 * then Advance moves the clock and hands the range it covered to FireEvents. Event handlers run in
 * the middle of an update, so the flag for a running update and the count of state entries guard
 * the code against calls coming back in.
 */
#include "engine/animation/AnimatorRuntime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A guard against absurd steps: more loops than this in one update are not walked one by one.
constexpr int64_t kMaxLoopsPerUpdate = 1 << 20;

}  // namespace

bool AnimatorRuntime::Initialize(std::shared_ptr<const AnimatorController> controller,
                                 const ClipLibrary& clips, std::string& error) {
    // FireEvents holds a reference into states_ while a handler runs, and replacing that vector
    // here would leave the reference dangling.
    if (updating_) {
        error = "an animator cannot be initialised from one of its own event handlers";
        return false;
    }
    if (!controller || controller->states.empty()) {
        error = "animator controller has no states";
        return false;
    }
    const std::string controllerName = controller->name.empty()
                                           ? "animator controller"
                                           : "animator controller \"" + controller->name + "\"";
    // Bindings are collected in a local vector, so a missing clip returns false with the animator
    // still playing what it had before.
    std::vector<BoundState> bound;
    for (const AnimatorState& state : controller->states) {
        BoundState entry;
        // Points into the controller, which stays alive because controller_ shares ownership of it
        // for as long as states_ is in use.
        entry.state = &state;
        if (!state.clip.empty()) {
            const AnimationClip* clip = clips.Find(state.clip);
            if (!clip) {
                error = controllerName + ": state \"" + state.name + "\" plays clip \"" +
                        state.clip + "\", which the model does not have";
                return false;
            }
            entry.clip = *clip;
            entry.hasClip = true;
        } else {
            // A state without a clip is timed like a one-second clip, so Rate can still divide by
            // the length and, at speed 1, an exit time of 2.5 means 2.5 seconds.
            entry.clip.name.clear();
            entry.clip.length = 1.0f;
            entry.clip.loop = true;
        }
        // The state's own loop setting wins over the clip's; the clip decides only when the state
        // says nothing.
        entry.loop = state.loop.value_or(entry.clip.loop);
        bound.push_back(std::move(entry));
    }

    controller_ = std::move(controller);
    states_ = std::move(bound);
    values_.clear();
    for (const AnimatorParameter& parameter : controller_->parameters) {
        // Triggers start clear whatever default the controller gives them.
        values_.push_back(
            parameter.type == AnimatorParameterType::Trigger ? 0.0f : parameter.defaultValue);
    }
    previous_ = -1;
    current_ = -1;
    // Has to come after values_ is filled, because entering a state may read its cycle offset from
    // there.
    EnterState(controller_->defaultState, 0.0, 0.0f);
    return true;
}

// ---- Parameters --------------------------------------------------------------------------------

int AnimatorRuntime::Parameter(std::string_view name, AnimatorParameterType type) const {
    // Gives -1 before initialisation, for an unknown name and for a type mismatch, so the
    // accessors below need a single test and cannot write through the wrong type.
    if (!controller_) return -1;
    const int index = controller_->FindParameter(name);
    if (index < 0 || controller_->parameters[index].type != type) return -1;
    return index;
}

// The trigger stays set across updates until a taken transition tests it, ResetTrigger clears it
// or the animator is initialised again.
bool AnimatorRuntime::SetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index < 0) return false;
    values_[index] = 1.0f;
    return true;
}

bool AnimatorRuntime::ResetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index < 0) return false;
    values_[index] = 0.0f;
    return true;
}

bool AnimatorRuntime::IsTriggerSet(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    return index >= 0 && values_[index] != 0.0f;
}

bool AnimatorRuntime::SetFloat(std::string_view name, float value) {
    const int index = Parameter(name, AnimatorParameterType::Float);
    // A non-finite value is refused and the old one kept, since parameters feed the rate and the
    // phase, where a NaN would persist.
    if (index < 0 || !std::isfinite(value)) return false;
    values_[index] = value;
    return true;
}

float AnimatorRuntime::GetFloat(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Float);
    return index < 0 ? 0.0f : values_[index];
}

bool AnimatorRuntime::SetBool(std::string_view name, bool value) {
    const int index = Parameter(name, AnimatorParameterType::Bool);
    if (index < 0) return false;
    values_[index] = value ? 1.0f : 0.0f;
    return true;
}

bool AnimatorRuntime::GetBool(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Bool);
    return index >= 0 && values_[index] != 0.0f;
}

// ---- States ------------------------------------------------------------------------------------

bool AnimatorRuntime::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) return false;
    const int state = controller_->FindState(stateName);
    if (state < 0) return false;
    // A crossfade of 0 also ends a blend in progress. The change is immediate even inside an event
    // handler, and playing the current state again restarts it.
    EnterState(state, std::isfinite(normalizedTime) ? normalizedTime : 0.0, 0.0f);
    return true;
}

std::string_view AnimatorRuntime::CurrentStateName() const {
    if (current_ < 0) return {};
    return states_[current_].state->name;
}

const AnimationClip* AnimatorRuntime::CurrentClip() const {
    if (current_ < 0 || !states_[current_].hasClip) return nullptr;
    // The pointer leads into states_, so it lasts only until the next successful Initialize.
    return &states_[current_].clip;
}

double AnimatorRuntime::ClipPhase(const BoundState& state, double phase) {
    // A looping phase of 2.25 becomes 0.25 and -0.25 becomes 0.75, while a phase of 1.4 without
    // looping is held at 1.
    if (!state.loop) return std::clamp(phase, 0.0, 1.0);
    return phase - std::floor(phase);
}

float AnimatorRuntime::CurrentClipTime() const {
    if (current_ < 0 || !states_[current_].hasClip) return 0.0f;
    const BoundState& state = states_[current_];
    return static_cast<float>(ClipPhase(state, phase_) * state.clip.length);
}

AnimatorRuntime::Crossfade AnimatorRuntime::CurrentCrossfade() const {
    Crossfade crossfade;
    if (previous_ < 0 || crossfadeDuration_ <= 0.0f) return crossfade;
    const BoundState& from = states_[previous_];
    crossfade.active = true;
    crossfade.fromState = previous_;
    crossfade.fromClipTime =
        from.hasClip ? static_cast<float>(ClipPhase(from, previousPhase_) * from.clip.length)
                     : 0.0f;
    crossfade.weight = std::clamp(crossfadeElapsed_ / crossfadeDuration_, 0.0f, 1.0f);
    return crossfade;
}

void AnimatorRuntime::EnterState(int state, double normalizedTime, float crossfadeDuration) {
    // Only the state being left becomes the blend source. A transition taken during a crossfade
    // therefore drops the older source and blends from the state that was fading in.
    if (crossfadeDuration > 0.0f && current_ >= 0) {
        previous_ = current_;
        previousPhase_ = phase_;
        crossfadeElapsed_ = 0.0f;
        crossfadeDuration_ = crossfadeDuration;
    } else {
        previous_ = -1;
        crossfadeDuration_ = 0.0f;
    }
    current_ = state;
    const BoundState& bound = states_[state];
    normalizedTime_ = normalizedTime;
    const int offsetParameter = bound.state->cycleOffsetParameter;
    const double offset = offsetParameter >= 0 ? values_[offsetParameter] : 0.0;
    // The offset goes into the phase alone, so exit times still count from entry. With an offset
    // of 0.25 the state starts at normalised time 0 and phase 0.25.
    phase_ = normalizedTime + offset;
    if (!bound.loop) phase_ = std::clamp(phase_, 0.0, 1.0);
    ended_ = false;
    // Counts re-entry of the same state too, which comparing current_ before and after a handler
    // would miss.
    ++entryCount_;
}

bool AnimatorRuntime::ConditionsHold(const AnimatorTransition& transition) const {
    // Only tests and changes nothing, so a failed check leaves triggers set. An exit time of 1.5
    // is reached halfway through the second loop; with neither exit time nor conditions the
    // transition holds at once.
    if (transition.exitTime && normalizedTime_ < *transition.exitTime) return false;
    for (const TransitionCondition& condition : transition.conditions) {
        const float value = values_[condition.parameter];
        switch (condition.kind) {
            case ConditionKind::Trigger:
            case ConditionKind::IsTrue:
                if (value == 0.0f) return false;
                break;
            case ConditionKind::IsFalse:
                if (value != 0.0f) return false;
                break;
            case ConditionKind::Greater:
                // A value equal to the threshold satisfies neither Greater nor Less.
                if (!(value > condition.threshold)) return false;
                break;
            case ConditionKind::Less:
                if (!(value < condition.threshold)) return false;
                break;
        }
    }
    return true;
}

void AnimatorRuntime::TakeTransition() {
    for (const bool anyState : {true, false}) {
        for (const AnimatorTransition& transition : controller_->transitions) {
            const bool fromAny = transition.from == AnimatorTransition::kAnyState;
            if (fromAny != anyState) continue;
            if (!fromAny && transition.from != current_) continue;
            if (fromAny && transition.to == current_ && !transition.canTransitionToSelf) continue;
            if (!ConditionsHold(transition)) continue;
            // Triggers are cleared only here, once the whole transition is known to hold, so one
            // that fails on another condition does not use them up.
            for (const TransitionCondition& condition : transition.conditions) {
                if (condition.kind == ConditionKind::Trigger) values_[condition.parameter] = 0.0f;
            }
            EnterState(transition.to, 0.0, transition.duration);
            return;
        }
    }
}

// ---- Time and events ---------------------------------------------------------------------------

double AnimatorRuntime::Rate(const BoundState& state) const {
    double rate = static_cast<double>(speed_) * state.state->speed;
    if (state.state->speedParameter >= 0) rate *= values_[state.state->speedParameter];
    // Written as a negation so that a NaN rate also holds the state still.
    if (!(rate > 0.0)) return 0.0;
    // The result is in clip lengths per second: animator speed 2 and state speed 0.5 on a 4 second
    // clip give 0.25.
    return rate / state.clip.length;
}

void AnimatorRuntime::SetEventCallback(EventCallback callback) {
    // Assigning now could destroy the function object that is still executing, so the new one
    // waits for Update to install it.
    if (updating_) {
        pendingCallback_ = std::move(callback);
        // A separate flag is needed because an empty callback is a valid replacement, used to stop
        // receiving events.
        callbackPending_ = true;
        return;
    }
    eventCallback_ = std::move(callback);
}

void AnimatorRuntime::Update(float dt) {
    // An Update called from an event handler returns here and does nothing.
    if (!controller_ || updating_) return;
    updating_ = true;
    // Transitions judge the time left by the previous update, and the state entered then receives
    // the full dt below. They are checked even when dt counts as 0.
    TakeTransition();
    Advance(std::isfinite(dt) && dt > 0.0f ? dt : 0.0f);
    updating_ = false;
    if (callbackPending_) {
        eventCallback_ = std::move(pendingCallback_);
        pendingCallback_ = nullptr;
        callbackPending_ = false;
    }
}

void AnimatorRuntime::Advance(float dt) {
    if (previous_ >= 0) {
        // The outgoing state keeps moving while it fades, but its events are not fired.
        previousPhase_ += dt * Rate(states_[previous_]);
        // The fade follows the animator's speed and not the state's: at speed 2 a 0.4 second
        // crossfade lasts 0.2 seconds.
        crossfadeElapsed_ += dt * std::max(speed_, 0.0f);
        if (crossfadeElapsed_ >= crossfadeDuration_) {
            previous_ = -1;
            crossfadeDuration_ = 0.0f;
        }
    }
    const BoundState& state = states_[current_];
    const double delta = dt * Rate(state);
    const double from = phase_;
    // The clock moves before events fire, so handlers see the time at the end of the step, and a
    // Play from a handler is not overwritten afterwards.
    normalizedTime_ += delta;
    phase_ += delta;
    if (!state.loop) phase_ = std::min(phase_, 1.0);
    // The end is passed unclamped so that FireEvents can tell that a non-looping clip has reached
    // 1.
    FireEvents(state, from, from + delta);
}

void AnimatorRuntime::FireEvents(const BoundState& state, double from, double to) {
    if (!eventCallback_ || state.clip.events.empty()) {
        // The end is recorded even with nobody listening, so a callback installed later does not
        // receive end events that have already passed.
        if (!state.loop && to >= 1.0) ended_ = true;
        return;
    }
    const uint64_t entry = entryCount_;
    const double length = state.clip.length;
    auto fire = [&](const ClipEvent& event) {
        eventCallback_(event.functionName);
        return entryCount_ == entry;  // false once a handler has changed the state
    };

    if (!state.loop) {
        if (ended_) return;
        const bool reachesEnd = to >= 1.0;
        const double end = std::min(to, 1.0);
        // Set before any handler runs: a handler that plays this state again resets the flag, and
        // that reset must survive.
        if (reachesEnd) ended_ = true;
        for (const ClipEvent& event : state.clip.events) {
            const double phase = event.time / length;
            if (phase < from) continue;
            // Stopping early relies on events being sorted by time. A step from 0.9 to 1.2
            // includes an event at exactly 1, while a step from 0.9 to 0.95 leaves an event at
            // 0.95 for the next update.
            if (phase >= end && !(reachesEnd && phase <= 1.0)) break;
            if (!fire(event)) return;
        }
        return;
    }

    if (!(to > from)) return;
    // Going from 0.8 to 2.1 visits loops 0, 1 and 2: an event at phase 0.5 fires once, at 1.5, and
    // an event at 0 fires at 1 and at 2.
    const int64_t firstLoop = static_cast<int64_t>(std::floor(from));
    const int64_t lastLoop =
        std::min(static_cast<int64_t>(std::floor(to)), firstLoop + kMaxLoopsPerUpdate);
    for (int64_t loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const ClipEvent& event : state.clip.events) {
            const double phase = static_cast<double>(loop) + event.time / length;
            if (phase < from) continue;
            if (phase >= to) break;
            if (!fire(event)) return;
        }
    }
}

}  // namespace engine
