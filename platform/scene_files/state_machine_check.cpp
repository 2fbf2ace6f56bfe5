/*
 * Checks each object of a finished plan on its own, in two passes over its components. The first
 * gathers the state names and finds the machine; the second holds the machine's initial state and
 * the transitions' ends against those names. Two passes are needed because a transition may be
 * listed before the states it names. The plan is only read, and problems are appended to the
 * caller's list in the order they are found.
 */
#include "platform/scene_files/state_machine_check.h"

#include <algorithm>
#include <set>

#include "platform/scene_files/json_document.h"
#include "platform/scene_files/nearest_name.h"
#include "platform/ui/state_machine.h"
#include "platform/ui/state_machine_state.h"
#include "platform/ui/state_transition.h"

namespace platform {

namespace {

// A text setting as the plan will set it: the file's value, or the kind's default. `where` is the setting's
// place when the file gives it, else the component's.
struct TextSetting {
    std::string text;
    std::string where;
};

TextSetting ReadText(const PlanComponent& component, std::string_view field) {
    for (const PlanSetting& setting : component.settings) {
        if (setting.field->name == field) {
            if (const auto* value = std::get_if<Value>(&setting.value.data)) {
                if (const std::string* text = value->Get<std::string>()) {
                    return {*text, SettingPointer(component, setting)};
                }
            }
        }
    }
    // Reached when the file leaves the setting out or its value is not plain text. A field that is
    // undeclared or has no text default reads as empty.
    const FieldInfo* info = component.type->FindField(Name(field));
    const std::string* text = info != nullptr ? info->defaultValue.Get<std::string>() : nullptr;
    return {text != nullptr ? *text : std::string(), component.where};
}

}  // namespace

void CheckStateMachines(const ScenePlan& plan, std::vector<Problem>& problems) {
    // Kinds are matched by the address of their TypeInfo, so the plan must point at the same
    // objects TypeOf returns.
    const TypeInfo& machineType = TypeOf<StateMachine>();
    const TypeInfo& stateType = TypeOf<StateMachineState>();
    const TypeInfo& transitionType = TypeOf<StateTransition>();
    auto add = [&](const std::string& where, std::string message) {
        problems.push_back({plan.file, 0, 0, where, std::move(message)});
    };

    for (const PlanObject& object : plan.objects) {
        std::vector<std::string> states;
        const PlanComponent* machine = nullptr;
        const PlanComponent* firstPart = nullptr;
        for (const PlanComponent& component : object.components) {
            if (component.type == &machineType && machine == nullptr) {
                machine = &component;
            } else if (component.type == &stateType) {
                const TextSetting name = ReadText(component, "stateName");
                // Looked up before the name is added, so a name given three times makes two
                // problems, at the second and third.
                if (std::find(states.begin(), states.end(), name.text) != states.end()) {
                    add(name.where,
                        "the state " + Quoted(name.text) + " is given twice on " + Quoted(object.name));
                }
                states.push_back(name.text);
            }
            if ((component.type == &stateType || component.type == &transitionType) && firstPart == nullptr) {
                firstPart = &component;
            }
        }
        // These views point into the strings of states, which must not change from here on.
        const std::vector<std::string_view> known(states.begin(), states.end());
        auto checkState = [&](const TextSetting& name, const char* role) {
            if (std::find(states.begin(), states.end(), name.text) == states.end()) {
                add(name.where, std::string(role) + " " + Quoted(name.text) + " is no state on " +
                                    Quoted(object.name) + DidYouMean(name.text, known));
            }
        };
        if (machine == nullptr) {
            // One problem per object, placed at its first state or transition, however many there
            // are.
            if (firstPart != nullptr) {
                add(firstPart->where,
                    "states and transitions belong with a StateMachine on the same object, and " +
                        Quoted(object.name) + " has none");
            }
            continue;
        }
        const TextSetting initial = ReadText(*machine, "initialState");
        if (initial.text.empty()) {
            continue;  // a machine that only records
        }
        checkState(initial, "the initial state");
        for (const PlanComponent& component : object.components) {
            if (component.type != &transitionType) {
                continue;
            }
            // An empty start is allowed, but an empty end is looked up like any other name. With
            // states Idle and Run, a transition from "" to "Rnu" gives one problem, at its end.
            const TextSetting from = ReadText(component, "from");
            if (!from.text.empty()) {
                checkState(from, "the transition's start");
            }
            checkState(ReadText(component, "to"), "the transition's end");
        }
    }
}

}  // namespace platform
