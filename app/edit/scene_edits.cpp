/*
 * Applies one edit to both the scene file's text and the running object, so that the two stay in
 * step without a reload. Each method finds the object's address, has the document write the value,
 * then sets it on the live object and raises count_. Objects without an address are refused, as
 * there is nowhere to write them. The result is an empty text on success, else a message. The
 * address table has to match the current scene, or the wrong object's text is edited.
 */
#include "app/edit/scene_edits.h"

#include <cmath>
#include <optional>

#include "app/edit/live_value.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/json_document.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/script.h"

namespace pimo {

namespace {

std::optional<float> FiniteNumber(const nlohmann::json& json) {
    if (!json.is_number() || !std::isfinite(json.get<double>())) {
        return std::nullopt;
    }
    return json.get<float>();
}

}  // namespace

std::string SceneEdits::SetSetting(platform::GameObject& object, size_t componentIndex,
                                   std::string_view setting, const nlohmann::json& value) {
    if (componentIndex >= object.ComponentCount()) {
        return platform::Quoted(object.Name()) + " has no component " + std::to_string(componentIndex);
    }
    platform::Component& component = object.GetComponentAt(componentIndex);
    const platform::TypeInfo& type = component.Type();
    const platform::FieldInfo* field = type.FindField(platform::Name(setting));
    if (field == nullptr) {
        return std::string(type.TypeName()) + " has no setting " + platform::Quoted(setting);
    }
    const std::optional<ObjectAddress> address = addresses_.Of(object);
    if (!address) {
        return platform::Quoted(object.Name()) +
               " was made while the scene runs and is not in the scene file";
    }
    std::string problem;
    // Converted before the text is touched, so a value that LiveValue refuses leaves both the
    // file's text and the component as they were.
    std::optional<platform::Value> live = LiveValue(runtime_, *field, value, problem);
    if (!live) {
        return std::string(type.TypeName()) + "." + field->name + ": " + problem;
    }
    // Which of the object's components of this kind it is: the file lists them in the same order.
    size_t occurrence = 0;
    // With component types A, B, A and componentIndex 2, occurrence becomes 1, the second A, which
    // is how the document's SetSetting counts. Types are compared by address, so components of one
    // kind must share one TypeInfo.
    for (size_t index = 0; index < componentIndex; ++index) {
        occurrence += &object.GetComponentAt(index).Type() == &type ? 1 : 0;
    }
    if (problem = document_.SetSetting(*address, type.TypeName(), field->name, value, occurrence);
        !problem.empty()) {
        return problem;
    }
    if (!field->set(component, *live)) {
        return std::string(type.TypeName()) + "." + field->name + ": the component did not take the value";
    }
    // Told after the field is set, so the script finds the new value in place.
    if (auto* script = dynamic_cast<platform::Script*>(&component)) {
        runtime_.NotifySettingsEdited(*script);
    }
    ++count_;
    return {};
}

std::string SceneEdits::SetTransform(platform::GameObject& object, TransformMember member,
                                     const nlohmann::json& value) {
    const std::optional<ObjectAddress> address = addresses_.Of(object);
    if (!address) {
        return platform::Quoted(object.Name()) +
               " was made while the scene runs and is not in the scene file";
    }
    float parts[3] = {0.0f, 0.0f, 0.0f};
    // Limits for the array form: a position takes 2 or 3 numbers, a scale exactly 2. Rotation has
    // 0 for both, and the `most == 0` test below refuses even an empty array for it.
    const size_t fewest = member == TransformMember::Rotation ? 0 : 2;
    const size_t most = member == TransformMember::Position ? 3 : member == TransformMember::Scale ? 2 : 0;
    const bool single =
        value.is_number() && (member == TransformMember::Rotation || member == TransformMember::Scale);
    if (single) {
        const std::optional<float> number = FiniteNumber(value);
        if (!number) {
            return "expected a finite number";
        }
        // One number fills both axes, so a scale of 2 is applied as {2, 2}; a rotation reads only
        // parts[0].
        parts[0] = parts[1] = *number;
    } else if (!value.is_array() || value.size() < fewest || value.size() > most || most == 0) {
        return member == TransformMember::Position ? "expected [x, y] or [x, y, z]"
               : member == TransformMember::Scale  ? "expected [x, y] or one number"
                                                   : "expected a number of degrees";
    } else {
        for (size_t index = 0; index < value.size(); ++index) {
            const std::optional<float> number = FiniteNumber(value[index]);
            if (!number) {
                return "expected finite numbers";
            }
            parts[index] = *number;
        }
    }
    // The document gets the JSON as given, not the parsed floats, so a scale written as one number
    // is not turned into a pair. All parts were checked before this point.
    if (std::string problem = document_.SetTransform(*address, member, value); !problem.empty()) {
        return problem;
    }
    switch (member) {
        case TransformMember::Position:
            // Read back as the loader reads it: a position of two numbers lies at depth 0.
            object.SetLocalPosition({parts[0], parts[1], parts[2]});
            break;
        case TransformMember::Scale:
            object.SetLocalScale({parts[0], parts[1]});
            break;
        case TransformMember::Rotation:
            object.SetLocalRotation(parts[0]);
            break;
    }
    ++count_;
    return {};
}

std::string SceneEdits::SetActive(platform::GameObject& object, bool active) {
    const std::optional<ObjectAddress> address = addresses_.Of(object);
    if (!address) {
        return platform::Quoted(object.Name()) +
               " was made while the scene runs and is not in the scene file";
    }
    // The text goes first: if the document refuses the change, the live object keeps its state and
    // count_ does not move.
    if (std::string problem = document_.SetObjectMember(*address, "active", active); !problem.empty()) {
        return problem;
    }
    object.SetActive(active);
    ++count_;
    return {};
}

}  // namespace pimo
