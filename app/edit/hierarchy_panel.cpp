/*
 * Flattens the open branches of the running scene into a list of lines on each draw, then draws
 * the lines in sight as ImGui tree rows indented by hand. Which branches are open is kept here, by
 * key, and ImGui is told it for each row. A click changes the selection at once, while a drop or a
 * menu request is stored until its Take method collects it. Lines and rows hold plain object
 * pointers, so they must not be used after the scene is built again, until the next draw refills
 * them.
 */
#include "app/edit/hierarchy_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace pimo {

namespace {

// The walk starts at the parent, so an object is not its own ancestor, and a null object has none.
bool IsAncestorOf(const platform::GameObject& ancestor, const platform::GameObject* object) {
    for (const platform::GameObject* up = object != nullptr ? object->Parent() : nullptr; up != nullptr;
         up = up->Parent()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

// A child's key from its parent's, its place and its name: the same object of the file keeps its key when
// the scene is built again, so its branch stays open.
uint64_t ChildKey(uint64_t parent, size_t index, const std::string& name) {
    // The place is added last, so two siblings of the same name still differ: their keys are one
    // apart for neighbours. Renaming or moving an object changes its key and the keys of
    // everything below it, so those branches show closed. The sums may wrap, which is well defined
    // for unsigned numbers.
    uint64_t key =
        parent ^ (std::hash<std::string>()(name) + 0x9e3779b97f4a7c15ull + (parent << 6) + (parent >> 2));
    return key * 1099511628211ull + index;
}

}  // namespace

void HierarchyPanel::Draw(platform::Runtime& runtime, EditSelection& selection) {
    shownSelected_ = nullptr;
    rows_.clear();
    lines_.clear();
    // Revealing only when the change count has moved lets the designer close a branch that holds
    // the selected object; done on every frame, it would open again at once.
    const bool reveal = selection.Changes() != seenChanges_;
    seenChanges_ = selection.Changes();
    size_t root = 0;
    runtime.ForEachRootInPlay([&](platform::GameObject& object) {
        Flatten(object, ChildKey(0, root++, object.Name()), 0, reveal, selection.Selected());
    });

    const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
    if (reveal && selection.Selected() != nullptr) {
        for (size_t index = 0; index < lines_.size(); ++index) {
            if (lines_[index].object == selection.Selected()) {
                const float top = ImGui::GetCursorPosY() + static_cast<float>(index) * rowHeight;
                ImGui::SetScrollY(std::max(0.0f, top - ImGui::GetWindowHeight() * 0.5f));
            }
        }
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(lines_.size()), rowHeight);
    while (clipper.Step()) {
        for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index) {
            DrawLine(lines_[static_cast<size_t>(index)], selection);
        }
    }
    clipper.End();
    // The space under the last row takes a drop as the end of the roots.
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // A drop target needs an item to belong to. The dummy is at least one row high, so there is
    // somewhere to drop even when the rows fill the panel.
    ImGui::Dummy({std::max(1.0f, room.x), std::max(rowHeight, room.y)});
    AcceptDrops(nullptr, DropArea::BelowRows);
}

// Adds the object before its children, so the lines come out depth first, in the order the rows
// read from top to bottom. A closed branch costs one line, however much it holds.
void HierarchyPanel::Flatten(platform::GameObject& object, uint64_t key, uint32_t depth, bool reveal,
                             const platform::GameObject* selected) {
    lines_.push_back({&object, key, depth});
    if (object.ChildCount() == 0) {
        return;
    }
    // Opening happens before the check below, so a single pass gets all the way down to the
    // selected object, opening each ancestor as it is reached.
    if (reveal && IsAncestorOf(object, selected)) {
        open_.insert(key);
    }
    if (!open_.contains(key)) {
        return;
    }
    for (size_t index = 0; index < object.ChildCount(); ++index) {
        platform::GameObject& child = *object.Child(index);
        Flatten(child, ChildKey(key, index, child.Name()), depth + 1, reveal, selected);
    }
}

void HierarchyPanel::DrawLine(const Line& line, EditSelection& selection) {
    platform::GameObject& object = *line.object;
    const bool selected = selection.Selected() == &object;
    // Without a tree push there is no matching pop to make, which suits a flat list whose parent
    // rows may be clipped away. The indent comes from the line's depth instead.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                               ImGuiTreeNodeFlags_SpanAvailWidth | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (object.ChildCount() == 0) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (selected) {
        flags |= ImGuiTreeNodeFlags_Selected;
        shownSelected_ = &object;
    }
    const bool wasOpen = open_.contains(line.key);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                         static_cast<float>(line.depth) * ImGui::GetTreeNodeToLabelSpacing());
    ImGui::SetNextItemOpen(wasOpen, ImGuiCond_Always);
    // The "(off)" text tells of the object's own switch, while the dimming goes by its state in
    // the hierarchy, so a row can be dimmed without the text.
    const bool active = object.ActiveSelf();
    if (!object.ActiveInHierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    }
    // The key serves as the ImGui id, so siblings of the same name do not clash. The name is
    // passed as an argument, so a percent sign in it is plain text.
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(line.key)), flags,
                                        "%s%s", object.Name().c_str(), active ? "" : "  (off)");
    if (!object.ActiveInHierarchy()) {
        ImGui::PopStyleColor();
    }
    // The node returns its state after this frame's input, so a difference means the designer
    // toggled it. Leaves report themselves open, and the child count keeps their keys out of the
    // set.
    if (open != wasOpen && object.ChildCount() > 0) {
        if (open) {
            open_.insert(line.key);
        } else {
            open_.erase(line.key);
        }
    }
    rows_.push_back({&object,
                     {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                     {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
    // A click that toggled the branch leaves the selection alone.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && !ImGui::IsItemToggledOpen()) {
        selection.Select(&object);
    }
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        selection.Select(&object);
        menuRequested_ = true;
    }
    if (ImGui::BeginDragDropSource()) {
        const platform::GameObject* dragged = &object;
        // The payload is the pointer itself, so its size is a pointer's.
        // NOLINTNEXTLINE(bugprone-sizeof-expression)
        ImGui::SetDragDropPayload(kObjectPayload, &dragged, sizeof dragged);
        ImGui::TextUnformatted(object.Name().c_str());
        ImGui::EndDragDropSource();
    }
    AcceptDrops(&object, DropArea::Row);
}

void HierarchyPanel::AcceptDrops(const platform::GameObject* target, DropArea area) {
    const bool rowTarget = area == DropArea::Row;
    if (!ImGui::BeginDragDropTarget()) {
        return;
    }
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float y = ImGui::GetMousePos().y;
    // For a row from 100 to 120 a quarter is 5: above 105 the drop goes before the row, below 115
    // after it, and between them into it.
    const float quarter = (max.y - min.y) * 0.25f;
    const Place place = !rowTarget            ? Place::After
                        : y < min.y + quarter ? Place::Before
                        : y > max.y - quarter ? Place::After
                                              : Place::Into;
    ImDrawList& marks = *ImGui::GetWindowDrawList();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_DragDropTarget);
    const auto mark = [&](bool refused) {
        if (refused) {
            return;
        }
        if (!rowTarget || place == Place::After) {
            // Under the rows the line is drawn at the top of the empty space, just below the last
            // row, where the object would land.
            marks.AddLine({min.x, rowTarget ? max.y : min.y}, {max.x, rowTarget ? max.y : min.y}, colour,
                          2.0f);
        } else if (place == Place::Before) {
            marks.AddLine({min.x, min.y}, {max.x, min.y}, colour, 2.0f);
        } else {
            marks.AddRect(min, max, colour, 0.0f, 0, 2.0f);
        }
    };
    // Accepting before delivery hands over the payload while it still hovers, so the mark can
    // follow the pointer; IsDelivery then tells the actual release. The default frame is turned
    // off in favour of that mark.
    constexpr ImGuiDragDropFlags kLook =
        ImGuiDragDropFlags_AcceptBeforeDelivery | ImGuiDragDropFlags_AcceptNoDrawDefaultRect;
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kObjectPayload, kLook)) {
        const platform::GameObject* dragged = nullptr;
        std::memcpy(&dragged, payload->Data, sizeof dragged);  // NOLINT(bugprone-sizeof-expression)
        // Never into itself or what it holds: the mark is not drawn and the drop is not taken.
        const bool refused = target != nullptr && (target == dragged || IsAncestorOf(*dragged, target));
        mark(refused);
        if (payload->IsDelivery() && !refused) {
            drop_ = Drop{dragged, {}, target, place};
        }
    }
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kSpritePayload, kLook)) {
        mark(false);
        if (payload->IsDelivery()) {
            // The length comes from the payload, so the id needs no closing zero.
            drop_ = Drop{
                nullptr,
                std::string(static_cast<const char*>(payload->Data), static_cast<size_t>(payload->DataSize)),
                target, place};
        }
    }
    ImGui::EndDragDropTarget();
}

std::optional<HierarchyPanel::Drop> HierarchyPanel::TakeDrop() {
    std::optional<Drop> drop = std::move(drop_);
    // A moved-from optional still counts as holding a value, so without the reset the next call
    // would return an emptied drop.
    drop_.reset();
    return drop;
}

bool HierarchyPanel::TakeMenuRequest() {
    const bool requested = menuRequested_;
    menuRequested_ = false;
    return requested;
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
