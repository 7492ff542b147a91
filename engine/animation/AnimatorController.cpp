/*
 * Turns the JSON text of an animator controller into its in-memory form, with every name reference
 * resolved to an index. Parameters are read first, then states, then the default state and
 * transitions, because each step looks names up in the lists already filled. The helpers report
 * bad input by throwing Failure with the place in the document, and ParseAnimatorController
 * catches it and hands the message to the caller. The result is assembled in a local object and
 * moved out only when everything has passed.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/JsonFields.h"

namespace engine {

using namespace json_fields;

namespace {

// Stands for any state in a transition's "from". ParseState refuses it as a state name, so the two
// meanings cannot clash.
constexpr std::string_view kAnyStateName = "*";

// Builds the position put in front of error messages. Calls nest: a second condition of the first
// transition in a.json becomes "a.json: transitions[0]: conditions[1]".
std::string At(const std::string& where, std::string_view list, size_t index) {
    return where + ": " + std::string(list) + "[" + std::to_string(index) + "]";
}

// Returns a reference into root, so root must outlive its use. A missing optional list yields an
// empty one, which lets callers loop without a special case.
const nlohmann::json& List(const nlohmann::json& root, std::string_view key,
                           const std::string& where, bool required) {
    // Static because a reference to it is returned; a local array would be gone by then.
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json* value = required ? &Required(root, key, where) : Optional(root, key);
    if (!value) return empty;
    if (!value->is_array()) throw Failure{where + ": " + std::string(key) + ": expected a list"};
    return *value;
}

// Whatever the type, the default ends up in one float: a number as it is, true as 1 and false as
// 0. Without a "default" the struct's own 0 remains.
AnimatorParameter ParseParameter(const nlohmann::json& entry, const std::string& at) {
    CheckKeys(entry, at, {"name", "type", "default"});
    AnimatorParameter parameter;
    parameter.name = Text(Required(entry, "name", at), at + ".name");
    const std::string type = Text(Required(entry, "type", at), at + ".type");
    const nlohmann::json* initial = Optional(entry, "default");
    if (type == "float") {
        parameter.type = AnimatorParameterType::Float;
        if (initial) parameter.defaultValue = Number(*initial, at + ".default");
    } else if (type == "bool") {
        parameter.type = AnimatorParameterType::Bool;
        if (initial) parameter.defaultValue = Boolean(*initial, at + ".default") ? 1.0f : 0.0f;
    } else if (type == "trigger") {
        parameter.type = AnimatorParameterType::Trigger;
        // Triggers start unset, so a default is refused rather than silently ignored.
        if (initial) throw Failure{at + ".default: a trigger has no default"};
    } else {
        throw Failure{at + ".type: " + Quote(type) + " is not float, bool or trigger"};
    }
    return parameter;
}

// Resolves a parameter name to its index in the controller, which must already hold the
// parameters. Since the type is checked here, a stored index is known to refer to a parameter of
// the kind its user expects. typeName serves only the error message.
int ParameterOfType(const AnimatorController& controller, const nlohmann::json& nameValue,
                    AnimatorParameterType type, const char* typeName, const std::string& at) {
    const std::string name = Text(nameValue, at);
    const int index = controller.FindParameter(name);
    if (index < 0) throw Failure{at + ": unknown parameter " + Quote(name)};
    if (controller.parameters[index].type != type) {
        throw Failure{at + ": parameter " + Quote(name) + " is not a " + typeName};
    }
    return index;
}

// Reads one state. Fields that are left out keep the defaults of AnimatorState, such as speed 1
// and parameter indices of -1. The controller passed in is the partly built one, of which only the
// parameters are used.
AnimatorState ParseState(const AnimatorController& controller, const nlohmann::json& entry,
                         const std::string& at) {
    CheckKeys(entry, at,
              {"name", "clip", "loop", "speed", "speedParameter", "cycleOffsetParameter"});
    AnimatorState state;
    state.name = Text(Required(entry, "name", at), at + ".name");
    // A state with this name could never be named as the source of a transition, because "*" is
    // taken as any state there.
    if (state.name == kAnyStateName) throw Failure{at + ".name: \"*\" is reserved for any state"};
    // The clip is kept by name and not looked up here, so a clip missing from the model's set is
    // not noticed while parsing.
    if (const nlohmann::json* clip = Optional(entry, "clip")) {
        state.clip = Text(*clip, at + ".clip");
    }
    // Assigned only when given, so that "loop": false stays distinct from leaving the choice to
    // the clip.
    if (const nlohmann::json* loop = Optional(entry, "loop")) {
        state.loop = Boolean(*loop, at + ".loop");
    }
    if (const nlohmann::json* speed = Optional(entry, "speed")) {
        state.speed = Number(*speed, at + ".speed");
        // Zero is allowed; only negative speeds are refused.
        if (state.speed < 0.0f) throw Failure{at + ".speed: must not be negative"};
    }
    if (const nlohmann::json* name = Optional(entry, "speedParameter")) {
        state.speedParameter = ParameterOfType(controller, *name, AnimatorParameterType::Float,
                                               "float", at + ".speedParameter");
    }
    if (const nlohmann::json* name = Optional(entry, "cycleOffsetParameter")) {
        state.cycleOffsetParameter = ParameterOfType(
            controller, *name, AnimatorParameterType::Float, "float", at + ".cycleOffsetParameter");
    }
    return state;
}

// Resolves a state name to its index. The index stays valid because states are only appended, so
// it must be called once all states that may be named are in the list.
int StateByName(const AnimatorController& controller, const nlohmann::json& value,
                const std::string& at) {
    const std::string name = Text(value, at);
    const int index = controller.FindState(name);
    if (index < 0) throw Failure{at + ": unknown state " + Quote(name)};
    return index;
}

// The key that is present decides the form, tried in the order trigger, float, bool. Each branch
// then calls CheckKeys with the keys of its own form, so the lists differ by branch.
TransitionCondition ParseCondition(const AnimatorController& controller,
                                   const nlohmann::json& entry, const std::string& at) {
    if (!entry.is_object()) throw Failure{at + ": expected an object"};
    TransitionCondition condition;
    if (const nlohmann::json* trigger = Optional(entry, "trigger")) {
        CheckKeys(entry, at, {"trigger"});
        condition.kind = ConditionKind::Trigger;
        condition.parameter = ParameterOfType(controller, *trigger, AnimatorParameterType::Trigger,
                                              "trigger", at + ".trigger");
    } else if (const nlohmann::json* name = Optional(entry, "float")) {
        CheckKeys(entry, at, {"float", "greater", "less"});
        condition.parameter = ParameterOfType(controller, *name, AnimatorParameterType::Float,
                                              "float", at + ".float");
        const nlohmann::json* greater = Optional(entry, "greater");
        const nlohmann::json* less = Optional(entry, "less");
        // The comparison is true when both keys are present or both are missing. So {"float":
        // "speed", "greater": 0.1} passes and gives Greater with threshold 0.1, while adding
        // "less" or dropping "greater" fails.
        if ((greater != nullptr) == (less != nullptr)) {
            throw Failure{at + ": a float condition needs exactly one of \"greater\" or \"less\""};
        }
        condition.kind = greater ? ConditionKind::Greater : ConditionKind::Less;
        condition.threshold =
            Number(greater ? *greater : *less, at + (greater ? ".greater" : ".less"));
    } else if (const nlohmann::json* name = Optional(entry, "bool")) {
        CheckKeys(entry, at, {"bool", "is"});
        condition.parameter =
            ParameterOfType(controller, *name, AnimatorParameterType::Bool, "bool", at + ".bool");
        // The wanted value has to be written out; there is no implied true.
        condition.kind = Boolean(Required(entry, "is", at), at + ".is") ? ConditionKind::IsTrue
                                                                        : ConditionKind::IsFalse;
    } else {
        throw Failure{at + ": a condition needs \"trigger\", \"float\" or \"bool\""};
    }
    return condition;
}

// Reads one transition and turns its state names into indices. All states must have been parsed,
// since a transition may name any of them, including later ones in the file.
AnimatorTransition ParseTransition(const AnimatorController& controller,
                                   const nlohmann::json& entry, const std::string& at) {
    CheckKeys(entry, at,
              {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition transition;
    const nlohmann::json& from = Required(entry, "from", at);
    // The type is tested first because get<std::string>() on another type throws the JSON
    // library's own exception, not Failure. Anything but the "*" string goes to StateByName.
    // kAnyState is -1, which no real index can equal.
    transition.from = (from.is_string() && from.get<std::string>() == kAnyStateName)
                          ? AnimatorTransition::kAnyState
                          : StateByName(controller, from, at + ".from");
    // "*" fails here as an unknown state, since no state can have that name: a transition needs
    // one definite target.
    transition.to = StateByName(controller, Required(entry, "to", at), at + ".to");
    const nlohmann::json& conditions = List(entry, "conditions", at, false);
    for (size_t i = 0; i < conditions.size(); ++i) {
        transition.conditions.push_back(
            ParseCondition(controller, conditions[i], At(at, "conditions", i)));
    }
    // Kept optional so that an exit time of 0 still counts as given in the check at the end.
    // Values above 1 are accepted.
    if (const nlohmann::json* exitTime = Optional(entry, "exitTime")) {
        transition.exitTime = Number(*exitTime, at + ".exitTime");
        if (*transition.exitTime < 0.0f) throw Failure{at + ".exitTime: must not be negative"};
    }
    if (const nlohmann::json* duration = Optional(entry, "duration")) {
        transition.duration = Number(*duration, at + ".duration");
        if (transition.duration < 0.0f) throw Failure{at + ".duration: must not be negative"};
    }
    if (const nlohmann::json* toSelf = Optional(entry, "canTransitionToSelf")) {
        transition.canTransitionToSelf = Boolean(*toSelf, at + ".canTransitionToSelf");
    }
    // An empty "conditions" list counts the same as a missing one. With no conditions, "exitTime":
    // 0.9 is enough to pass.
    if (transition.conditions.empty() && !transition.exitTime) {
        // It would fire on every update.
        throw Failure{at + ": needs at least one condition or an exit time"};
    }
    return transition;
}

}  // namespace

// Linear search for an exact, case-sensitive match, returning -1 if there is none. Parsed
// controllers have unique names; in one filled by hand, the first of several equal names wins.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Works like FindState. Check for -1 before using the result as an index into parameters.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

// Only Failure is caught here, so a helper that rejects input has to throw that type for the
// message to reach `error`. On success `error` is not touched.
bool ParseAnimatorController(std::string_view jsonText, std::string_view sourceName,
                             AnimatorController& controller, std::string& error) {
    const std::string source(sourceName);
    try {
        const nlohmann::json root = Parse(jsonText, sourceName);
        CheckKeys(root, source, {"name", "parameters", "states", "defaultState", "transitions"});
        AnimatorController parsed;
        if (const nlohmann::json* name = Optional(root, "name")) {
            parsed.name = Text(*name, source + ": name");
        }

        // Comes before the states and transitions, which refer to parameters by index.
        const nlohmann::json& parameters = List(root, "parameters", source, false);
        for (size_t i = 0; i < parameters.size(); ++i) {
            const std::string at = At(source, "parameters", i);
            AnimatorParameter parameter = ParseParameter(parameters[i], at);
            // Checked before the parameter is appended, as it would otherwise find itself. Names
            // must be unique because later references are resolved by name.
            if (parsed.FindParameter(parameter.name) >= 0) {
                throw Failure{at + ".name: parameter " + Quote(parameter.name) + " is repeated"};
            }
            parsed.parameters.push_back(std::move(parameter));
        }

        // Unlike the other lists this one is required and may not be empty, since defaultState has
        // to name one of its entries.
        const nlohmann::json& states = List(root, "states", source, true);
        if (states.empty()) throw Failure{source + ": states: needs at least one state"};
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = At(source, "states", i);
            AnimatorState state = ParseState(parsed, states[i], at);
            if (parsed.FindState(state.name) >= 0) {
                throw Failure{at + ".name: state " + Quote(state.name) + " is repeated"};
            }
            parsed.states.push_back(std::move(state));
        }

        parsed.defaultState =
            StateByName(parsed, Required(root, "defaultState", source), source + ": defaultState");

        // Transitions keep their order from the file.
        const nlohmann::json& transitions = List(root, "transitions", source, false);
        for (size_t i = 0; i < transitions.size(); ++i) {
            parsed.transitions.push_back(
                ParseTransition(parsed, transitions[i], At(source, "transitions", i)));
        }
        // The last step, after everything that can fail, so a bad file leaves the caller's
        // controller intact.
        controller = std::move(parsed);
        return true;
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
}

// The path doubles as the source name, so parse errors begin with it. If reading fails, parsing is
// not attempted and the controller stays unchanged.
bool LoadAnimatorController(const std::filesystem::path& path, AnimatorController& controller,
                            std::string& error) {
    std::string text;
    if (!ReadFile(path, text, error)) return false;
    return ParseAnimatorController(text, path.string(), controller, error);
}

}  // namespace engine
