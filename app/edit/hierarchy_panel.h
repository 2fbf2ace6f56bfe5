#pragma once

#include <cstdint>

#include "app/edit/edit_selection.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// The scene's tree in the current panel: every object in play by name, inactive ones dimmed and marked,
// each row selecting its object. When the selection changes elsewhere (a click in the view) the tree
// opens down to it and scrolls it into sight.
class HierarchyPanel {
public:
    void Draw(platform::Runtime& runtime, EditSelection& selection);

    // The object whose row the last drawing showed selected; null when none did. What the designer saw,
    // for whoever checks that the tree follows the view.
    const platform::GameObject* ShownSelected() const { return shownSelected_; }
    // How many rows the last drawing showed, closed branches' children not counted.
    size_t ShownRows() const { return shownRows_; }

private:
    void DrawObject(platform::GameObject& object, EditSelection& selection, bool reveal);

    const platform::GameObject* shownSelected_ = nullptr;
    size_t shownRows_ = 0;
    uint64_t seenChanges_ = 0;
};

}  // namespace pimo
