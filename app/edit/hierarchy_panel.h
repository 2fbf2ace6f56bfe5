#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/edit/edit_selection.h"
#include "platform/vector.h"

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
    // Where the last drawing put the object's row, in window points; nothing when it showed none (its
    // branch closed). What a drag onto a row, or a test's click, aims at.
    struct Row {
        const platform::GameObject* object = nullptr;
        platform::Vector2 min, max;
    };
    std::optional<Row> RowOf(const platform::GameObject& object) const;
    const std::vector<Row>& Rows() const { return rows_; }

private:
    void DrawObject(platform::GameObject& object, EditSelection& selection, bool reveal);

    const platform::GameObject* shownSelected_ = nullptr;
    std::vector<Row> rows_;  // in the order drawn
    uint64_t seenChanges_ = 0;
};

}  // namespace pimo
