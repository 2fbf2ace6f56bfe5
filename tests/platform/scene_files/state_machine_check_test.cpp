/*
 * Runs CheckStateMachines and CheckSceneNames over small authored machines and compares the one
 * problem expected, or none. Each text goes through ParseSceneText first and must pass it, because
 * these checks work on the finished plan and look for names that are well formed but lead nowhere.
 * Both append to one list, so a mistake reported by both would show up as a second problem.
 */
#include "platform/scene_files/state_machine_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/scene_file.h"
#include "platform/scene_files/scene_name_check.h"

namespace platform {
namespace {

// An object "Flow" with the given components, and the states "Idle" and "Open" unless `states` says else.
std::string Flow(const std::string& components) {
    // The components arrive as bare JSON objects joined by commas, and their order there is the
    // index in the expected pointers.
    return R"({"objects": [{"name": "Flow", "components": [)" + components + "]}]}";
}
const std::string kStates = R"({"kind": "StateMachineState", "settings": {"stateName": "Idle"}},
                               {"kind": "StateMachineState", "settings": {"stateName": "Open", "loadScene": "Play"}})";
// With this first and kStates after it, the machine is component 0 and the states are 1 and 2, so
// a component appended behind them is found at /objects/0/components/3.
const std::string kMachine = R"({"kind": "StateMachine", "settings": {"initialState": "Idle"}})";

TEST(StateMachineCheckTest, EachMistakeInAnAuthoredMachineIsFound) {
    KindRegistry kinds;
    RegisterBuiltInKinds(kinds);
    // Some cases also show what is allowed: a StateMachine with neither an initial state nor
    // states, and a transition without "from", which draws no problem of its own. An unset "to" is
    // a problem, and since the file has no such setting to point at, the pointer stops at the
    // component.
    const struct {
        const char* what;
        std::string text;
        std::string message;  // empty: no problem
        std::string where;
    } cases[] = {
        {"a good machine",
         Flow(
             kMachine + "," + kStates +
             R"(, {"kind": "StateTransition", "settings": {"from": "Idle", "eventName": "Go", "to": "Open"}})"),
         "", ""},
        {"a recorder without states", Flow(R"({"kind": "StateMachine"})"), "", ""},
        {"unknown initial state",
         Flow(R"({"kind": "StateMachine", "settings": {"initialState": "Idel"}},)" + kStates),
         "the initial state \"Idel\" is no state on \"Flow\" (did you mean \"Idle\"?)",
         "/objects/0/components/0/settings/initialState"},
        {"unknown end",
         Flow(kMachine + "," + kStates +
              R"(, {"kind": "StateTransition", "settings": {"eventName": "Go", "to": "Opne"}})"),
         "the transition's end \"Opne\" is no state on \"Flow\"", "/objects/0/components/3/settings/to"},
        {"end left unset",
         Flow(kMachine + "," + kStates + R"(, {"kind": "StateTransition", "settings": {"eventName": "Go"}})"),
         "the transition's end \"\" is no state on \"Flow\"", "/objects/0/components/3"},
        {"unknown start",
         Flow(kMachine + "," + kStates +
              R"(, {"kind": "StateTransition", "settings": {"from": "Shut", "to": "Open"}})"),
         "the transition's start \"Shut\" is no state", "/objects/0/components/3/settings/from"},
        {"state given twice",
         Flow(kMachine + "," + kStates +
              R"(, {"kind": "StateMachineState", "settings": {"stateName": "Idle"}})"),
         "the state \"Idle\" is given twice on \"Flow\"", "/objects/0/components/3/settings/stateName"},
        {"scene the game lacks",
         Flow(kMachine +
              R"(, {"kind": "StateMachineState", "settings": {"stateName": "Idle", "loadScene": "Plya"}})"),
         "the game has no scene \"Plya\" (did you mean \"Play\"?)",
         "/objects/0/components/1/settings/loadScene"},
        {"control characters in a name are escaped",
         Flow(
             kMachine +
             R"(, {"kind": "StateMachineState", "settings": {"stateName": "Idle", "loadScene": "Pla\u001b[2J"}})"),
         "the game has no scene \"Pla\\x1b[2J\" (did you mean \"Play\"?)",
         "/objects/0/components/1/settings/loadScene"},
        {"a gallery item's scene", Flow(R"({"kind": "GalleryItemView", "settings": {"levelName": "Men"}})"),
         "the game has no scene \"Men\" (did you mean \"Menu\"?)",
         "/objects/0/components/0/settings/levelName"},
        {"states without a machine", Flow(kStates), "states and transitions belong with a StateMachine",
         "/objects/0/components/0"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // An empty asset catalog is enough because these texts name no sprite or sound. The
        // assertion that follows keeps the stages apart: a wrong state or scene name is an
        // ordinary text to the parser, so a refusal there would mean the case itself is broken.
        SceneFileResult scene = ParseSceneText(test.text, "flow.json", kinds, {});
        ASSERT_TRUE(scene.Ok()) << FormatProblems(scene.problems);
        std::vector<Problem> problems;
        // A state's scene is a setting that names a scene: checked with every other one.
        CheckStateMachines(*scene.plan, problems);
        // The list stands for the scenes of the game. kStates loads "Play", so without that entry
        // the good machine would draw a problem.
        CheckSceneNames(*scene.plan, {"Menu", "Play"}, problems);
        if (test.message.empty()) {
            EXPECT_TRUE(problems.empty()) << FormatProblems(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << FormatProblems(problems);
        EXPECT_EQ(problems[0].file, "flow.json");
        EXPECT_NE(problems[0].message.find(test.message), std::string::npos) << problems[0].message;
        EXPECT_EQ(problems[0].where, test.where);
    }
}

}  // namespace
}  // namespace platform
