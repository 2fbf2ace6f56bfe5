/*
 * Shows the selected object's name, active flag, transform and component settings, and passes each
 * change on as an edit of the scene. Draw first calls Refresh, which rebuilds the rows and blocks
 * only when the object, the edit count, the load count or the file's text differs from what was
 * last shown; then the object and its rows are drawn from them. Clearing shownObject_ is how other
 * methods force a rebuild. Changed settings go through Apply, and one refusal message is kept,
 * tied to a row or, when refusedField_ is null, to the object itself.
 */
#include "app/edit/settings_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/declared_values.h"
#include "app/edit/transform_values.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace pimo {

namespace {

const ImVec4 kRefused{1.0f, 0.45f, 0.35f, 1.0f};

// Numbers as a float holds them, so a file's 0.1 and a component's 0.1f compare equal.
nlohmann::json Normalised(const nlohmann::json& value) {
    // ShortNumber may return an integer, so 2.0 becomes 2. Lists are treated item by item; other
    // values, objects included, come back unchanged.
    if (value.is_number_float()) {
        return ShortNumber(value.get<float>());
    }
    if (value.is_array()) {
        nlohmann::json items = nlohmann::json::array();
        for (const nlohmann::json& item : value) {
            items.push_back(Normalised(item));
        }
        return items;
    }
    return value;
}

// Where the file writes the object's component at `componentIndex`: the file lists an object's
// components in the order the object holds them, so it is the same occurrence of the same kind.
std::optional<std::string> ComponentPointer(const SceneDocument& document, const ObjectAddress& address,
                                            const platform::GameObject& object, size_t componentIndex) {
    // Types are compared by address, so two components are of one kind when they share the same
    // TypeInfo. For an object holding A, B, A, index 2 gives occurrence 1: the second A in the
    // file.
    const platform::TypeInfo& type = object.GetComponentAt(componentIndex).Type();
    size_t occurrence = 0;
    for (size_t index = 0; index < componentIndex; ++index) {
        occurrence += &object.GetComponentAt(index).Type() == &type ? 1 : 0;
    }
    const std::string components = SceneDocument::Pointer(address) + "/components";
    const size_t count = document.Text().ListSize(components);
    for (size_t index = 0; index < count; ++index) {
        const std::string pointer = components + "/" + std::to_string(index);
        // The count goes down only when the kind matches, because && stops before it otherwise. An
        // entry without a readable kind matches no type and is passed over.
        if (document.Text().TextAt(pointer + "/kind") == type.TypeName() && occurrence-- == 0) {
            return pointer;
        }
    }
    return std::nullopt;
}

void Tooltip(const platform::FieldInfo& field, const nlohmann::json& defaultValue) {
    // This asks about the last item drawn, so a call must directly follow the widget the tooltip
    // belongs to.
    if (!ImGui::IsItemHovered()) {
        return;
    }
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24.0f);
    if (!field.meaning.empty()) {
        ImGui::TextUnformatted(field.meaning.c_str());
    }
    ImGui::TextDisabled("%s", TypeText(field.kind, field.itemKind, &field.enumNames).c_str());
    if (field.range) {
        ImGui::TextDisabled("%s to %s", platform::ToText(field.range->first).c_str(),
                            platform::ToText(field.range->second).c_str());
    }
    ImGui::TextDisabled("default %s", defaultValue.dump().c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

}  // namespace

void SettingsPanel::SetGameNames(std::vector<std::string> sprites, std::vector<std::string> soundClips,
                                 std::vector<std::string> scenes) {
    choices_.sprites = std::move(sprites);
    choices_.soundClips = std::move(soundClips);
    choices_.scenes = std::move(scenes);
    // Whether a setting counts as default or missing is worked out in Refresh, so the rows are
    // made to build again with the new names.
    shownObject_ = nullptr;
}

void SettingsPanel::GatherChoices() {
    choices_.runtime = &runtime_;
    // Runs at each rebuild, while the gathering function below is installed only once. That
    // function captures this panel, so the panel must stay where it is as long as `choices_` can
    // call it.
    choices_.SceneChanged();
    if (choices_.gatherScene) {
        return;
    }
    choices_.gatherScene = [this](EditChoices& choices) {
        choices.objects.clear();
        choices.components.clear();
        // A lambda cannot name itself, so it is handed itself as `self` to walk the children.
        // Paths are joined with "/" from the root down, and a parent is listed before its
        // children.
        const auto gather = [&](const auto& self, platform::GameObject& object,
                                const std::string& path) -> void {
            choices.objects.push_back(path);
            for (size_t index = 0; index < object.ComponentCount(); ++index) {
                platform::Component& component = object.GetComponentAt(index);
                const std::string kind(component.Type().TypeName());
                choices.components.push_back({path, kind, &component, kind + " on " + path});
            }
            for (platform::GameObject* child : object.Children()) {
                self(self, *child, path + "/" + child->Name());
            }
        };
        runtime_.ForEachRootInPlay([&](platform::GameObject& root) { gather(gather, root, root.Name()); });
    };
}

// Brings the rows in line with the scene, or returns at once when nothing has changed. That early
// return is also what lets a half-typed value stay in its row from one frame to the next.
void SettingsPanel::Refresh(platform::GameObject& selected) {
    // A scene built again from its file has new objects, wherever they lie.
    if (shownObject_ == &selected && shownEdits_ == edits_.Count() &&
        shownLoads_ == runtime_.SceneLoadCount() && shownText_ == document_.Text().Text()) {
        return;
    }
    shownObject_ = &selected;
    shownLoads_ = runtime_.SceneLoadCount();
    shownEdits_ = edits_.Count();
    shownText_ = document_.Text().Text();
    nameText_ = selected.Name();
    // This has to come before the rows are built: NamesNothing needs the runtime set and must not
    // answer from lookups made before the change.
    GatherChoices();
    rows_.clear();
    blocks_.clear();
    const std::optional<ObjectAddress> address = addresses_.Of(selected);
    for (size_t index = 0; index < selected.ComponentCount(); ++index) {
        const platform::Component& component = selected.GetComponentAt(index);
        // Without an address in the file, or without a matching entry there, the rows fall back to
        // the live component's values.
        const std::optional<std::string> pointer =
            address ? ComponentPointer(document_, *address, selected, index) : std::nullopt;
        // A block is a run in `rows_`: its first row is the current size, and its count is filled
        // in after its fields. Starting at 3 with 5 rows afterwards gives a count of 2.
        Block block{index, rows_.size(), 0};
        for (const platform::FieldInfo& field : component.Type().Fields()) {
            if (field.access != platform::FieldAccess::Setting) {
                continue;
            }
            Row row{index, &field, {}, Normalised(DefaultJson(field)), false, false, {}};
            // The file's own words where it has the setting, so a name that reaches nothing still shows.
            std::optional<std::string_view> written;
            if (pointer) {
                // The field name is escaped, since a "/" in it would otherwise split the pointer.
                written = document_.Text().ValueAt(*pointer + "/settings/" + PointerToken(field.name));
            }
            // Parsing without exceptions yields a discarded value on failure, which is then
            // treated like a setting the file does not have.
            row.value = written ? nlohmann::json::parse(*written, nullptr, false) : nlohmann::json();
            if (!written || row.value.is_discarded()) {
                row.value = NamedJson(field.get(component), field.enumNames);
            }
            // Both sides are normalised, so a written 0.1 equals a default of 0.1f. A setting
            // written in the file with its default value still counts as default.
            row.isDefault = Normalised(row.value) == row.defaultValue;
            if (field.kind == platform::ValueKind::List && row.value.is_array()) {
                for (const nlohmann::json& item : row.value) {
                    // One item that names nothing marks the whole list as missing.
                    row.missing = row.missing || NamesNothing(choices_, field.itemKind, item);
                }
            } else {
                row.missing = NamesNothing(choices_, field.kind, row.value);
            }
            rows_.push_back(std::move(row));
        }
        block.rowCount = rows_.size() - block.firstRow;
        blocks_.push_back(block);
    }
}

void SettingsPanel::Draw(platform::GameObject* selected) {
    // A gesture lasts while one of the panel's fields is held.
    if (!ImGui::IsAnyItemActive()) {
        // Ending the step in each frame without a held field closes the undo step of the last
        // drag, so the next change starts one of its own.
        step_.End();
    }
    // DrawRow fills this again in each frame, so it describes the rows drawn last and is empty
    // when nothing is selected.
    shown_.clear();
    if (selected == nullptr) {
        // Forgetting the object makes the rows build again even if the same one is selected next.
        shownObject_ = nullptr;
        return;
    }
    Refresh(*selected);
    const bool inFile = addresses_.Of(*selected).has_value();
    if (!inFile) {
        ImGui::TextWrapped("Made while the scene runs: not in the scene file, so not edited here.");
    }
    ImGui::BeginDisabled(!inFile);
    DrawObject(*selected, inFile);
    ImGui::EndDisabled();
}

void SettingsPanel::DrawObject(platform::GameObject& selected, bool inFile) {
    ImGui::PushID("object");
    // ImGui types into the string's own memory, so it is stretched to its full capacity with room
    // for at least 128 more bytes, then cut at the first null.
    nameText_.reserve(nameText_.size() + 128);
    nameText_.resize(nameText_.capacity());
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputText("##name", nameText_.data(), nameText_.size() + 1);
    nameText_.resize(std::char_traits<char>::length(nameText_.c_str()));
    if (ImGui::IsItemDeactivatedAfterEdit() && nameText_ != selected.Name()) {
        // A null field ties the message to the object, so it is shown under the transform and not
        // beside a setting.
        refusedField_ = nullptr;
        refusal_ = nameText_.empty() ? "an object needs a name" : std::string();
        if (!nameText_.empty() && rename_) {
            rename_(selected, nameText_);
        }
        // The field goes back to the name the object now has, whether the new one was taken,
        // refused or empty.
        nameText_ = selected.Name();
    }
    bool active = selected.ActiveSelf();
    if (ImGui::Checkbox("active", &active) && inFile) {
        refusedField_ = nullptr;
        refusal_ = edits_.SetActive(selected, active);
    }
    DrawTransform(selected);
    if (!refusal_.empty() && refusedField_ == nullptr) {
        ImGui::PushStyleColor(ImGuiCol_Text, kRefused);
        ImGui::TextWrapped("%s", refusal_.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::PopID();

    for (const Block& block : blocks_) {
        // The component's index keeps the widgets of two components of the same kind apart.
        ImGui::PushID(static_cast<int>(block.component));
        const std::string_view kind = selected.GetComponentAt(block.component).Type().TypeName();
        ImGui::Spacing();
        char header[96];
        // The part after "###" fixes the header's ID within this component, whatever kind name is
        // shown.
        std::snprintf(header, sizeof header, "%.*s###component", static_cast<int>(kind.size()), kind.data());
        if (ImGui::CollapsingHeader(header, ImGuiTreeNodeFlags_DefaultOpen)) {
            if (block.rowCount == 0) {
                ImGui::TextDisabled("no settings");
            }
            for (size_t index = block.firstRow; index < block.firstRow + block.rowCount; ++index) {
                DrawRow(selected, rows_[index]);
            }
        }
        ImGui::PopID();
    }
}

void SettingsPanel::DrawTransform(platform::GameObject& selected) {
    const std::optional<ObjectAddress> address = addresses_.Of(selected);
    const auto write = [&](TransformMember member, platform::Vector3 value) {
        if (!address) {
            return;
        }
        // A drag calls this in each frame it moves. Begin gathers those writes into one undo step,
        // which Draw ends once no field is held.
        step_.Begin();
        refusedField_ = nullptr;
        refusal_ = edits_.SetTransform(selected, member, TransformJson(document_, *address, member, value));
    };
    // The longest label sets the width, so the three fields start at the same column.
    const float labelWidth = ImGui::CalcTextSize("rotation ").x;
    const auto label = [&](const char* text) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(text);
        ImGui::SameLine(labelWidth + ImGui::GetStyle().WindowPadding.x);
        ImGui::SetNextItemWidth(-FLT_MIN);
    };
    constexpr ImGuiSliderFlags kExact = ImGuiSliderFlags_NoRoundToFormat;
    const platform::Vector3 position = selected.LocalPosition();
    float parts[3] = {position.x, position.y, position.z};
    label("position");
    if (ImGui::DragFloat3("##position", parts, 0.01f, 0.0f, 0.0f, "%g", kExact)) {
        write(TransformMember::Position, {parts[0], parts[1], parts[2]});
    }
    const platform::Vector2 scale = selected.LocalScale();
    float sizes[2] = {scale.x, scale.y};
    label("scale");
    if (ImGui::DragFloat2("##scale", sizes, 0.01f, 0.0f, 0.0f, "%g", kExact)) {
        // All members share one vector type: scale uses its first two parts, and rotation puts its
        // degrees in the first.
        write(TransformMember::Scale, {sizes[0], sizes[1], 0.0f});
    }
    float degrees = selected.LocalRotation();
    label("rotation");
    if (ImGui::DragFloat("##rotation", &degrees, 0.5f, 0.0f, 0.0f, "%g°", kExact)) {
        write(TransformMember::Rotation, {degrees, 0.0f, 0.0f});
    }
}

void SettingsPanel::DrawRow(platform::GameObject& selected, Row& row) {
    const platform::FieldInfo& field = *row.field;
    ImGui::PushID(field.name.c_str());
    const nlohmann::json& defaultValue = row.defaultValue;
    ImGui::AlignTextToFramePadding();
    if (row.missing) {
        ImGui::TextColored(kRefused, "%s", field.name.c_str());
    } else {
        ImGui::TextUnformatted(field.name.c_str());
    }
    Tooltip(field, defaultValue);
    if (field.range) {
        ImGui::SameLine();
        ImGui::TextDisabled("%g to %g", static_cast<double>(field.range->first),
                            static_cast<double>(field.range->second));
        Tooltip(field, defaultValue);
    }
    const char* mark = row.isDefault ? "default" : "reset";
    // The button is wider than its text by the padding on both sides, while the plain "default" is
    // not; counting that lines both up at the right edge.
    const float markWidth =
        ImGui::CalcTextSize(mark).x + (row.isDefault ? 0.0f : ImGui::GetStyle().FramePadding.x * 2);
    // In a narrow panel the cursor's own position wins, so the mark is not drawn over the name or
    // range.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - markWidth));
    if (row.isDefault) {
        ImGui::TextDisabled("default");
    } else if (ImGui::SmallButton("reset")) {
        Apply(selected, row.component, field, defaultValue);
    } else if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("back to the default, %s", defaultValue.dump().c_str());
    }

    // Taken before the editor is drawn, this is the top left corner of the area recorded for the
    // row below.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The editor changes the row's value in place; a refused one is read again from the scene.
    const EditOutcome outcome = EditValue("##value", field, field.kind, row.value, choices_, row.text);
    Tooltip(field, defaultValue);
    shown_.push_back({row.component,
                      &field,
                      {at.x, at.y},
                      {at.x + ImGui::GetContentRegionAvail().x, at.y + ImGui::GetFrameHeight()},
                      row.isDefault,
                      row.missing});
    // While a value is being typed the outcome is Typing, so nothing is written; the row keeps the
    // value until the field is left.
    if (outcome == EditOutcome::Write) {
        Apply(selected, row.component, field, row.value);
    }
    // Both are compared because two components of one type share the same field, and the message
    // belongs to one of them.
    if (!refusal_.empty() && refusedField_ == &field && refusedComponent_ == row.component) {
        ImGui::PushStyleColor(ImGuiCol_Text, kRefused);
        ImGui::TextWrapped("%s", refusal_.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::PopID();
}

std::string SettingsPanel::Apply(platform::GameObject& object, size_t componentIndex,
                                 const platform::FieldInfo& field, const nlohmann::json& value) {
    // The context is checked first, so that Apply also works where no ImGui context exists.
    if (ImGui::GetCurrentContext() != nullptr && ImGui::IsAnyItemActive()) {
        step_.Begin();  // a drag writes many values: they undo as one
    }
    // The row is noted before the edit, so a refusal lands beside it. An accepted edit returns an
    // empty text, which clears the message before it.
    refusedComponent_ = componentIndex;
    refusedField_ = &field;
    refusal_ = edits_.SetSetting(object, componentIndex, field.name, value);
    if (!refusal_.empty()) {
        // The rows are rebuilt at the next Refresh and not here, because DrawObject may still be
        // walking `rows_`.
        shownObject_ = nullptr;  // the rows show again what the scene holds
    }
    return refusal_;
}

}  // namespace pimo
