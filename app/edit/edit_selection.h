#pragma once

#include <vector>

#include "platform/entity.h"
#include "platform/game_object.h"

namespace pimo {

// The object the designer has selected, and what was stacked under the last click, for Tab to go
// through. Held weakly: an object that goes leaves nothing selected.
class EditSelection {
public:
    platform::GameObject* Selected() const { return selected_.Get(); }
    // From the hierarchy, or cleared with null: the last click's stack no longer applies.
    void Select(platform::GameObject* object);
    // A click's stack, topmost first: its top is selected; nothing is when it is empty.
    void Click(const std::vector<platform::GameObject*>& stack);
    // The next object down the last click's stack, back to the top after the last.
    void Cycle();
    // Counts every change of the selection, so that whoever shows it knows when to look again.
    uint64_t Changes() const { return changes_; }

private:
    platform::Ref<platform::GameObject> selected_;
    std::vector<platform::Ref<platform::GameObject>> stack_;
    size_t place_ = 0;
    uint64_t changes_ = 0;
};

}  // namespace pimo
