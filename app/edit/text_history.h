#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace pimo {

// The undo and redo steps of one text. A step keeps only the bytes it changed (where, what was there,
// what came), so a long history of small edits to a large scene costs little. Steps made while a group
// is open (a drag, a change in several parts) become one step when the outermost group ends.
class TextHistory {
public:
    // `before` became `after` by one change.
    void Record(const std::string& before, const std::string& after);

    // Groups nest; `current` is the text as the group starts or ends.
    void BeginGroup(const std::string& current);
    void EndGroup(const std::string& current);
    bool InGroup() const { return groupDepth_ > 0; }

    bool CanUndo() const { return undone_ < steps_.size(); }
    bool CanRedo() const { return undone_ > 0; }
    // The text as it was before the last step that is not undone, from `current` (the text after it);
    // nothing when there is none. An open group is closed first.
    std::optional<std::string> Undo(const std::string& current);
    // The text after the last undone step; nothing when there is none.
    std::optional<std::string> Redo(const std::string& current);
    // Forgets the undone steps: what was undone cannot be redone (an edit taken back as refused).
    void DropRedo();
    // How many steps may be undone, then redone.
    size_t UndoCount() const { return steps_.size() - undone_; }
    size_t RedoCount() const { return undone_; }

private:
    struct Step {
        size_t at = 0;         // the first byte that differs
        std::string removed;   // what the text held there before
        std::string inserted;  // what it holds there after
    };
    void Push(const std::string& before, const std::string& after);

    std::deque<Step> steps_;  // oldest first
    size_t undone_ = 0;       // the last this many steps are undone, kept for redo
    int groupDepth_ = 0;
    std::string groupStart_;
};

}  // namespace pimo
