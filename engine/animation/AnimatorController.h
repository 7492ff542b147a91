#pragma once
// An animator controller as data: parameters, states playing clips, and the transitions between
// them. Loaded from a JSON file (format in docs/architecture.md, "Animation"); one controller is
// shared by every animator that plays it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // floats; bools use 0 or 1; triggers start unset
};

struct AnimatorState {
    std::string name;
    std::string clip;  // clip name in the model's clip set; empty for a state without motion
    std::optional<bool> loop;  // unset: as the clip says
    float speed = 1.0f;
    int speedParameter = -1;        // float parameter multiplying the speed, -1 for none
    int cycleOffsetParameter = -1;  // float parameter added to the start phase, -1 for none
};

enum class ConditionKind { Trigger, Greater, Less, IsTrue, IsFalse };

struct TransitionCondition {
    ConditionKind kind = ConditionKind::Trigger;
    int parameter = -1;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    int to = 0;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;     // normalised time of the source state that must be reached
    float duration = 0.0f;             // seconds of crossfade offered to the renderer
    bool canTransitionToSelf = false;  // any-state transitions into the state already playing
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
};

// On failure `error` names the source and what is wrong, and `controller` is left as it was.
bool ParseAnimatorController(std::string_view jsonText, std::string_view sourceName,
                             AnimatorController& controller, std::string& error);
bool LoadAnimatorController(const std::filesystem::path& path, AnimatorController& controller,
                            std::string& error);

}  // namespace engine
