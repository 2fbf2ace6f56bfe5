#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit/edit_selection.h"
#include "app/edit/edited_game.h"
#include "app/edit/scene_addresses.h"
#include "app/edit/scene_document.h"
#include "platform/files/problem.h"
#include "platform/objects/vector.h"

namespace platform {
class Runtime;
}

namespace pimo {

// What a problem's JSON pointer names in a scene file: an object, and on it a component by its place in
// the file's list, a setting of that component, or one of the object's own members ("position").
struct ProblemPlace {
    ObjectAddress object;
    std::optional<size_t> component;
    std::string setting;  // the first step below the component's settings, or the object's member
};
// Nothing when the pointer names no object ("", "/objects", a game file's place).
std::optional<ProblemPlace> PlaceOfPointer(std::string_view pointer);

// The scene's problems as `pimo check` finds them, read again whenever the edited text changes, each one
// click from what it names: the object is selected and the setting given to the selection's focus.
class ProblemsPanel {
public:
    // Checks the document's text when it is not the text checked last. A scene slow to check is checked
    // once its text has rested for a frame, so that a drag stays smooth; true while a check waits so, for
    // the editor to draw another frame. A read-only scene keeps the problems its read found.
    bool Update(const SceneDocument& document, const EditedGame& game);
    const std::vector<platform::Problem>& Problems() const { return problems_; }
    // How many times the text was checked: a frame with no edit checks nothing.
    uint64_t Checks() const { return checks_; }

    // The list, in the current panel.
    void Draw(platform::Runtime& runtime, const SceneDocument& document, const SceneAddresses& addresses,
              EditSelection& selection);
    // Selects the object problem `index` names and focuses its setting; false when it names no object
    // in play (a problem of another file, an object the running scene lacks).
    bool Show(size_t index, platform::Runtime& runtime, const SceneDocument& document,
              const SceneAddresses& addresses, EditSelection& selection) const;

    // Where the last drawing put problem `index`'s row, in window points, for a test's click.
    struct Row {
        platform::Vector2 min, max;
    };
    const std::vector<Row>& Rows() const { return rows_; }

private:
    std::vector<platform::Problem> problems_;
    std::vector<std::string> shown_;  // each problem as its row reads, made once per check
    std::string checkedText_;
    std::string restingText_;  // the text last seen changed, while a slow check waits
    bool checked_ = false;
    bool slow_ = false;  // the scene is long enough for a check to be felt in a drag
    uint64_t checks_ = 0;
    std::vector<Row> rows_;
};

}  // namespace pimo
