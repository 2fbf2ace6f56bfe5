#pragma once

#include <string>

#include "app/edit/hierarchy_panel.h"
#include "platform/objects/vector.h"

namespace pimo {

class Editor;

// What the designer asks of the tree from the menus, keys and drops, turned into the file's places while
// the objects are still those drawn, and carried out (see TreeEdits) at the next frame's start. What went
// wrong shows in the status line.

// The Object menu: add an empty object (a root, or a child of the selection), duplicate or remove the
// selection, add a component of any kind the game knows to it or remove one of its components.
void DrawObjectMenu(Editor& editor);
// The same items, for a menu already open (a row's right-click menu).
void DrawObjectMenuItems(Editor& editor);
void RemoveSelected(Editor& editor);
void DuplicateSelected(Editor& editor);
// A row dragged onto a row (or under the last), or a sprite dropped onto one.
void CarryOutDrop(Editor& editor, const HierarchyPanel::Drop& drop);
// A sprite dropped on the scene view, at that point of the world: a new root object there.
void DropSpriteInView(Editor& editor, const std::string& sprite, platform::Vector2 world);

}  // namespace pimo
