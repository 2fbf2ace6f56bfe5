/*
 * Keeps a text's edits as replaced byte spans and applies them backwards or forwards to the text
 * the caller passes in. Record and the outermost EndGroup both lead to Push, which cuts away what
 * the two texts share and appends the rest. Undone steps stay at the back of the same deque,
 * counted by undone_, so Undo and Redo just move that count and return the new text.
 */
#include "app/edit/text_history.h"

#include <algorithm>

namespace pimo {

namespace {

// Enough for a long session; the oldest steps go first.
constexpr size_t kMostSteps = 1000;

}  // namespace

void TextHistory::Record(const std::string& before, const std::string& after) {
    if (groupDepth_ > 0) {
        return;  // the group's first text is kept; the step is made when it ends
    }
    Push(before, after);
}

void TextHistory::BeginGroup(const std::string& current) {
    if (groupDepth_++ == 0) {
        groupStart_ = current;
    }
}

void TextHistory::EndGroup(const std::string& current) {
    // An end without a begin is ignored, so the depth never drops below zero.
    if (groupDepth_ == 0 || --groupDepth_ > 0) {
        return;
    }
    Push(groupStart_, current);
    groupStart_.clear();
}

void TextHistory::Push(const std::string& before, const std::string& after) {
    if (before == after) {
        return;
    }
    DropRedo();  // a new change makes the undone steps unreachable
    const size_t shorter = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shorter && before[head] == after[head]) {
        ++head;
    }
    size_t tail = 0;
    // Stopping at shorter - head keeps the shared end from overlapping the shared start: "aa" to
    // "aaa" gives head 2, tail 0 and "a" inserted at 2.
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    steps_.push_back({head, before.substr(head, before.size() - head - tail),
                      after.substr(head, after.size() - head - tail)});
    if (steps_.size() > kMostSteps) {
        steps_.pop_front();
    }
}

void TextHistory::DropRedo() {
    steps_.erase(steps_.end() - static_cast<std::ptrdiff_t>(undone_), steps_.end());
    undone_ = 0;
}

std::optional<std::string> TextHistory::Undo(const std::string& current) {
    if (groupDepth_ > 0) {
        // Nested groups collapse to one, so this single EndGroup records them as a step that can
        // then be undone.
        groupDepth_ = 1;
        EndGroup(current);
    }
    if (!CanUndo()) {
        return std::nullopt;
    }
    const Step& step = steps_[steps_.size() - 1 - undone_];
    if (step.at + step.inserted.size() > current.size()) {
        return std::nullopt;  // not the text this history made; nothing is undone
    }
    ++undone_;
    std::string text = current;
    text.replace(step.at, step.inserted.size(), step.removed);
    return text;
}

std::optional<std::string> TextHistory::Redo(const std::string& current) {
    if (!CanRedo()) {
        return std::nullopt;
    }
    // The earliest undone step comes back first: with three steps and two undone, index 1.
    const Step& step = steps_[steps_.size() - undone_];
    if (step.at + step.removed.size() > current.size()) {
        return std::nullopt;
    }
    --undone_;
    std::string text = current;
    text.replace(step.at, step.removed.size(), step.inserted);
    return text;
}

}  // namespace pimo
