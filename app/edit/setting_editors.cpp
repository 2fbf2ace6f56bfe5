/*
 * Draws an ImGui widget for one JSON value, changes the value in place and tells the caller
 * whether to write it now, wait or do nothing. EditValue picks the widget by kind; a list draws
 * its items by calling EditValue again with the item kind, and names are picked in combos fed from
 * the shared choices. Widgets are drawn anew in every frame, so what must last between frames
 * lives elsewhere: the flag for a typed number in ImGui's storage, a text field's characters in
 * the caller's `text`, and the results of path lookups in the choices.
 */
#include "app/edit/setting_editors.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/edit/live_value.h"
#include "platform/objects/component.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/runtime.h"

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
    // An entry that is absent or not a number leaves the caller's number alone, so `numbers` must
    // hold its defaults beforehand: [1, 0] read over an opaque white gives 1, 0, 1, 1.
    for (size_t index = 0; index < count; ++index) {
        numbers[index] = value.is_array() && index < value.size() ? NumberOf(value[index], numbers[index])
                                                                  : numbers[index];
    }
}

// A change made by dragging or clicking is written at once, so what it shows follows the pointer; one
// typed in waits until the field is left (Enter, or a click elsewhere), and is written then.
EditOutcome AfterWidget(bool changed) {
    // This must directly follow the widget, because it asks ImGui about the last item drawn. The
    // flag is kept under that item's ID, which lets it last from the frame of typing to the frame
    // in which the field is left.
    ImGuiStorage& pending = *ImGui::GetStateStorage();
    const ImGuiID item = ImGui::GetItemID();
    // Typing means that a drag field has been turned into a text field, or that the active item
    // wants keyboard text.
    const bool typing =
        ImGui::TempInputIsActive(item) || (ImGui::IsItemActive() && ImGui::GetIO().WantTextInput);
    if (changed && typing) {
        pending.SetBool(item, true);
        return EditOutcome::Typing;
    }
    if (changed) {
        return EditOutcome::Write;
    }
    // In the frame the field is left nothing need have changed, so the flag is what tells that a
    // typed value still waits. The caller's value already holds it; clearing the flag keeps a
    // later visit without typing from writing again.
    if (ImGui::IsItemDeactivated() && pending.GetBool(item)) {
        pending.SetBool(item, false);
        return EditOutcome::Write;
    }
    return EditOutcome::None;
}

// The text a combo shows for a chosen name: the name, marked when it reaches nothing.
const char* Preview(char (&buffer)[256], std::string_view name, bool missing) {
    // The name is a view without a closing null, so its length is passed along. A name too long
    // for the buffer is cut short.
    std::snprintf(buffer, sizeof buffer, "%.*s%s", static_cast<int>(name.size()), name.data(),
                  missing ? "  (missing)" : "");
    return buffer;
}

bool OpenCombo(const char* id, const char* preview, bool missing) {
    // The colour covers only the closed combo's text and is popped before the caller draws the
    // list, whose entries keep their usual colour. The caller must call EndCombo when this returns
    // true, and only then.
    if (missing) {
        ImGui::PushStyleColor(ImGuiCol_Text, kMissing);
    }
    const bool open = ImGui::BeginCombo(id, preview, ImGuiComboFlags_HeightLarge);
    if (missing) {
        ImGui::PopStyleColor();
    }
    return open;
}

// A combo of names with "none" first. Long lists are drawn only where seen; `scene` lists are gathered
// when first opened after the scene changed.
EditOutcome EditNameOf(const char* id, EditChoices& choices, const std::vector<std::string>& names,
                       nlohmann::json& value, bool missing) {
    char buffer[256];
    // This points into `value`, so `value` may be assigned only after the loop below has finished
    // comparing names with it.
    const std::string* name = value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
    if (!OpenCombo(id, name != nullptr ? Preview(buffer, *name, missing) : kNone, missing)) {
        return EditOutcome::None;
    }
    // `names` may be one of the lists refilled here, so this has to come before its size is read.
    choices.GatherScene();
    // Three meanings share this index: SIZE_MAX is no click, the size of the list is "none", and
    // anything lower is a name. With 3 names, 3 clears the value and 0 to 2 choose.
    size_t picked = SIZE_MAX;
    if (ImGui::Selectable(kNone, name == nullptr)) {
        picked = names.size();
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(names.size()));
    while (clipper.Step()) {
        for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index) {
            const std::string& each = names[static_cast<size_t>(index)];
            // The index keeps two entries with equal names apart, as when siblings share a name
            // and so a path.
            ImGui::PushID(index);
            if (ImGui::Selectable(each.c_str(), name != nullptr && each == *name)) {
                picked = static_cast<size_t>(index);
            }
            ImGui::PopID();
        }
    }
    ImGui::EndCombo();
    if (picked == SIZE_MAX) {
        return EditOutcome::None;
    }
    value = picked == names.size() ? nlohmann::json() : nlohmann::json(names[picked]);
    return EditOutcome::Write;
}

EditOutcome EditComponentReference(const char* id, const platform::FieldInfo& field, EditChoices& choices,
                                   nlohmann::json& value, bool missing) {
    // Anything but an object with a text under "object" is shown as "none", which covers null and
    // values of another shape.
    const bool named = value.is_object() && value.contains("object") && value["object"].is_string();
    const std::string* object = named ? &value["object"].get_ref<const std::string&>() : nullptr;
    const std::string* kind = named && value.contains("kind") && value["kind"].is_string()
                                  ? &value["kind"].get_ref<const std::string&>()
                                  : nullptr;
    char buffer[256];
    const char* preview = kNone;
    if (object != nullptr) {
        std::snprintf(buffer, sizeof buffer, "%s on %s%s", kind != nullptr ? kind->c_str() : "a component",
                      object->c_str(), missing ? "  (missing)" : "");
        preview = buffer;
    }
    if (!OpenCombo(id, preview, missing)) {
        return EditOutcome::None;
    }
    choices.GatherScene();
    // Only the components this setting accepts are offered.
    EditOutcome outcome = EditOutcome::None;
    if (ImGui::Selectable(kNone, object == nullptr)) {
        value = nullptr;
        outcome = EditOutcome::Write;
    }
    for (const EditChoices::ComponentChoice& choice : choices.components) {
        const platform::Component* component = choice.component.Get();
        if (component == nullptr ||
            (field.acceptsComponent != nullptr && !field.acceptsComponent(*component))) {
            continue;
        }
        // A reference without a kind marks every accepted component on its object as chosen.
        const bool chosen =
            object != nullptr && choice.object == *object && (kind == nullptr || choice.kind == *kind);
        ImGui::PushID(&choice);
        if (ImGui::Selectable(choice.shown.c_str(), chosen) && outcome == EditOutcome::None) {
            value = {{"object", choice.object}, {"kind", choice.kind}};
            outcome = EditOutcome::Write;
        }
        ImGui::PopID();
    }
    ImGui::EndCombo();
    return outcome;
}

// What a new item of a list starts as.
nlohmann::json NewItem(const platform::FieldInfo& field, ValueKind kind) {
    // Numbers with a declared range start at its lower end, since 0 may lie outside it: a range of
    // 2 to 10 starts at 2.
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
            // The braces build a JSON array; nlohmann::json makes an object of them only when each
            // entry is a pair that begins with a text.
            return {1, 1, 1, 1};
        case ValueKind::Vector2:
            return {0, 0};
        case ValueKind::Vector3:
            return {0, 0, 0};
        case ValueKind::Enum:
            return field.enumNames.empty() ? nlohmann::json(0) : nlohmann::json(field.enumNames.front());
        default:
            // References and assets start as null, which their combos show as "none".
            return nullptr;
    }
}

EditOutcome EditList(const char* id, const platform::FieldInfo& field, nlohmann::json& value,
                     EditChoices& choices, std::string& text) {
    if (!value.is_array()) {
        // This replaces the caller's value without reporting a write, so merely drawing a setting
        // of the wrong shape does not change the scene.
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
        // Counted before the tree is opened, so that a closed list also shows that something in it
        // is missing.
        missing += NamesNothing(choices, field.itemKind, item) ? 1 : 0;
    }
    char label[64];
    // ImGui takes the ID from "###" onwards, so the list stays open when its label changes from "1
    // item" to "2 items".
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
    // Room for the square remove button and the gap before it, taken off the width of each item's
    // editor.
    const float remove = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.x;
    size_t removed = value.size();
    for (size_t index = 0; index < value.size(); ++index) {
        ImGui::PushID(static_cast<int>(index));
        ImGui::SetNextItemWidth(std::max(40.0f, ImGui::GetContentRegionAvail().x - remove));
        const EditOutcome item = EditValue("##item", field, field.itemKind, value[index], choices, text);
        // An item's outcome stands for the whole list, which the caller writes as one value. A
        // later item that reports nothing does not wipe out an earlier one's change.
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
    // Erasing waits until all items are drawn, so that the loop's indices and references stay
    // valid. `removed` equal to the list's size means that no button was pressed.
    if (removed < value.size()) {
        value.erase(removed);
        outcome = EditOutcome::Write;
    }
    if (ImGui::Button("+ item")) {
        // The new item is drawn from the next frame on, as the loop over the items has already
        // run.
        value.push_back(NewItem(field, field.itemKind));
        outcome = EditOutcome::Write;
    }
    ImGui::TreePop();
    return outcome;
}

}  // namespace

nlohmann::json ShortNumber(float number) {
    char text[32];
    // Six significant digits drop the noise of widening a float: 0.1f is about 0.100000001 as a
    // double, prints as "0.1" and is read back as the double 0.1.
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(number));
    const double shortest = std::strtod(text, nullptr);
    // A whole number is returned as an integer, so 2.0f is written as 2 and not 2.0.
    if (shortest == static_cast<double>(static_cast<int64_t>(shortest)) && std::abs(shortest) < 1e9) {
        return static_cast<int64_t>(shortest);
    }
    return shortest;
}

namespace {

bool PathMissing(const EditChoices& choices, const std::string& path) {
    // The scene is searched only for a path not asked about since the last SceneChanged, and a
    // failed search is remembered like a successful one. `choices.runtime` must be set;
    // NamesNothing checks that first.
    auto known = choices.pathsMissing.find(path);
    if (known == choices.pathsMissing.end()) {
        known = choices.pathsMissing.emplace(path, FindInScene(*choices.runtime, path) == nullptr).first;
    }
    return known->second;
}

}  // namespace

bool NamesNothing(const EditChoices& choices, ValueKind kind, const nlohmann::json& value) {
    // Without a runtime there is nothing to look names up in, so none is reported as missing.
    if (choices.runtime == nullptr) {
        return false;
    }
    switch (kind) {
        case ValueKind::Object:
            // Only a text can be missing; null means that nothing was chosen.
            return value.is_string() && PathMissing(choices, value.get_ref<const std::string&>());
        case ValueKind::Component:
            // Just the object's path is looked up here; the kind plays no part in the answer.
            return value.is_object() && value.contains("object") && value["object"].is_string() &&
                   PathMissing(choices, value["object"].get_ref<const std::string&>());
        case ValueKind::Sprite:
            return value.is_string() &&
                   choices.runtime->GetAssets().FindSprite(value.get_ref<const std::string&>()) == nullptr;
        case ValueKind::SoundClip:
            return value.is_string() &&
                   choices.runtime->GetAssets().FindSoundClip(value.get_ref<const std::string&>()) == nullptr;
        default:
            return false;
    }
}

EditOutcome EditValue(const char* id, const platform::FieldInfo& field, ValueKind kind, nlohmann::json& value,
                      EditChoices& choices, std::string& text) {
    const bool ranged = field.range.has_value();
    // Equal bounds of 0 and 0 tell ImGui's drag fields that there are no limits.
    const float low = ranged ? field.range->first : 0.0f;
    const float high = ranged ? field.range->second : 0.0f;
    // Keeps ImGui from rounding a dragged value to the digits its format displays.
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
            // Dragging moves the number by 0.2 for each pixel, so five pixels make one step.
            const bool changed = ImGui::DragInt(id, &number, 0.2f, static_cast<int>(low),
                                                static_cast<int>(high), "%d", kExact);
            if (changed) {
                value = number;
            }
            return AfterWidget(changed);
        }
        case ValueKind::Float: {
            float number = NumberOf(value);
            // A declared range is crossed in about 400 pixels: 0 to 100 moves by 0.25 a pixel. For
            // 0 to 0.1 that would be 0.00025, so the floor of 0.001 applies.
            const float speed = ranged ? std::max(0.001f, (high - low) / 400.0f) : 0.01f;
            const bool changed = ImGui::DragFloat(id, &number, speed, low, high, "%g", kExact);
            if (changed) {
                value = ShortNumber(number);
            }
            return AfterWidget(changed);
        }
        case ValueKind::Text: {
            // A scene's name is picked from the game's scenes. It counts as missing when it is a
            // text, not empty, and not among them.
            if (field.namesScene) {
                return EditNameOf(id, choices, choices.scenes, value,
                                  value.is_string() && !value.get_ref<const std::string&>().empty() &&
                                      std::find(choices.scenes.begin(), choices.scenes.end(),
                                                value.get_ref<const std::string&>()) == choices.scenes.end());
            }
            // The characters being typed live in `text` while the field is active; elsewhere it shows
            // the value.
            static const std::string kEmpty;
            const std::string& shown = value.is_string() ? value.get_ref<const std::string&>() : kEmpty;
            const ImGuiID widget = ImGui::GetID(id);
            // `id` is hashed in the same ID scope as the field below, so this tells whether that
            // field is being typed in. Reloading `text` then would throw the typed characters
            // away.
            if (ImGui::GetActiveID() != widget) {
                text = shown;
            }
            // ImGui edits the string's own memory. The buffer gets room for at least 256 bytes
            // beyond the stored value, and the extra byte passed as size is the closing null that
            // std::string keeps; afterwards the string is cut at the first null.
            text.reserve(shown.size() + 256);
            text.resize(text.capacity());
            ImGui::InputText(id, text.data(), text.size() + 1);
            text.resize(std::char_traits<char>::length(text.c_str()));
            // `shown` may refer to the text inside `value`, so the comparison has to come before
            // the assignment.
            if (ImGui::IsItemDeactivatedAfterEdit() && text != shown) {
                value = text;
                return EditOutcome::Write;
            }
            return EditOutcome::None;
        }
        case ValueKind::Color: {
            // Channels the value lacks are shown as full, which makes a colour without alpha
            // opaque.
            float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            ReadNumbers(value, colour, 4);
            const bool changed =
                ImGui::ColorEdit4(id, colour, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar);
            if (changed) {
                for (float& channel : colour) {
                    // Typed channels can lie outside 0 to 1, so they are brought back before they
                    // are stored.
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
            // Without member names the enumeration can only be edited as its number.
            if (field.enumNames.empty()) {
                int number = value.is_number() ? value.get<int>() : 0;
                const bool changed = ImGui::DragInt(id, &number, 0.2f);
                if (changed) {
                    value = number;
                }
                return AfterWidget(changed);
            }
            // A value that is not a text is shown as the first member. Choosing the member already
            // shown writes nothing.
            const std::string& current =
                value.is_string() ? value.get_ref<const std::string&>() : field.enumNames.front();
            if (!ImGui::BeginCombo(id, current.c_str())) {
                return EditOutcome::None;
            }
            EditOutcome outcome = EditOutcome::None;
            size_t picked = field.enumNames.size();
            for (size_t index = 0; index < field.enumNames.size(); ++index) {
                const bool chosen = field.enumNames[index] == current;
                if (ImGui::Selectable(field.enumNames[index].c_str(), chosen) && !chosen) {
                    picked = index;
                }
            }
            if (picked < field.enumNames.size()) {
                value = field.enumNames[picked];  // after the loop: `current` may be the value itself
                outcome = EditOutcome::Write;
            }
            ImGui::EndCombo();
            return outcome;
        }
        case ValueKind::Object:
            return EditNameOf(id, choices, choices.objects, value, NamesNothing(choices, kind, value));
        case ValueKind::Component:
            return EditComponentReference(id, field, choices, value, NamesNothing(choices, kind, value));
        case ValueKind::Sprite:
            return EditNameOf(id, choices, choices.sprites, value, NamesNothing(choices, kind, value));
        case ValueKind::SoundClip:
            return EditNameOf(id, choices, choices.soundClips, value, NamesNothing(choices, kind, value));
        case ValueKind::List:
            return EditList(id, field, value, choices, text);
        case ValueKind::None:
            break;
    }
    ImGui::TextDisabled("(not editable here)");
    return EditOutcome::None;
}

}  // namespace pimo
