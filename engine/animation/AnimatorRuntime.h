#pragma once
// One animator playing a controller: parameter values, the current state and its time, the
// transitions taken on each update, and the clip events fired as the clip's time passes them.
//
// Time: a state's normalised time counts clip lengths since the state was entered (its integer
// part is the number of completed loops). It advances by dt x animator speed x state speed x the
// state's speed parameter, divided by the clip length; negative rates hold the state still. The
// clip's phase is the normalised time plus the state's cycle offset (read when the state is
// entered); a looping clip wraps its phase, a non-looping one stops at its end.
//
// Events: an update that moves the phase from a to b fires every event whose phase lies in
// [a, b), once per loop crossed and in time order, so an event at time 0 fires at the start of
// every loop, and a large step that wraps several times fires each crossing. A non-looping clip
// reaching its end fires the events up to and including the end once, then no more until it is
// entered again. A handler may set parameters or Play another state; once the state changes the
// rest of the old state's events are dropped.
//
// Transitions: on each update, before time advances, any-state transitions are checked first,
// then those of the current state, each in file order; the first whose conditions all hold (and
// whose exit time has been reached) is taken, it resets the triggers it tested, and the new state
// starts at normalised time 0. At most one transition is taken per update. An any-state
// transition into the state already playing is skipped unless it allows that, and its trigger
// then stays set.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimatorRuntime {
public:
    using EventCallback = std::function<void(std::string_view functionName)>;

    // Crossfade from the previous state, for a renderer that blends; the core does not blend.
    struct Crossfade {
        bool active = false;
        int fromState = -1;
        float fromClipTime = 0.0f;  // seconds into the previous state's clip
        float weight = 1.0f;        // of the current state, 0..1
    };

    AnimatorRuntime() = default;

    // Binds the controller to the model's clips and enters the default state. Fails, naming the
    // state and clip, when a state's clip is not in `clips`.
    bool Initialize(std::shared_ptr<const AnimatorController> controller, const ClipLibrary& clips,
                    std::string& error);
    bool IsInitialized() const { return controller_ != nullptr; }
    const AnimatorController* Controller() const { return controller_.get(); }

    // Replacing the callback from inside a handler takes effect when the update ends.
    void SetEventCallback(EventCallback callback);

    // Advances by dt seconds (negative or non-finite counts as 0).
    void Update(float dt);

    // Parameters by name: false for an unknown name or a parameter of another type.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 for an unknown name
    bool SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Overall playback speed of this animator (1 by default).
    void SetSpeed(float speed) { speed_ = speed; }
    float Speed() const { return speed_; }

    // Enters the named state at the given normalised time at once, without a transition.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);

    int CurrentState() const { return current_; }
    std::string_view CurrentStateName() const;
    float NormalizedTime() const { return static_cast<float>(normalizedTime_); }
    // The clip being played and the time into it to sample (wrapped or clamped to its length);
    // null and 0 for a state without a clip.
    const AnimationClip* CurrentClip() const;
    float CurrentClipTime() const;
    Crossfade CurrentCrossfade() const;

private:
    struct BoundState {
        const AnimatorState* state = nullptr;
        AnimationClip clip;  // length 1 and no events for a state without a clip
        bool hasClip = false;
        bool loop = true;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void EnterState(int state, double normalizedTime, float crossfadeDuration);
    void TakeTransition();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    double Rate(const BoundState& state) const;
    void Advance(float dt);
    void FireEvents(const BoundState& state, double from, double to);
    static double ClipPhase(const BoundState& state, double phase);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<BoundState> states_;
    std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
    EventCallback eventCallback_;
    EventCallback pendingCallback_;
    bool callbackPending_ = false;
    float speed_ = 1.0f;

    int current_ = -1;
    double normalizedTime_ = 0.0;
    double phase_ = 0.0;       // clip phase: normalised time plus cycle offset
    bool ended_ = false;       // a non-looping clip has fired its end
    uint64_t entryCount_ = 0;  // changes whenever a state is entered
    bool updating_ = false;

    int previous_ = -1;  // crossfade source
    double previousPhase_ = 0.0;
    float crossfadeElapsed_ = 0.0f;
    float crossfadeDuration_ = 0.0f;
};

}  // namespace engine
