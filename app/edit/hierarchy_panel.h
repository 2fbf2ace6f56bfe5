#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/edit/edit_selection.h"
#include "platform/objects/vector.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// The scene's tree in the current panel: every object in play by name, inactive ones dimmed and marked,
// each row selecting its object. When the selection changes elsewhere (a click in the view) the tree
// opens down to it and scrolls it into sight. Rows are dragged onto other rows to move objects (above a
// row, into it, below it), and sprites from the assets panel are dropped onto rows to add them there.
// Only the rows in sight are drawn, so a scene of thousands of objects costs the rows that show.
class HierarchyPanel {
public:
    void Draw(platform::Runtime& runtime, EditSelection& selection);

    // The object whose row the last drawing showed selected; null when none did. What the designer saw,
    // for whoever checks that the tree follows the view.
    const platform::GameObject* ShownSelected() const { return shownSelected_; }
    // Where the last drawing put the object's row, in window points; nothing when it showed none (its
    // branch closed, or scrolled out of sight). What a drag onto a row, or a test's click, aims at.
    struct Row {
        const platform::GameObject* object = nullptr;
        platform::Vector2 min, max;
    };
    std::optional<Row> RowOf(const platform::GameObject& object) const;
    const std::vector<Row>& Rows() const { return rows_; }

    // What the designer dropped in the last drawing, for the editor to carry out once the panels are
    // drawn. A target of null is the space under the last row: the end of the roots.
    enum class Place { Before, Into, After };
    struct Drop {
        const platform::GameObject* object = nullptr;  // null for a sprite
        std::string sprite;
        const platform::GameObject* target = nullptr;
        Place place = Place::Into;
    };
    std::optional<Drop> TakeDrop();
    // Whether a row was right-clicked in the last drawing (its object is selected then): the editor opens
    // the object menu there, in the panel.
    bool TakeMenuRequest();

    // The drag and drop payloads: a row's object, and a sprite or sound id from the assets panel.
    static constexpr const char* kObjectPayload = "pimo.object";
    static constexpr const char* kSpritePayload = "pimo.sprite";
    static constexpr const char* kSoundPayload = "pimo.sound";

private:
    struct Line {
        platform::GameObject* object = nullptr;
        uint64_t key = 0;  // its place in the tree, which stays across builds of the scene
        uint32_t depth = 0;
    };
    void Flatten(platform::GameObject& object, uint64_t key, uint32_t depth, bool reveal,
                 const platform::GameObject* selected);
    void DrawLine(const Line& line, EditSelection& selection);
    // Where a drop lands: on an object's row (before, into or after it by height), or in the space below
    // the rows (after the last root).
    enum class DropArea { Row, BelowRows };
    void AcceptDrops(const platform::GameObject* target, DropArea area);

    const platform::GameObject* shownSelected_ = nullptr;
    std::vector<Row> rows_;    // in the order drawn
    std::vector<Line> lines_;  // every row of the open branches, in order
    std::unordered_set<uint64_t> open_;
    uint64_t seenChanges_ = 0;
    std::optional<Drop> drop_;
    bool menuRequested_ = false;
};

}  // namespace pimo
