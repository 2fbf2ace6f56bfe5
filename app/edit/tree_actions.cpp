/*
 * Turns menu picks, keys and drops into calls on TreeEdits. An action first translates the drawn
 * objects it concerns into addresses in the scene file, then hands Later a closure that holds
 * copies of those addresses, and the edit runs from there. The order matters because an edit can
 * rebuild the scene, after which pointers to the drawn objects may no longer hold. A refusal,
 * whether for an object without an address or from an edit that returns a text, ends up in the
 * editor's status line.
 */
#include "app/edit/tree_actions.h"

#include <imgui.h>

#include <optional>

#include "app/edit/editor.h"
#include "app/edit/tree_edits.h"
#include "platform/objects/game_object.h"
#include "platform/scripts/declaration.h"

namespace pimo {

namespace {

// Runs a tree edit at the next frame's start and tells what went wrong.
void Later(Editor& editor, std::function<std::string(TreeEdits&)> edit) {
    // The edit is moved into the closure because the closure outlives this call. The editor is
    // held by reference, so it must still exist when the closure runs. An empty text from the edit
    // means success and leaves the status line alone.
    editor.Later([&editor, edit = std::move(edit)] {
        TreeEdits edits(editor);
        if (std::string problem = edit(edits); !problem.empty()) {
            editor.ShowStatus(problem, Editor::StatusKind::Problem);
        }
    });
}

// With nothing selected this gives no address and stays silent; a selected object that has no
// address also gives none, but the status line says why.
std::optional<ObjectAddress> SelectedAddress(Editor& editor) {
    const platform::GameObject* selected = editor.Selection().Selected();
    if (selected == nullptr) {
        return std::nullopt;
    }
    std::optional<ObjectAddress> address = editor.Addresses().Of(*selected);
    if (!address) {
        editor.ShowStatus(selected->Name() + " was made while the scene runs and is not in the scene file",
                          Editor::StatusKind::Problem);
    }
    return address;
}

void DrawComponentMenus(Editor& editor, const std::optional<ObjectAddress>& selected) {
    // Without an address the menu is disabled and BeginMenu returns false, so the dereference of
    // selected inside is not reached.
    if (ImGui::BeginMenu("Add component", selected.has_value())) {
        for (const platform::TypeInfo* type : editor.Rebuilder().Kinds().Kinds()) {
            const std::string kind(type->TypeName());
            if (ImGui::MenuItem(kind.c_str())) {
                const ObjectAddress& object = *selected;
                Later(editor, [object, kind](TreeEdits& edits) { return edits.AddComponent(object, kind); });
            }
        }
        ImGui::EndMenu();
    }
    const std::string components =
        selected ? SceneDocument::Pointer(*selected) + "/components" : std::string();
    const size_t count = selected ? editor.Document().Text().ListSize(components) : 0;
    if (ImGui::BeginMenu("Remove component", count > 0)) {
        for (size_t index = 0; index < count; ++index) {
            const std::string kind = editor.Document()
                                         .Text()
                                         .TextAt(components + "/" + std::to_string(index) + "/kind")
                                         .value_or("?");
            // Two components of one kind have the same label, so the index is what tells their
            // ImGui ids apart.
            ImGui::PushID(static_cast<int>(index));
            if (ImGui::MenuItem(kind.c_str())) {
                const ObjectAddress& object = *selected;
                Later(editor,
                      [object, index](TreeEdits& edits) { return edits.RemoveComponent(object, index); });
            }
            ImGui::PopID();
        }
        ImGui::EndMenu();
    }
}

}  // namespace

void DrawObjectMenu(Editor& editor) {
    if (ImGui::BeginMenu("Object")) {
        DrawObjectMenuItems(editor);
        ImGui::EndMenu();
    }
}

void DrawObjectMenuItems(Editor& editor) {
    const platform::GameObject* chosen = editor.Selection().Selected();
    // The address is looked up directly and not through SelectedAddress, because this runs on
    // every frame the menu is open and would show that message each time.
    const std::optional<ObjectAddress> selected =
        chosen != nullptr ? editor.Addresses().Of(*chosen) : std::nullopt;
    if (ImGui::MenuItem("Add empty object")) {
        Later(editor, [](TreeEdits& edits) { return edits.AddEmpty({}); });
    }
    if (ImGui::MenuItem("Add empty child", nullptr, false, selected.has_value())) {
        const ObjectAddress& parent = *selected;
        Later(editor, [parent](TreeEdits& edits) { return edits.AddEmpty(parent); });
    }
    if (ImGui::MenuItem("Duplicate", "Ctrl+D", false, selected.has_value())) {
        DuplicateSelected(editor);
    }
    if (ImGui::MenuItem("Remove", "Delete", false, selected.has_value())) {
        RemoveSelected(editor);
    }
    ImGui::Separator();
    DrawComponentMenus(editor, selected);
}

void RemoveSelected(Editor& editor) {
    if (const std::optional<ObjectAddress> object = SelectedAddress(editor)) {
        Later(editor, [object = *object](TreeEdits& edits) { return edits.Remove(object); });
    }
}

void DuplicateSelected(Editor& editor) {
    if (const std::optional<ObjectAddress> object = SelectedAddress(editor)) {
        Later(editor, [object = *object](TreeEdits& edits) { return edits.Duplicate(object); });
    }
}

void CarryOutDrop(Editor& editor, const HierarchyPanel::Drop& drop) {
    ObjectAddress parent;
    // Without a target row the drop goes to the end of the roots: an empty parent, and before
    // equal to the number of roots.
    size_t before = editor.Document().ChildCount({});
    if (drop.target != nullptr) {
        const std::optional<ObjectAddress> target = editor.Addresses().Of(*drop.target);
        if (!target) {
            editor.ShowStatus(drop.target->Name() + " is not in the scene file; nothing goes there",
                              Editor::StatusKind::Problem);
            return;
        }
        if (drop.place == HierarchyPanel::Place::Into) {
            parent = *target;
            before = editor.Document().ChildCount(parent);
        } else {
            // Beside a row, the parent is the target's address without its last index. For a
            // target of {2, 0, 3} that is {2, 0}, with before 4 for After and 3 otherwise.
            parent.assign(target->begin(), target->end() - 1);
            before = target->back() + (drop.place == HierarchyPanel::Place::After ? 1 : 0);
        }
    }
    if (drop.object == nullptr) {
        // A drop without an object carries a sprite. AddSprite puts it last among the parent's
        // children, so before counts only for a moved object.
        Later(editor, [parent, sprite = drop.sprite](TreeEdits& edits) {
            return edits.AddSprite(parent, sprite, {0.0f, 0.0f});
        });
        return;
    }
    const std::optional<ObjectAddress> object = editor.Addresses().Of(*drop.object);
    if (!object) {
        editor.ShowStatus(drop.object->Name() + " was made while the scene runs and is not in the scene file",
                          Editor::StatusKind::Problem);
        return;
    }
    Later(editor, [object = *object, parent, before](TreeEdits& edits) {
        return edits.Move(object, parent, before);
    });
}

void DropSpriteInView(Editor& editor, const std::string& sprite, platform::Vector2 world) {
    // The empty parent makes a root, which has no parent to offset it, so the world point serves
    // as its local position.
    Later(editor, [sprite, world](TreeEdits& edits) { return edits.AddSprite({}, sprite, world); });
}

}  // namespace pimo
