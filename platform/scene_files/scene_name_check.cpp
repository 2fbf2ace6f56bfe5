/*
 * Goes through a finished plan and appends a problem for each scene-naming setting whose text
 * matches none of the game's scene names. The walk follows the fields each kind declares, not the
 * settings the plan holds, so a field the file leaves out is still checked through its default.
 */
#include "platform/scene_files/scene_name_check.h"

#include <algorithm>

#include "platform/scene_files/json_document.h"
#include "platform/scene_files/nearest_name.h"

namespace platform {

namespace {

// The setting the plan gives the field, or null when the component keeps the kind's default.
const PlanSetting* SettingOf(const PlanComponent& component, const FieldInfo& field) {
    for (const PlanSetting& setting : component.settings) {
        // Matched by address, not by name: the plan's field pointers must point at the very
        // FieldInfo objects that Fields() yields.
        if (setting.field == &field) {
            return &setting;
        }
    }
    return nullptr;
}

}  // namespace

void CheckSceneNames(const ScenePlan& plan, const std::vector<std::string>& sceneNames,
                     std::vector<Problem>& problems) {
    const std::vector<std::string_view> known(sceneNames.begin(), sceneNames.end());
    for (const PlanObject& object : plan.objects) {
        for (const PlanComponent& component : object.components) {
            if (component.type == nullptr) {
                continue;
            }
            for (const FieldInfo& field : component.type->Fields()) {
                if (!field.namesScene || field.access != FieldAccess::Setting) {
                    continue;
                }
                const PlanSetting* setting = SettingOf(component, field);
                const Value* value = &field.defaultValue;
                if (setting != nullptr) {
                    // A setting that holds a reference or a list gives null here and is skipped;
                    // it does not fall back to the default.
                    value = std::get_if<Value>(&setting->value.data);
                }
                const std::string* name = value != nullptr ? value->Get<std::string>() : nullptr;
                if (name == nullptr || name->empty() ||
                    std::find(sceneNames.begin(), sceneNames.end(), *name) != sceneNames.end()) {
                    continue;
                }
                std::string message = "the game has no scene " + Quoted(*name) + DidYouMean(*name, known);
                // A default is written nowhere in the file, so the message names its type and
                // field, and the problem points at the component.
                if (setting == nullptr) {
                    message += " (the default of " + std::string(component.type->TypeName()) + "." +
                               field.name + ")";
                }
                problems.push_back(
                    {plan.file, 0, 0,
                     setting != nullptr ? SettingPointer(component, *setting) : component.where,
                     std::move(message)});
            }
        }
    }
}

}  // namespace platform
