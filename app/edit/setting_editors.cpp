#include "app/edit/setting_editors.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "app/edit/live_value.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/runtime.h"

namespace pimo {

namespace {

using platform::ValueKind;

const ImVec4 kMissing{1.0f, 0.4f, 0.35f, 1.0f};
constexpr const char* kNone = "none";

float NumberOf(const nlohmann::json& value, float otherwise = 0.0f) {
    return value.is_number() ? value.get<float>() : otherwise;
}

// Sets `value` to a list of `count` short numbers.
void SetNumbers(nlohmann::json& value, const float* numbers, size_t count) {
    value = nlohmann::json::array();
    for (size_t index = 0; index < count; ++index) {
        value.push_back(ShortNumber(numbers[index]));
    }
}

void ReadNumbers(const nlohmann::json& value, float* numbers, size_t count) {
    for (size_t index = 0; index < count; ++index) {
        numbers[index] = value.is_array() && index < value.size() ? NumberOf(value[index], numbers[index])
                                                                  : numbers[index];
    }
}

// A change made by dragging or clicking is written at once, so what it shows follows the pointer; one
// typed in waits until the field is left (Enter, or a click elsewhere), and is written then.
EditOutcome AfterWidget(bool changed) {
    ImGuiStorage& pending = *ImGui::GetStateStorage();
    const ImGuiID item = ImGui::GetItemID();
    const bool typing =
        ImGui::TempInputIsActive(item) || (ImGui::IsItemActive() && ImGui::GetIO().WantTextInput);
    if (changed && typing) {
        pending.SetBool(item, true);
        return EditOutcome::Typing;
    }
    if (changed) {
        return EditOutcome::Write;
    }
    if (ImGui::IsItemDeactivated() && pending.GetBool(item)) {
        pending.SetBool(item, false);
        return EditOutcome::Write;
    }
    return EditOutcome::None;
}

// A combo of names with "none" first; `chosen` is -1 for none. Long lists are drawn only where seen.
bool NameCombo(const char* id, const char* preview, bool missing, int count,
               const std::function<const char*(int)>& nameAt, int& chosen) {
    if (missing) {
        ImGui::PushStyleColor(ImGuiCol_Text, kMissing);
    }
    const bool open = ImGui::BeginCombo(id, preview, ImGuiComboFlags_HeightLarge);
    if (missing) {
        ImGui::PopStyleColor();
    }
    if (!open) {
        return false;
    }
    bool picked = false;
    if (ImGui::Selectable(kNone, chosen < 0)) {
        chosen = -1;
        picked = true;
    }
    ImGuiListClipper clipper;
    clipper.Begin(count);
    while (clipper.Step()) {
        for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index) {
            ImGui::PushID(index);
            if (ImGui::Selectable(nameAt(index), index == chosen)) {
                chosen = index;
                picked = true;
            }
            ImGui::PopID();
        }
    }
    ImGui::EndCombo();
    return picked;
}

EditOutcome EditNameOf(const char* id, const std::vector<std::string>& names, nlohmann::json& value,
                       bool missing) {
    int chosen = -1;
    std::string preview = kNone;
    if (value.is_string()) {
        const auto found = std::find(names.begin(), names.end(), value.get<std::string>());
        chosen = found == names.end() ? -1 : static_cast<int>(found - names.begin());
        preview = value.get<std::string>() + (missing ? "  (missing)" : "");
    }
    const bool picked = NameCombo(
        id, preview.c_str(), missing, static_cast<int>(names.size()),
        [&](int index) { return names[static_cast<size_t>(index)].c_str(); }, chosen);
    if (!picked) {
        return EditOutcome::None;
    }
    value = chosen < 0 ? nlohmann::json() : nlohmann::json(names[static_cast<size_t>(chosen)]);
    return EditOutcome::Write;
}

EditOutcome EditComponentReference(const char* id, const platform::FieldInfo& field,
                                   const EditChoices& choices, nlohmann::json& value, bool missing) {
    // Only the components this setting accepts are offered.
    std::vector<const EditChoices::ComponentChoice*> fitting;
    for (const EditChoices::ComponentChoice& choice : choices.components) {
        if (field.acceptsComponent == nullptr || field.acceptsComponent(*choice.component)) {
            fitting.push_back(&choice);
        }
    }
    int chosen = -1;
    std::string preview = kNone;
    if (value.is_object() && value.contains("object") && value["object"].is_string()) {
        const std::string object = value["object"].get<std::string>();
        const std::string kind = value.value("kind", "");
        for (size_t index = 0; index < fitting.size() && chosen < 0; ++index) {
            if (fitting[index]->object == object && (kind.empty() || fitting[index]->kind == kind)) {
                chosen = static_cast<int>(index);
            }
        }
        preview = (kind.empty() ? std::string("a component") : kind) + " on " + object +
                  (missing ? "  (missing)" : "");
    }
    const bool picked = NameCombo(
        id, preview.c_str(), missing, static_cast<int>(fitting.size()),
        [&](int index) { return fitting[static_cast<size_t>(index)]->shown.c_str(); }, chosen);
    if (!picked) {
        return EditOutcome::None;
    }
    if (chosen < 0) {
        value = nullptr;
    } else {
        value = {{"object", fitting[static_cast<size_t>(chosen)]->object},
                 {"kind", fitting[static_cast<size_t>(chosen)]->kind}};
    }
    return EditOutcome::Write;
}

// What a new item of a list starts as.
nlohmann::json NewItem(const platform::FieldInfo& field, ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
            return false;
        case ValueKind::Int:
            return field.range ? static_cast<int>(field.range->first) : 0;
        case ValueKind::Float:
            return field.range ? ShortNumber(field.range->first) : nlohmann::json(0);
        case ValueKind::Text:
            return "";
        case ValueKind::Color:
            return {1, 1, 1, 1};
        case ValueKind::Vector2:
            return {0, 0};
        case ValueKind::Vector3:
            return {0, 0, 0};
        case ValueKind::Enum:
            return field.enumNames.empty() ? nlohmann::json(0) : nlohmann::json(field.enumNames.front());
        default:
            return nullptr;
    }
}

EditOutcome EditList(const char* id, const platform::FieldInfo& field, nlohmann::json& value,
                     const EditChoices& choices, std::string& text) {
    if (!value.is_array()) {
        value = nlohmann::json::array();
    }
    if (field.itemKind == ValueKind::List || field.itemKind == ValueKind::None) {
        // Calls with their arguments: shown as written, edited in the file.
        ImGui::TextWrapped("%s", value.dump().c_str());
        return EditOutcome::None;
    }
    EditOutcome outcome = EditOutcome::None;
    size_t missing = 0;
    for (const nlohmann::json& item : value) {
        missing += NamesNothing(choices, field.itemKind, item) ? 1 : 0;
    }
    char label[64];
    std::snprintf(label, sizeof label, "%zu item%s%s###%s", value.size(), value.size() == 1 ? "" : "s",
                  missing > 0 ? ", some missing" : "", id);
    if (missing > 0) {
        ImGui::PushStyleColor(ImGuiCol_Text, kMissing);
    }
    const bool open = ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_SpanAvailWidth);
    if (missing > 0) {
        ImGui::PopStyleColor();
    }
    if (!open) {
        return outcome;
    }
    const float remove = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.x;
    size_t removed = value.size();
    for (size_t index = 0; index < value.size(); ++index) {
        ImGui::PushID(static_cast<int>(index));
        ImGui::SetNextItemWidth(std::max(40.0f, ImGui::GetContentRegionAvail().x - remove));
        const EditOutcome item = EditValue("##item", field, field.itemKind, value[index], choices, text);
        outcome = item != EditOutcome::None ? item : outcome;
        ImGui::SameLine();
        if (ImGui::Button("x", {ImGui::GetFrameHeight(), 0.0f})) {
            removed = index;
        }
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("remove this item");
        }
        ImGui::PopID();
    }
    if (removed < value.size()) {
        value.erase(removed);
        outcome = EditOutcome::Write;
    }
    if (ImGui::Button("+ item")) {
        value.push_back(NewItem(field, field.itemKind));
        outcome = EditOutcome::Write;
    }
    ImGui::TreePop();
    return outcome;
}

}  // namespace

nlohmann::json ShortNumber(float number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(number));
    const double shortest = std::strtod(text, nullptr);
    if (shortest == static_cast<double>(static_cast<int64_t>(shortest)) && std::abs(shortest) < 1e9) {
        return static_cast<int64_t>(shortest);
    }
    return shortest;
}

bool NamesNothing(const EditChoices& choices, ValueKind kind, const nlohmann::json& value) {
    if (choices.runtime == nullptr) {
        return false;
    }
    switch (kind) {
        case ValueKind::Object:
            return value.is_string() && FindInScene(*choices.runtime, value.get<std::string>()) == nullptr;
        case ValueKind::Component:
            return value.is_object() && value.contains("object") && value["object"].is_string() &&
                   FindInScene(*choices.runtime, value["object"].get<std::string>()) == nullptr;
        case ValueKind::Sprite:
            return value.is_string() &&
                   choices.runtime->GetAssets().FindSprite(value.get<std::string>()) == nullptr;
        case ValueKind::SoundClip:
            return value.is_string() &&
                   choices.runtime->GetAssets().FindSoundClip(value.get<std::string>()) == nullptr;
        default:
            return false;
    }
}

EditOutcome EditValue(const char* id, const platform::FieldInfo& field, ValueKind kind, nlohmann::json& value,
                      const EditChoices& choices, std::string& text) {
    const bool ranged = field.range.has_value();
    const float low = ranged ? field.range->first : 0.0f;
    const float high = ranged ? field.range->second : 0.0f;
    constexpr ImGuiSliderFlags kExact = ImGuiSliderFlags_NoRoundToFormat;
    switch (kind) {
        case ValueKind::Bool: {
            bool on = value.is_boolean() && value.get<bool>();
            const bool changed = ImGui::Checkbox(id, &on);
            if (changed) {
                value = on;
            }
            return changed ? EditOutcome::Write : EditOutcome::None;
        }
        case ValueKind::Int: {
            int number = value.is_number() ? value.get<int>() : 0;
            const bool changed = ImGui::DragInt(id, &number, 0.2f, static_cast<int>(low),
                                                static_cast<int>(high), "%d", kExact);
            if (changed) {
                value = number;
            }
            return AfterWidget(changed);
        }
        case ValueKind::Float: {
            float number = NumberOf(value);
            const float speed = ranged ? std::max(0.001f, (high - low) / 400.0f) : 0.01f;
            const bool changed = ImGui::DragFloat(id, &number, speed, low, high, "%g", kExact);
            if (changed) {
                value = ShortNumber(number);
            }
            return AfterWidget(changed);
        }
        case ValueKind::Text: {
            if (field.namesScene) {
                return EditNameOf(id, choices.scenes, value,
                                  value.is_string() && !value.get<std::string>().empty() &&
                                      std::find(choices.scenes.begin(), choices.scenes.end(),
                                                value.get<std::string>()) == choices.scenes.end());
            }
            // The characters being typed live in `text` while the field is active; elsewhere it shows
            // the value.
            const std::string shown = value.is_string() ? value.get<std::string>() : std::string();
            const ImGuiID widget = ImGui::GetID(id);
            if (ImGui::GetActiveID() != widget) {
                text = shown;
            }
            text.reserve(shown.size() + 256);
            text.resize(text.capacity());
            ImGui::InputText(id, text.data(), text.size() + 1);
            text.resize(std::char_traits<char>::length(text.c_str()));
            if (ImGui::IsItemDeactivatedAfterEdit() && text != shown) {
                value = text;
                return EditOutcome::Write;
            }
            return EditOutcome::None;
        }
        case ValueKind::Color: {
            float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            ReadNumbers(value, colour, 4);
            const bool changed =
                ImGui::ColorEdit4(id, colour, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar);
            if (changed) {
                for (float& channel : colour) {
                    channel = std::clamp(channel, 0.0f, 1.0f);
                }
                SetNumbers(value, colour, 4);
            }
            return AfterWidget(changed);
        }
        case ValueKind::Vector2:
        case ValueKind::Vector3: {
            float parts[3] = {0.0f, 0.0f, 0.0f};
            const size_t count = kind == ValueKind::Vector2 ? 2 : 3;
            ReadNumbers(value, parts, count);
            const bool changed = count == 2 ? ImGui::DragFloat2(id, parts, 0.01f, 0.0f, 0.0f, "%g", kExact)
                                            : ImGui::DragFloat3(id, parts, 0.01f, 0.0f, 0.0f, "%g", kExact);
            if (changed) {
                SetNumbers(value, parts, count);
            }
            return AfterWidget(changed);
        }
        case ValueKind::Enum: {
            if (field.enumNames.empty()) {
                int number = value.is_number() ? value.get<int>() : 0;
                const bool changed = ImGui::DragInt(id, &number, 0.2f);
                if (changed) {
                    value = number;
                }
                return AfterWidget(changed);
            }
            const std::string current =
                value.is_string() ? value.get<std::string>() : field.enumNames.front();
            if (!ImGui::BeginCombo(id, current.c_str())) {
                return EditOutcome::None;
            }
            EditOutcome outcome = EditOutcome::None;
            for (const std::string& member : field.enumNames) {
                const bool chosen = member == current;
                if (ImGui::Selectable(member.c_str(), chosen) && !chosen) {
                    value = member;
                    outcome = EditOutcome::Write;
                }
            }
            ImGui::EndCombo();
            return outcome;
        }
        case ValueKind::Object:
            return EditNameOf(id, choices.objects, value, NamesNothing(choices, kind, value));
        case ValueKind::Component:
            return EditComponentReference(id, field, choices, value, NamesNothing(choices, kind, value));
        case ValueKind::Sprite:
            return EditNameOf(id, choices.sprites, value, NamesNothing(choices, kind, value));
        case ValueKind::SoundClip:
            return EditNameOf(id, choices.soundClips, value, NamesNothing(choices, kind, value));
        case ValueKind::List:
            return EditList(id, field, value, choices, text);
        case ValueKind::None:
            break;
    }
    ImGui::TextDisabled("(not editable here)");
    return EditOutcome::None;
}

}  // namespace pimo
