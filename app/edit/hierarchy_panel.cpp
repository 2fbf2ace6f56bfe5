#include "app/edit/hierarchy_panel.h"

#include <imgui.h>

#include "platform/game_object.h"
#include "platform/runtime.h"

namespace pimo {

namespace {

bool IsAncestorOf(const platform::GameObject& ancestor, const platform::GameObject* object) {
    for (const platform::GameObject* up = object != nullptr ? object->Parent() : nullptr; up != nullptr;
         up = up->Parent()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

void HierarchyPanel::Draw(platform::Runtime& runtime, EditSelection& selection) {
    shownSelected_ = nullptr;
    rows_.clear();
    const bool reveal = selection.Changes() != seenChanges_;
    seenChanges_ = selection.Changes();
    runtime.ForEachRootInPlay([&](platform::GameObject& root) { DrawObject(root, selection, reveal); });
}

void HierarchyPanel::DrawObject(platform::GameObject& object, EditSelection& selection, bool reveal) {
    const bool selected = selection.Selected() == &object;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                               ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.ChildCount() == 0) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (selected) {
        flags |= ImGuiTreeNodeFlags_Selected;
        shownSelected_ = &object;
    }
    if (reveal && IsAncestorOf(object, selection.Selected())) {
        ImGui::SetNextItemOpen(true);
    }
    const bool active = object.ActiveSelf();
    if (!object.ActiveInHierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    }
    const bool open =
        ImGui::TreeNodeEx(&object, flags, "%s%s", object.Name().c_str(), active ? "" : "  (off)");
    if (!object.ActiveInHierarchy()) {
        ImGui::PopStyleColor();
    }
    rows_.push_back({&object,
                     {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                     {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && !ImGui::IsItemToggledOpen()) {
        selection.Select(&object);
    }
    if (selected && reveal) {
        ImGui::SetScrollHereY(0.5f);
    }
    if (!open) {
        return;
    }
    for (size_t index = 0; index < object.ChildCount(); ++index) {
        DrawObject(*object.Child(index), selection, reveal);
    }
    ImGui::TreePop();
}

std::optional<HierarchyPanel::Row> HierarchyPanel::RowOf(const platform::GameObject& object) const {
    for (const Row& row : rows_) {
        if (row.object == &object) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace pimo
