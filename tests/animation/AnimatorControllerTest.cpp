/*
 * Tests that JSON text becomes an AnimatorController with its names resolved, and that bad input
 * returns false with an error saying where the fault is. One test reads a full controller and
 * follows its references, one runs a table of broken inputs, and one loads a path that does not
 * exist. They share only the constant kSoldier, so they can run in any order.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/AnimatorController.h"

namespace engine {
namespace {

// The first test addresses parameters, states and transitions by their position here, so add new
// entries at the end of each list and raise the expected sizes. The transitions cover a trigger,
// an exit time without conditions, and two conditions on one transition.
constexpr const char* kSoldier = R"({
  "name": "Soldier_Handgun",
  "parameters": [
    {"name": "Idle", "type": "trigger"},
    {"name": "Shoot", "type": "trigger"},
    {"name": "Grenade", "type": "trigger"},
    {"name": "ShootSpeed", "type": "float", "default": 1},
    {"name": "CycleOffset", "type": "float"},
    {"name": "Crouched", "type": "bool", "default": true}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle_Handgun", "cycleOffsetParameter": "CycleOffset"},
    {"name": "Shoot", "clip": "Shoot_Handgun", "loop": true, "speedParameter": "ShootSpeed"},
    {"name": "Grenade", "clip": "Throw", "loop": false, "speed": 1.5}
  ],
  "transitions": [
    {"from": "*", "to": "Idle", "conditions": [{"trigger": "Idle"}]},
    {"from": "*", "to": "Shoot", "conditions": [{"trigger": "Shoot"}], "duration": 0.1},
    {"from": "*", "to": "Grenade", "conditions": [{"trigger": "Grenade"}]},
    {"from": "Grenade", "to": "Idle", "exitTime": 1.0},
    {"from": "Idle", "to": "Shoot", "conditions": [{"float": "ShootSpeed", "greater": 2.5},
                                                   {"bool": "Crouched", "is": false}]}
  ]
})";

TEST(AnimatorControllerTest, ReadsStatesParametersAndTransitions) {
    AnimatorController controller;
    std::string error;
    // The second argument is only a label for error messages; nothing is read from disk. ASSERT
    // prints the parser's error and stops, since a failed parse leaves nothing to inspect.
    ASSERT_TRUE(ParseAnimatorController(kSoldier, "Soldier.controller.json", controller, error))
        << error;
    EXPECT_EQ(controller.name, "Soldier_Handgun");
    // The size checks use ASSERT because the indexing after them would run past the end of a
    // shorter list.
    ASSERT_EQ(controller.parameters.size(), 6u);
    EXPECT_EQ(controller.parameters[3].type, AnimatorParameterType::Float);
    EXPECT_FLOAT_EQ(controller.parameters[3].defaultValue, 1.0f);
    EXPECT_EQ(controller.parameters[5].type, AnimatorParameterType::Bool);
    // Defaults of all types are kept in one float field, so a bool default of true reads as 1.0.
    EXPECT_FLOAT_EQ(controller.parameters[5].defaultValue, 1.0f);

    ASSERT_EQ(controller.states.size(), 3u);
    // The default state is held as an index; "Idle" is first in the list, hence 0.
    EXPECT_EQ(controller.defaultState, 0);
    // The JSON names the parameter, but the state holds what FindParameter returns for that name,
    // so the lookup must have happened during parsing.
    EXPECT_EQ(controller.states[0].cycleOffsetParameter, controller.FindParameter("CycleOffset"));
    // Idle gives no "loop", which has to stay distinct from an explicit false such as the one in
    // Grenade.
    EXPECT_FALSE(controller.states[0].loop.has_value());
    EXPECT_EQ(controller.states[1].speedParameter, controller.FindParameter("ShootSpeed"));
    EXPECT_EQ(controller.states[1].loop, std::optional<bool>(true));
    EXPECT_FLOAT_EQ(controller.states[2].speed, 1.5f);

    ASSERT_EQ(controller.transitions.size(), 5u);
    const AnimatorTransition& shoot = controller.transitions[1];
    // "*" is stored as the special value kAnyState and not looked up as a state name.
    EXPECT_EQ(shoot.from, AnimatorTransition::kAnyState);
    EXPECT_EQ(shoot.to, controller.FindState("Shoot"));
    EXPECT_FLOAT_EQ(shoot.duration, 0.1f);
    ASSERT_EQ(shoot.conditions.size(), 1u);
    EXPECT_EQ(shoot.conditions[0].kind, ConditionKind::Trigger);
    // Grenade returns to Idle on its exit time alone. The parser accepts this without conditions,
    // whereas a transition with neither is refused in the table below.
    const AnimatorTransition& back = controller.transitions[3];
    EXPECT_EQ(back.from, controller.FindState("Grenade"));
    // Stops here if the value is absent, because reading an empty optional is undefined.
    ASSERT_TRUE(back.exitTime.has_value());
    EXPECT_FLOAT_EQ(*back.exitTime, 1.0f);
    // The JSON key decides the kind of condition: "greater": 2.5 gives Greater with threshold 2.5,
    // and "is": false gives IsFalse.
    const AnimatorTransition& fast = controller.transitions[4];
    ASSERT_EQ(fast.conditions.size(), 2u);
    EXPECT_EQ(fast.conditions[0].kind, ConditionKind::Greater);
    EXPECT_FLOAT_EQ(fast.conditions[0].threshold, 2.5f);
    EXPECT_EQ(fast.conditions[1].kind, ConditionKind::IsFalse);
}

TEST(AnimatorControllerTest, ReportsWhatAndWhere) {
    // errorPart needs to occur somewhere in the message, so the wording around it may change
    // without breaking the test.
    struct Case {
        const char* name;
        const char* json;
        const char* errorPart;
    };
    // Positions in the expected messages count from 0: in "repeated state" the second Idle is the
    // one at fault, hence "states[1].name". A new rule in the parser should get a row here, with
    // the rest of its JSON valid so that no other error is reported first.
    const Case cases[] = {
        {"not json", "{", "Engineer.controller.json: not valid JSON"},
        {"no states", R"({"defaultState": "Idle", "states": []})", "states: needs at least one"},
        {"unknown default", R"({"defaultState": "Walk", "states": [{"name": "Idle"}]})",
         "defaultState: unknown state \"Walk\""},
        {"repeated state",
         R"({"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Idle"}]})",
         "states[1].name: state \"Idle\" is repeated"},
        {"reserved state name", R"({"defaultState": "*", "states": [{"name": "*"}]})",
         "states[0].name"},
        {"bad parameter type",
         R"({"parameters": [{"name": "Run", "type": "int"}], "defaultState": "Idle",
             "states": [{"name": "Idle"}]})",
         "parameters[0].type: \"int\" is not float, bool or trigger"},
        {"repeated parameter",
         R"({"parameters": [{"name": "Run", "type": "trigger"}, {"name": "Run", "type": "float"}],
             "defaultState": "Idle", "states": [{"name": "Idle"}]})",
         "parameters[1].name: parameter \"Run\" is repeated"},
        {"speed parameter of the wrong type",
         R"({"parameters": [{"name": "Run", "type": "trigger"}], "defaultState": "Idle",
             "states": [{"name": "Idle", "speedParameter": "Run"}]})",
         "states[0].speedParameter: parameter \"Run\" is not a float"},
        {"negative speed", R"({"defaultState": "Idle", "states": [{"name": "Idle", "speed": -1}]})",
         "states[0].speed: must not be negative"},
        {"transition to an unknown state",
         R"({"parameters": [{"name": "Run", "type": "trigger"}], "defaultState": "Idle",
             "states": [{"name": "Idle"}],
             "transitions": [{"from": "*", "to": "Runn", "conditions": [{"trigger": "Run"}]}]})",
         "transitions[0].to: unknown state \"Runn\""},
        {"condition on an unknown parameter",
         R"({"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Run"}],
             "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"trigger": "Go"}]}]})",
         "transitions[0]: conditions[0].trigger: unknown parameter \"Go\""},
        {"float condition with both bounds",
         R"({"parameters": [{"name": "S", "type": "float"}], "defaultState": "Idle",
             "states": [{"name": "Idle"}, {"name": "Run"}],
             "transitions": [{"from": "Idle", "to": "Run",
                              "conditions": [{"float": "S", "greater": 1, "less": 2}]}]})",
         "exactly one of \"greater\" or \"less\""},
        {"transition that would always fire",
         R"({"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Run"}],
             "transitions": [{"from": "Idle", "to": "Run"}]})",
         "transitions[0]: needs at least one condition or an exit time"},
        {"misspelt key", R"({"defaultState": "Idle", "states": [{"name": "Idle", "clp": "A"}]})",
         "states[0]: unknown key \"clp\""},
    };
    for (const Case& c : cases) {
        // Adds the case name to failures inside the loop, which would otherwise all point at the
        // same lines.
        SCOPED_TRACE(c.name);
        AnimatorController controller;
        // A marker for the last check of the loop: a failed parse must leave the caller's
        // controller as it was.
        controller.name = "untouched";
        std::string error;
        // EXPECT lets the remaining checks and cases run after a failure.
        EXPECT_FALSE(
            ParseAnimatorController(c.json, "Engineer.controller.json", controller, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // Checked for every case, since apart from "not json" the expected parts leave the file
        // name out.
        EXPECT_NE(error.find("Engineer.controller.json"), std::string::npos) << error;
        EXPECT_EQ(controller.name, "untouched");
    }
}

TEST(AnimatorControllerTest, MissingFileIsAClearError) {
    AnimatorController controller;
    std::string error;
    EXPECT_FALSE(
        LoadAnimatorController("/nonexistent/Engineer.controller.json", controller, error));
    // Looks for the end of the path only, so the message may give the folder or leave it out.
    EXPECT_NE(error.find("Engineer.controller.json: file not found"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
